#include "nls/charset/codecs.h"

#include <algorithm>

#include "lxcs.h"
#include "nls/charset/gb18030_ranges.h"
#include "nls/charset/utf_ebcdic.h"

namespace vornik::nls {
namespace {

/** From here on LXCS_REPLACE_BY_VALUE takes a character to be a wide one. */
constexpr u32 kFirstWideValue = 0x3000;

/** A table set that is based on UTF-8 has codes of its own for some ideographs and for the Hangul syllables. */
constexpr bool leaves_utf8(u32 unit) {
  return (unit >= 0x3400 && unit <= 0x4DFF) || (unit >= 0xAC00 && unit <= 0xD7A3);
}

/** The GB18030 range that holds `key` between the two given fields, or null. */
template <class Field>
const lxcgbrange* find_range(u32 key, Field lxcgbrange::*first, Field lxcgbrange::*last) {
  const lxcgbrange* end = lxcgbMaping + gb18030::kRangeCount;
  const lxcgbrange* range = std::ranges::lower_bound(lxcgbMaping, end, key, {}, last);
  return range != end && range->*first <= key ? range : nullptr;
}

Encoded encode_code_point(const lxcsobj& cs, u8* out, u32 code_point, u32 mode) {
  const u8* pages = plane_pages(cs, code_point >> 16);
  const u32 length = pages == nullptr ? 0 : encode_by_pages(pages, static_cast<u16>(code_point), out);
  if (length == 0) return encode_replacement(cs, out, code_point, mode);
  return {length, is_single_byte(cs) && SingleByteEncoder{cs}.is_replacement(out[0], code_point)};
}

Encoded encode_four_bytes(u8* out, u32 offset) {
  gb18030::write_offset(out, offset);
  return {4, false};
}

}  // namespace

u32 decode_table(const lxcsobj& cs, const u8* s, u32 length) {
  if (has(cs, LXCS_FLAG_UTF8_BASED)) {
    const u32 unit = length == 3 ? utf8::decode_three(s) : utf8::decode_two(s);
    if (!leaves_utf8(unit)) return unit;
  }
  return decode_by_table(cs, s, length);
}

u32 decode_utfe(const u8* s, u32 length) {
  using namespace utf_ebcdic;
  if (length != 2 && length != 3) length = 4;
  const u32 lead_values = length == 2 ? 32 : length == 3 ? 16 : 2;
  u32 unit = kToIntermediate[s[0]] - lead_mark(length);
  if (unit >= lead_values) return kReplacementCharacter;
  for (u32 at = 1; at < length; ++at) {
    const u32 trail = kToIntermediate[s[at]];
    if (!is_trail(trail)) return kReplacementCharacter;
    unit = unit << kTrailBits | (trail - kFirstTrail);
  }
  return unit;
}

u32 decode_utfe_halves(const u8* s, u32 length) {
  constexpr u32 kHalf = utf_ebcdic::kPairBytes / 2;
  if (length != utf_ebcdic::kPairBytes) return decode_utfe(s, length);
  return decode_utfe(s, kHalf) << 16 | decode_utfe(s + kHalf, kHalf);
}

u32 decode_gb18030(const lxcsobj& cs, const u8* s, u32 length) {
  using namespace gb18030;
  if (length != 4) return decode_table(cs, s, length);
  if (!ends_well(s)) return kReplacementCharacter;
  const u32 offset = offset_of(s);
  if (offset >= kFirstSupplementaryOffset && offset <= kLastSupplementaryOffset) {
    return utf16::packed(0x10000 + offset - kFirstSupplementaryOffset);
  }
  const lxcgbrange* range = find_range(offset, &lxcgbrange::first_offset, &lxcgbrange::last_offset);
  return range == nullptr ? kReplacementCharacter : range->first_ucs + offset - range->first_offset;
}

Encoded encode_replacement(const lxcsobj& cs, u8* out, u32 value, u32 mode) {
  bool multibyte = true;
  switch (static_cast<u8>(mode)) {
    case LXCS_REPLACE_BY_VALUE: multibyte = value >= kFirstWideValue; break;
    case LXCS_REPLACE_SINGLE_BYTE: multibyte = cs.replacement_byte == 0; break;
    default: break;
  }
  return {write_code(out, multibyte && cs.replacement_code != 0 ? cs.replacement_code : cs.replacement_byte), true};
}

Encoded encode_table(const lxcsobj& cs, u8* out, u32 value, u32 mode) {
  const u16 unit = static_cast<u16>(value);
  if (has(cs, LXCS_FLAG_UTF8_BASED) && !leaves_utf8(unit)) return encode_utf8(out, unit);
  if (unit == kReplacementCharacter) return encode_replacement(cs, out, unit, mode);
  return encode_code_point(cs, out, unit, mode);
}

Encoded encode_supplementary_table(const lxcsobj& cs, u8* out, u32 value, u32 mode) {
  if (value <= 0xFFFF || utf16::is_pair(value)) return encode_code_point(cs, out, utf16::code_point(value), mode);
  if (has(cs, LXCS_FLAG_UTF8_BASED)) return {utf8::encode_unit(out, kReplacementCharacter), false};
  return encode_replacement(cs, out, value, mode);
}

Encoded encode_utfe(u8* out, u32 value) {
  const u32 unit = unit_or_replacement(value);
  return {utf_ebcdic::encode_unit(out, unit), unit == kReplacementCharacter};
}

Encoded encode_utfe_halves(u8* out, u32 value) {
  if (!utf16::is_pair(value)) return encode_utfe(out, value);
  const u32 length = utf_ebcdic::encode_unit(out, value >> 16);
  return {length + utf_ebcdic::encode_unit(out + length, value & 0xFFFF), false};
}

Encoded encode_gb18030(const lxcsobj& cs, u8* out, u32 value, u32 mode) {
  if (utf16::is_pair(value)) {
    return encode_four_bytes(out, gb18030::kFirstSupplementaryOffset + utf16::code_point(value) - 0x10000);
  }
  // The tables hold no value of the ranges, and far more text is in the tables.
  const u32 unit = unit_or_replacement(value);
  const Encoded listed = encode_table(cs, out, unit, mode);
  if (!listed.replaced || unit == kReplacementCharacter) return listed;
  const lxcgbrange* range = find_range(unit, &lxcgbrange::first_ucs, &lxcgbrange::last_ucs);
  return range == nullptr ? listed : encode_four_bytes(out, range->first_offset + unit - range->first_ucs);
}

}  // namespace vornik::nls
