// The characters of a set, each with its bytes and its code point: what all tables of its object are made from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "vortypes.h"

namespace vornik::nlsdata {

inline constexpr char32_t kCodePoints = 0x110000;

struct Mapping {
  u32 code;  // the bytes as a big-endian number
  u8 length;
  char32_t value;
  bool round_trip = true;  // false: the value is written with another code

  u8 byte(u32 index) const { return static_cast<u8>(code >> 8 * (length - 1 - index)); }
  u8 last_byte() const { return static_cast<u8>(code); }
};

class Repertoire {
 public:
  Repertoire() : by_value_(kCodePoints, kNone) { lengths.fill(1); }

  void add(const Mapping& mapping);

  /** The character that a code point is written as, or null. */
  const Mapping* find(char32_t value) const {
    return by_value_[value] == kNone ? nullptr : &mappings_[by_value_[value]];
  }

  /** The same for a character that the set must have. */
  const Mapping& at(char32_t value) const;

  const std::vector<Mapping>& mappings() const { return mappings_; }

  /** The length of the characters that begin with each byte. A byte that begins none counts as one. */
  std::array<u8, 256> lengths;

 private:
  static constexpr u32 kNone = ~0U;

  std::vector<Mapping> mappings_;
  std::vector<u32> by_value_;
};

struct ByteRange {
  u8 first, last;
};

/** The multibyte characters of one shape: a range for each of their bytes. */
using Form = std::vector<ByteRange>;

/** Which one-byte characters a set has. */
enum class SingleBytes {
  Ascii,         // and nothing from 0x80 on
  AsciiAndMore,  // from 0x80 on what the converter has
  Converted,     // what the converter has
};

/** What one of ICU's converters holds of the given forms. */
Repertoire converter_repertoire(const char* converter, SingleBytes single_bytes, const std::vector<Form>& forms = {});

/** The same for an EBCDIC converter whose two-byte characters stand between shift bytes. */
Repertoire shifted_repertoire(const char* converter);

inline constexpr u8 kEbcdicShiftOut = 0x0E;
inline constexpr u8 kEbcdicShiftIn = 0x0F;

/** ASCII, and the first two planes of CNS 11643 in the four bytes that EUC gives them. */
Repertoire cns_repertoire();

/** ASCII, and JIS X 0208 in pairs of 7-bit bytes. */
Repertoire jis_repertoire();

Repertoire gb18030_repertoire();

/** Every character of a Unicode set, given by its id, that has a code of at most four bytes. */
Repertoire unicode_repertoire(u16 id);

}  // namespace vornik::nlsdata
