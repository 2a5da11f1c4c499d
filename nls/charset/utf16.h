// A Unicode value is one UTF-16 unit, or a surrogate pair packed as (high << 16) | low.
#pragma once

#include "vortypes.h"

namespace vornik::nls {

inline constexpr u32 kReplacementCharacter = 0xFFFD;

namespace utf16 {

constexpr bool is_surrogate(u32 unit) { return unit >> 11 == 0xD800 >> 11; }
constexpr bool is_high(u32 unit) { return unit >> 10 == 0xD800 >> 10; }
constexpr bool is_low(u32 unit) { return unit >> 10 == 0xDC00 >> 10; }
constexpr bool is_pair(u32 character) { return (character & 0xFC00FC00) == 0xD800DC00; }

/** The same tests on a unit's more significant byte. */
constexpr bool starts_high(u8 byte) { return is_high(u32{byte} << 8); }
constexpr bool starts_low(u8 byte) { return is_low(u32{byte} << 8); }

constexpr u32 units_of(u32 character) { return character > 0xFFFF ? 2 : 1; }

/** A code point as a character; one that is packed already stays as it is. */
constexpr u32 packed(u32 code) {
  if (code <= 0xFFFF || is_pair(code)) return code;
  const u32 offset = code - 0x10000;
  return 0xD800DC00 | (offset >> 10 & 0x3FF) << 16 | (offset & 0x3FF);
}

constexpr u32 code_point(u32 high, u32 low) { return 0x10000 + ((high & 0x3FF) << 10 | (low & 0x3FF)); }
constexpr u32 code_point(u32 character) {
  return character > 0xFFFF ? code_point(character >> 16, character) : character;
}

}  // namespace utf16
}  // namespace vornik::nls
