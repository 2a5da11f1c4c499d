// How far one character reaches, for each kind of encoding. The loops over text are instantiated for each walker.
#pragma once

#include <algorithm>

#include "nls/charset/characters.h"
#include "nls/text/character.h"

namespace vornik::nls::text {

/** What walkers have in common. `width(at, left)` needs one whole unit and may answer more than `left`. */
struct Walker {
  static constexpr u32 kUnit = 1;        // the bytes of the shortest character, and of a NUL
  static constexpr bool kFixed = false;  // every character is one unit
  static constexpr bool kShifts = false;
};

struct SingleByteWalker : Walker {
  static constexpr bool kFixed = true;
  static u32 width(const u8*, u64) { return 1; }
  static bool is_single_byte(u8) { return true; }
};

struct ClassTableWalker : Walker {
  explicit ClassTableWalker(const lxcsobj& charset)
      : classes{charset.classes}, ascii_based{has(charset, LXCS_FLAG_ASCII_BASED)} {}

  [[nodiscard]] u32 width(const u8* at, u64) const { return class_length(classes[*at]); }
  [[nodiscard]] bool is_single_byte(u8 lead) const { return class_length(classes[lead]) == 1; }

  const u16* classes;
  bool ascii_based;
};

struct Gb18030Walker : ClassTableWalker {
  using ClassTableWalker::ClassTableWalker;
  [[nodiscard]] u32 width(const u8* at, u64 left) const { return gb18030_length(classes, at, left); }
};

/** UTF-16 unit by unit. */
struct UnitWalker : Walker {
  static constexpr u32 kUnit = kUtf16UnitBytes;
  static constexpr bool kFixed = true;
  static u32 width(const u8*, u64) { return kUnit; }
};

/** UTF-16 with a whole surrogate pair as one character. */
struct PairWalker : Walker {
  static constexpr u32 kUnit = kUtf16UnitBytes;

  static u32 width(const u8* at, u64 left) {
    const bool is_pair = utf16::starts_high(at[0]) && left >= 2 * kUnit && utf16::starts_low(at[kUnit]);
    return is_pair ? 2 * kUnit : kUnit;
  }
};

/** Text whose shift bytes, which are no characters, switch between single bytes and wider characters. */
struct ShiftWalker : Walker {
  static constexpr bool kShifts = true;

  ShiftWalker(const lxhnd* handle, bool starts_shifted_out)
      : shift_in{handle->shift_in},
        shift_out{handle->shift_out},
        wide{std::clamp<u8>(handle->width, 1, kMaxCodeBytes)},
        shifted_out{starts_shifted_out} {}

  [[nodiscard]] u32 width(const u8*, u64) const { return shifted_out ? wide : 1; }

  /** Takes the state of a shift byte; false for any other byte. */
  bool shift(u8 byte) {
    if (byte != shift_in && byte != shift_out) return false;
    shifted_out = byte == shift_out;
    return true;
  }

  u8 shift_in;
  u8 shift_out;
  u8 wide;
  bool shifted_out;
};

}  // namespace vornik::nls::text
