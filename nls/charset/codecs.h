// One character to and from its Unicode value, for every encoding scheme. Inline, for the per-character loops:
//
//   const Codec codec = codec_of(cs);                                    // once
//   const u32 value = decode_character(codec, cs, s, length);
//   const u32 written = encode_character(codec, cs, out, value, mode, glo);
#pragma once

#include <bit>

#include "nls/charset/mapping_tables.h"
#include "nls/charset/utf8.h"

namespace vornik::nls {

enum class Codec : u8 {
  Table,
  SupplementaryTable,
  Utf8,
  Al32Utf8,
  Utfe,
  Utf16Be,
  Utf16Le,
  Gb18030,
  None,  // the sets 799 and 1000 and the composite ones
};

constexpr Codec codec_of(const lxcsobj& cs) {
  switch (cs.id) {
    case LXCS_ID_AL32UTF8: return Codec::Al32Utf8;
    case LXCS_ID_UTF8: return Codec::Utf8;
    case LXCS_ID_AL16UTF16: return Codec::Utf16Be;
    case LXCS_ID_AL16UTF16LE: return Codec::Utf16Le;
    case LXCS_ID_UTFE: return Codec::Utfe;
    case LXCS_ID_GB18030: return Codec::Gb18030;
    default: break;
  }
  if (!has_tables(cs)) return Codec::None;
  return has(cs, LXCS_FLAG_SUPPLEMENTARY) ? Codec::SupplementaryTable : Codec::Table;
}

// ---- Towards Unicode: one whole character of two bytes or more; U+FFFD when it is malformed or unmapped ----

u32 decode_table(const lxcsobj& cs, const u8* s, u32 length);
u32 decode_utfe(const u8* s, u32 length);

/** As decode_utfe, but the eight bytes of the two halves of a supplementary character give it as a pair. */
u32 decode_utfe_halves(const u8* s, u32 length);
u32 decode_gb18030(const lxcsobj& cs, const u8* s, u32 length);

/** Six bytes are the halves of a pair, each a whole three-byte sequence: no other bytes spell a character. */
constexpr u32 decode_utf8(const u8* s, u32 length) {
  if (length == 2) return utf8::decode_two(s);
  if (length == 3) return utf8::decode_three(s);
  const u32 high = utf8::decode_three(s);
  const u32 low = utf8::decode_three(s + 3);
  return utf16::is_high(high) && utf16::is_low(low) ? high << 16 | low : kReplacementCharacter;
}

constexpr u32 decode_al32utf8(const u8* s, u32 length) {
  if (length == 2) return utf8::decode_two(s);
  if (length != 3) return utf8::decode_four(s);
  const u32 value = utf8::decode_three(s);
  return utf16::is_surrogate(value) ? kReplacementCharacter : value;
}

template <std::endian kOrder>
u32 load_unit(const u8* s) {
  return kOrder == std::endian::big ? load_big_endian<u16>(s) : load<u16>(s);
}

template <std::endian kOrder>
u32 decode_utf16(const u8* s, u32 length) {
  return length == 2 ? load_unit<kOrder>(s) : load_unit<kOrder>(s) << 16 | load_unit<kOrder>(s + 2);
}

[[gnu::always_inline]] inline u32 decode_multibyte(Codec codec, const lxcsobj& cs, const u8* s, u32 length) {
  switch (codec) {
    case Codec::Table: return decode_table(cs, s, length);
    case Codec::SupplementaryTable: return decode_by_table(cs, s, length);
    case Codec::Utf8: return decode_utf8(s, length);
    case Codec::Al32Utf8: return decode_al32utf8(s, length);
    case Codec::Utfe: return decode_utfe_halves(s, length);
    case Codec::Utf16Be: return decode_utf16<std::endian::big>(s, length);
    case Codec::Utf16Le: return decode_utf16<std::endian::little>(s, length);
    case Codec::Gb18030: return decode_gb18030(cs, s, length);
    default: return kReplacementCharacter;
  }
}

/** The Unicode value of a whole character of any length. */
[[gnu::always_inline]] inline u32 decode_character(Codec codec, const lxcsobj& cs, const u8* s, u32 length) {
  return length == 1 ? cs.to_unicode[s[0]] : decode_multibyte(codec, cs, s, length);
}

// ---- Towards bytes: `out` has LXCS_MAX_CHAR_BYTES of room; `mode` is an LXCS_REPLACE_ value ----

struct Encoded {
  u32 length;
  bool replaced;
};

Encoded encode_replacement(const lxcsobj& cs, u8* out, u32 value, u32 mode);
Encoded encode_table(const lxcsobj& cs, u8* out, u32 value, u32 mode);
Encoded encode_supplementary_table(const lxcsobj& cs, u8* out, u32 value, u32 mode);
Encoded encode_utfe(u8* out, u32 value);

/** As encode_utfe, but a supplementary character as its two halves, in up to utf_ebcdic::kPairBytes bytes. */
Encoded encode_utfe_halves(u8* out, u32 value);
Encoded encode_gb18030(const lxcsobj& cs, u8* out, u32 value, u32 mode);

/** What a Unicode set writes for a value that is no pair. */
constexpr u32 unit_or_replacement(u32 value) { return value > 0xFFFF ? kReplacementCharacter : value; }

constexpr Encoded encode_utf8(u8* out, u32 value) {
  if (utf16::is_pair(value)) {
    return {utf8::encode_unit(out, value >> 16) + utf8::encode_unit(out + 3, value & 0xFFFF), false};
  }
  const u32 unit = unit_or_replacement(value);
  return {utf8::encode_unit(out, unit), unit == kReplacementCharacter};
}

constexpr Encoded encode_al32utf8(u8* out, u32 value) {
  if (utf16::is_pair(value)) return {utf8::encode_supplementary(out, utf16::code_point(value)), false};
  return encode_utf8(out, utf16::is_surrogate(value) ? kReplacementCharacter : value);
}

template <std::endian kOrder>
void store_unit(u8* out, u32 unit) {
  store<u16>(out, kOrder == std::endian::big ? swap_bytes(static_cast<u16>(unit)) : static_cast<u16>(unit));
}

template <std::endian kOrder>
Encoded encode_utf16(u8* out, u32 value) {
  if (utf16::is_pair(value)) {
    store_unit<kOrder>(out, value >> 16);
    store_unit<kOrder>(out + 2, value);
    return {4, false};
  }
  const u32 unit = unit_or_replacement(value);
  store_unit<kOrder>(out, unit);
  return {2, unit == kReplacementCharacter};
}

/** Writes nothing for Codec::None. */
[[gnu::always_inline]] inline Encoded encode_character(Codec codec, const lxcsobj& cs, u8* out, u32 value, u32 mode) {
  switch (codec) {
    case Codec::Table: return encode_table(cs, out, value, mode);
    case Codec::SupplementaryTable: return encode_supplementary_table(cs, out, value, mode);
    case Codec::Utf8: return encode_utf8(out, value);
    case Codec::Al32Utf8: return encode_al32utf8(out, value);
    case Codec::Utfe: return encode_utfe(out, value);
    case Codec::Utf16Be: return encode_utf16<std::endian::big>(out, value);
    case Codec::Utf16Le: return encode_utf16<std::endian::little>(out, value);
    case Codec::Gb18030: return encode_gb18030(cs, out, value, mode);
    default: return {0, false};
  }
}

/** Leaves the lossy mark, or LX_STATUS_NO_CHARSET when nothing was written, in the area. Returns the length. */
inline u16 report(Encoded encoded, lxglo* glo) {
  if (encoded.replaced) glo->lossy = LX_LOSSY;
  if (encoded.length == 0) glo->status = LX_STATUS_NO_CHARSET;
  return static_cast<u16>(encoded.length);
}

/** Writes a character as the lxcsu2m functions do and returns its length. */
[[gnu::always_inline]] inline u32 encode_character(Codec codec, const lxcsobj& cs, u8* out, u32 value, u32 mode,
                                                   lxglo* glo) {
  return report(encode_character(codec, cs, out, value, mode), glo);
}

}  // namespace vornik::nls
