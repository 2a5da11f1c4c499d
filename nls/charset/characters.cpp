// The questions about one character as callers see them. A set without tables lists nothing.

#include "nls/charset/characters.h"

#include <limits>

#include "lxcs.h"

namespace vornik::nls {

u16 four_byte_type(const lxcsobj& cs, const u8* s) {
  if (!gb18030::ends_well(s)) return LXCS_CLASS_WIDE;
  const u32 offset = gb18030::offset_of(s);
  const std::span<const FourByteRange> ranges = counted_records<FourByteRange>(cs, kFourByteRangeSlot);
  const auto range = std::ranges::partition_point(ranges, [offset](const auto& each) { return each.last < offset; });
  return range != ranges.end() && range->first <= offset ? range->type : u16{LXCS_CLASS_WIDE};
}

namespace {

/** The length of every character of a set without a class table. */
u16 uniform_length(const lxcsobj& cs) { return is_composite(cs) ? 1 : 2; }

/** The length of a character whose first two bytes alone must tell whether it is a surrogate pair. */
u32 length_from_two_bytes(const lxcsobj& cs, const u8* s, u64 available) {
  const u32 length = character_length(cs, s, available);
  if (length == 1 || available < 2) return length;
  if (cs.id == LXCS_ID_AL16UTF16LE) return utf16::starts_high(s[1]) ? 4 : 2;
  return cs.id == LXCS_ID_UTF8 && starts_high_half(s) ? 6 : length;
}

u16 write_case(const lxcsobj& cs, LetterCase wanted, u8* out, const u8* in, u16 length) {
  // A unit of wide tables is two bytes: a shorter character has no second byte to look up.
  if (!has_tables(cs) || !has(cs, LXCS_FLAG_WIDE_TABLES) || length < 2 || in[0] != 0)
    return write_listed_case(cs, wanted, out, in, length);
  write_code(out, byte_case(cs, wanted, in[1]), length >= 2 && length <= kMaxCodeBytes ? length : 1);
  return length;
}

u32 twin_of(std::span<const u8> twins, u32 byte) { return load<u32>(&twins[sizeof(u32) * byte]); }

template <class Record>
const Record* find_character(const lxcsobj& cs, CharsetSlot slot, const u8* s, u32 nbytes) {
  return has_tables(cs) ? find_code(slot_records<Record>(cs, slot), code_of(s, static_cast<u16>(nbytes))) : nullptr;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" {

u16 lxcgbgwt(const lxcsobj* cs, const u8* s, u64 avail, u32 flags) {
  if (!has_class_table(*cs)) return uniform_length(*cs);
  return (flags & LXCS_LENGTH_FROM_TWO_BYTES) != 0 ? length_from_two_bytes(*cs, s, avail)
                                                   : paired_length(*cs, s, avail);
}

u16 lxcgbgwt2(const lxcsobj* cs, const u8* s, u64 avail) {
  return has_class_table(*cs) ? gb18030_length(cs->classes, s, avail) : uniform_length(*cs);
}

u16 lxcgbgwt3(const u16* classtab, const u8* s, u64 avail) { return gb18030_length(classtab, s, avail); }

u16 lxcsgmt(const u8* s, const u8* trie) { return trie_word(trie, s, kMaxCodeBytes); }

u16 lxcsgmc(const lxcsobj* cs, const u8* s) {
  if (!has_tables(*cs)) return 0;
  // Without a length, 16-bit units are read one at a time: half a pair has no type, and lxcgbgmt gives a pair's.
  if (has(*cs, LXCS_FLAG_WIDE_TABLES)) return s[0] == 0 ? cs->classes[s[1]] : trie_word(*cs, kTypeTrieSlot, s, 2);
  return trie_word(*cs, kTypeTrieSlot, s, class_length(*cs, s[0]));
}

u16 lxcgbgmt(const lxcsobj* cs, const u8* s, u32 nbytes) {
  const u16 length = static_cast<u16>(nbytes);
  if (!has_tables(*cs)) return length == 4 ? LXCS_CLASS_WIDE : 0;
  if (has(*cs, LXCS_FLAG_WIDE_TABLES)) return multibyte_type(*cs, s, length);
  return length == 4 ? four_byte_type(*cs, s) : trie_word(*cs, kTypeTrieSlot, s, length);
}

u16 lxcsgmw(const lxcsobj* cs, const u8* s) {
  return has_tables(*cs) ? display_width(*cs, s, class_length(*cs, s[0])) : uniform_length(*cs);
}

u16 lxcgbgmw(const lxcsobj* cs, const u8* s, u64 avail) {
  const u32 length = lxcgbgwt2(cs, s, avail);
  if (length == 1) return 1;
  if (!has_tables(*cs) || length > avail) return 2;
  const bool four_bytes = cs->id == LXCS_ID_GB18030 && length == 4;
  return width_of_type(four_bytes ? four_byte_type(*cs, s) : trie_word(*cs, kTypeTrieSlot, s, length));
}

u16 lxcsugpv(const lxcsobj* cs, const u8* s) { return has_tables(*cs) ? property_word(*cs, s) : 0; }

u16 lxcsmup(const lxcsobj* cs, u8* out, const u8* in, u32 nbytes) {
  return write_case(*cs, LetterCase::Upper, out, in, static_cast<u16>(nbytes));
}

u16 lxcsmlo(const lxcsobj* cs, u8* out, const u8* in, u32 nbytes) {
  return write_case(*cs, LetterCase::Lower, out, in, static_cast<u16>(nbytes));
}

u32 lxcswup(const lxcsobj* cs, u32 wc) { return has_tables(*cs) ? code_case(*cs, LetterCase::Upper, wc) : wc; }
u32 lxcswlo(const lxcsobj* cs, u32 wc) { return has_tables(*cs) ? code_case(*cs, LetterCase::Lower, wc) : wc; }

u8 lxcsm2s(const lxcsobj* cs, const u8* s, u32 nbytes) {
  if (!has_tables(*cs) || cs->counts[kTwinSlot] == 0) return 0;
  const std::span<const u8> twins = slot_bytes(*cs, kTwinSlot);
  if (twins.empty()) return 0;
  const u32 code = code_of(s, static_cast<u16>(nbytes));
  // From both ends at once, which decides between two bytes that share a twin.
  for (int low = cs->first_twin, high = cs->last_twin; low <= high; ++low, --high) {
    if (twin_of(twins, low) == code) return static_cast<u8>(low);
    if (twin_of(twins, high) == code) return static_cast<u8>(high);
  }
  return 0;
}

u16 lxcss2m(const lxcsobj* cs, u8* out, u32 byte) {
  if (!has_tables(*cs) || byte < cs->first_twin || byte > cs->last_twin) return 0;
  const std::span<const u8> twins = slot_bytes(*cs, kTwinSlot);
  return twins.empty() ? 0 : write_code(out, twin_of(twins, byte));
}

i64 lxcsugnv2(const lxcsobj* cs, const u8* s, u32 nbytes) {
  const auto* digit = find_character<DigitValue>(*cs, kDigitValueSlot, s, nbytes);
  return digit == nullptr ? std::numeric_limits<i64>::max() : digit->value;
}

i32 lxcsugnv(const lxcsobj* cs, const u8* s, u32 nbytes) {
  const i64 value = lxcsugnv2(cs, s, nbytes);
  return value >= -LXCS_NO_DIGIT_VALUE && value < LXCS_NO_DIGIT_VALUE ? static_cast<i32>(value) : LXCS_NO_DIGIT_VALUE;
}

u16 lxcsugcm(const lxcsobj* cs, const u8* s, u32 nbytes) {
  const auto* mark = find_character<CombiningClass>(*cs, kCombiningClassSlot, s, nbytes);
  return mark == nullptr ? 0 : static_cast<u16>(mark->combining_class);
}

}  // extern "C"
