// Characters of UTF-16 text as the normalisation tables key them: one unit, or a pair packed as (high << 16) | low.
#pragma once

#include "nls/charset/utf16.h"

namespace vornik::nls::utf16 {

/** The ten bits of a code point that a surrogate carries. */
constexpr u32 payload(u32 surrogate) { return surrogate & 0x3FF; }

constexpr bool starts_with_pair(const u16* text, u64 units) {
  return units >= 2 && is_high(text[0]) && is_low(text[1]);
}

/** The character at `at`. A high surrogate takes the next unit with it, whatever that is. */
constexpr u32 character_at(const u16* text, u32 at, u32 end) {
  return is_high(text[at]) && at + 1 < end ? u32{text[at]} << 16 | text[at + 1] : text[at];
}

/** The character that ends before `at`, which is not 0. */
constexpr u32 character_before(const u16* text, u32 at) {
  return is_low(text[at - 1]) && at >= 2 && is_high(text[at - 2]) ? u32{text[at - 2]} << 16 | text[at - 1]
                                                                  : text[at - 1];
}

/** Writes a character and returns its units. */
constexpr u32 put(u16* out, u32 character) {
  if (character > 0xFFFF) *out++ = static_cast<u16>(character >> 16);
  *out = static_cast<u16>(character);
  return units_of(character);
}

}  // namespace vornik::nls::utf16
