// The arithmetic of four-byte GB18030 characters, which are numbered by their offset from 81 30 81 30.
#pragma once

#include "vortypes.h"

namespace vornik::nls::gb18030 {

inline constexpr u32 kLastBmpOffset = 39419;
inline constexpr u32 kFirstSupplementaryOffset = 189000;  // U+10000; the other planes follow without gaps
inline constexpr u32 kLastSupplementaryOffset = kFirstSupplementaryOffset + 0xFFFFF;

constexpr bool is_digit_byte(u8 byte) { return byte >= 0x30 && byte <= 0x39; }

/** Whether the last two of four bytes are in their ranges. */
constexpr bool ends_well(const u8* s) { return s[2] >= 0x81 && s[2] <= 0xFE && is_digit_byte(s[3]); }

constexpr u32 linear_index(u32 b0, u32 b1, u32 b2, u32 b3) { return ((b0 * 10 + b1) * 126 + b2) * 10 + b3; }

inline constexpr u32 kFirstLinearIndex = linear_index(0x81, 0x30, 0x81, 0x30);

constexpr u32 offset_of(const u8* s) { return linear_index(s[0], s[1], s[2], s[3]) - kFirstLinearIndex; }

constexpr void write_offset(u8* out, u32 offset) {
  out[0] = static_cast<u8>(offset / 12600 + 0x81);
  out[1] = static_cast<u8>(offset / 1260 % 10 + 0x30);
  out[2] = static_cast<u8>(offset / 10 % 126 + 0x81);
  out[3] = static_cast<u8>(offset % 10 + 0x30);
}

}  // namespace vornik::nls::gb18030
