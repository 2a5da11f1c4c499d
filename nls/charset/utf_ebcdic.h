// UTF-EBCDIC first spells a value in intermediate bytes, five bits to a trail byte, and then permutes those.
#pragma once

#include <algorithm>
#include <array>

#include "vortypes.h"

namespace vornik::nls::utf_ebcdic {

using Permutation = std::array<u8, 256>;

/** The values below this are one byte, and the trail bytes start here. */
inline constexpr u32 kFirstTrail = 0xA0;

/** One-byte characters keep their place in code page 1047; the other bytes take its free places in order. */
inline constexpr Permutation kFromIntermediate = [] {
  Permutation bytes{0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x15, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
                    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
                    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
                    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
                    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xAD, 0xE0, 0xBD, 0x5F, 0x6D,
                    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
                    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,
                    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x06, 0x17, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x09, 0x0A, 0x1B,
                    0x30, 0x31, 0x1A, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3A, 0x3B, 0x04, 0x14, 0x3E, 0xFF};
  u32 next = kFirstTrail;
  for (u32 byte = 0; byte < bytes.size(); ++byte) {
    if (std::count(bytes.begin(), bytes.begin() + kFirstTrail, byte) == 0) bytes[next++] = static_cast<u8>(byte);
  }
  return bytes;
}();

inline constexpr Permutation kToIntermediate = [] {
  Permutation bytes{};
  for (u32 byte = 0; byte < bytes.size(); ++byte) bytes[kFromIntermediate[byte]] = static_cast<u8>(byte);
  return bytes;
}();

inline constexpr u32 kTrailBits = 5;

/**
 * A sequence carries 16 bits at most, so conversions spell a supplementary character as its two halves, of four bytes
 * each, and read the two halves back as one character. The per-character converters, whose room is 6 bytes, replace
 * such a character, and read each half alone.
 */
inline constexpr u32 kPairBytes = 8;

constexpr bool is_trail(u32 intermediate) { return intermediate >> kTrailBits == kFirstTrail >> kTrailBits; }

constexpr u32 unit_length(u32 unit) { return unit < kFirstTrail ? 1 : unit < 0x400 ? 2 : unit < 0x4000 ? 3 : 4; }

/** What the intermediate lead byte of a sequence of two to four bytes has above its value bits. */
constexpr u32 lead_mark(u32 length) { return 0xFF00 >> length & 0xFF; }

/** The two bytes that begin every half of a surrogate, which the last two bytes tell apart. */
constexpr std::array<u8, 2> half_start(u32 surrogate) {
  return {kFromIntermediate[lead_mark(4) | surrogate >> 15], kFromIntermediate[kFirstTrail | (surrogate >> 10 & 0x1F)]};
}
inline constexpr std::array<u8, 2> kHighHalf = half_start(0xD800);
inline constexpr std::array<u8, 2> kLowHalf = half_start(0xDC00);

/** Whether `count` bytes, fewer than four, may be the first of the low half of a pair. */
constexpr bool begins_low_half(const u8* s, u64 count) {
  for (u64 at = 0; at < count; ++at) {
    if (at < kLowHalf.size() ? s[at] != kLowHalf[at] : !is_trail(kToIntermediate[s[at]])) return false;
  }
  return true;
}

/** Writes a 16-bit value and returns its length. */
constexpr u32 encode_unit(u8* out, u32 unit) {
  const u32 length = unit_length(unit);
  for (u32 at = length - 1; at > 0; --at, unit >>= kTrailBits) {
    out[at] = kFromIntermediate[kFirstTrail | unit % (1 << kTrailBits)];
  }
  out[0] = kFromIntermediate[length == 1 ? unit : lead_mark(length) | unit];
  return length;
}

}  // namespace vornik::nls::utf_ebcdic
