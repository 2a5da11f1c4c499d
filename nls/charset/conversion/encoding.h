// One side of a conversion: a set, and what the loops need to know about it without asking again.
#pragma once

#include "nls/charset/codecs.h"
#include "nls/charset/repertoire_object.h"
#include "nls/charset/utf_ebcdic.h"
#include "nls/env/objects.h"

namespace vornik::nls {

inline constexpr u64 kUnitSize = sizeof(u16);

constexpr bool is_gb18030(const lxcsobj& cs) { return cs.id == LXCS_ID_GB18030; }
constexpr bool is_native_utf16(const lxcsobj& cs) { return cs.id == LXCS_ID_NATIVE_UTF16; }
constexpr bool is_repertoire_index(const lxcsobj& cs) { return cs.id == LXCS_ID_REPERTOIRE_INDEX; }

/** AL16UTF16 and AL16UTF16LE. */
constexpr bool is_ordered_utf16(const lxcsobj& cs) {
  return cs.id == LXCS_ID_AL16UTF16 || cs.id == LXCS_ID_AL16UTF16LE;
}

/** Whether every character of the set stands for its Unicode value on its own, or with a shift state at most. */
constexpr bool is_plain(const lxcsobj& cs) { return !is_iso2022(cs) && !is_repertoire_index(cs); }

/** Whether the set writes a supplementary character as two halves that a converter can take together. */
constexpr bool spells_pairs(const lxcsobj& cs) {
  return has(cs, LXCS_FLAG_WIDE_TABLES) || cs.id == LXCS_ID_UTF8 || cs.id == LXCS_ID_AL16UTF16LE;
}

/** The sets whose halves a reader takes together: those above, and UTFE, into which halves are written one by one. */
constexpr bool reads_pairs(const lxcsobj& cs) { return spells_pairs(cs) || cs.id == LXCS_ID_UTFE; }

/** Whether the set has a supplementary character as one character of its own. */
constexpr bool joins_pairs(const lxcsobj& cs) {
  return cs.id == LXCS_ID_AL32UTF8 || cs.id == LXCS_ID_GB18030 || has(cs, LXCS_FLAG_SUPPLEMENTARY);
}

/** Whether the halves of a pair are converted together; otherwise each is converted, or replaced, alone. */
constexpr bool keeps_pairs(const lxcsobj& from, const lxcsobj& to) {
  return reads_pairs(from) && (joins_pairs(to) || is_shift_sensitive(to) || (spells_pairs(to) && to.id != from.id) ||
                               has(to, LXCS_FLAG_WIDE_TABLES));
}

/** Whether one of two sets, which may be null, passes a test. */
template <class Test>
constexpr bool either_is(const lxcsobj* a, const lxcsobj* b, Test test) {
  return (a != nullptr && test(*a)) || (b != nullptr && test(*b));
}

inline bool is_odd_address(const void* address) { return reinterpret_cast<uintptr_t>(address) % 2 != 0; }

struct Encoding {
  Encoding() = default;

  /** Of any set but a composite one. */
  explicit Encoding(const lxcsobj& cs)
      : set(&cs),
        codec(is_native_utf16(cs) ? kNativeCodec : codec_of(cs)),
        pair_length(has(cs, LXCS_FLAG_UTF8_FAMILY) ? 6
                    : has_units()                  ? 4
                    : codec == Codec::Utfe         ? utf_ebcdic::kPairBytes
                                                   : 0),
        replaces_by_value(is_native_utf16(cs)) {}

  static Encoding native() {
    Encoding units;
    units.set = built_in_charset(lxdlucs);
    units.codec = kNativeCodec;
    units.pair_length = 4;
    units.replaces_by_value = true;
    return units;
  }

  bool has_units() const { return codec == Codec::Utf16Be || codec == Codec::Utf16Le; }

  /** What a character of that length costs of a character budget. */
  u32 weight(u32 length) const { return length == pair_length ? 2 : 1; }

  static constexpr Codec kNativeCodec = std::endian::native == std::endian::big ? Codec::Utf16Be : Codec::Utf16Le;

  const lxcsobj* set = nullptr;
  Codec codec = Codec::None;       // None: set 799
  u8 pair_length = 0;              // a character of this length counts as two
  bool replaces_by_value = false;  // else a character that another set lacks is replaced by one of its own kind
};

/** A side of the GB18030 conversions, where a pair counts as one character beside a shift-sensitive set. */
inline Encoding gb18030_side(const lxcsobj& cs, const lxcsobj& other) {
  Encoding encoding(cs);
  if (is_shift_sensitive(other)) encoding.pair_length = 0;
  return encoding;
}

/** A character on its way from a reader to a writer. */
struct Character {
  const Encoding* encoding;
  const u8* bytes;
  u32 length;
  u32 source_bytes;  // what it takes in the source, which may spell it differently

  [[gnu::always_inline]] u32 value() const {
    if (encoding->codec == Codec::None) return repertoire_value(load_big_endian<u16>(bytes));
    return decode_character(encoding->codec, *encoding->set, bytes, length);
  }

  u32 replacement_mode() const { return encoding->replaces_by_value ? u32{LXCS_REPLACE_BY_VALUE} : length; }
};

}  // namespace vornik::nls
