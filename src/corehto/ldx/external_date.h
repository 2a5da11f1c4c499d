// The seven bytes of a stored DATE. No byte of a valid one is zero, and they compare as the dates do.
#pragma once

#include <cstring>

#include "ldx.h"
#include "src/corehto/ldx/calendar.h"

namespace vornik::date {

inline constexpr i32 kYearByteBias = 100;
inline constexpr i32 kTimeByteBias = 1;

namespace detail {

/** The top bit of each of the three time bytes, in their places in a word. */
inline constexpr u32 kTimeTops = 0x808080;
inline constexpr u32 kTimeOnes = 0x010101;

/**
 * Each of three bytes less one, wrapping within its byte: with its top bit set a byte borrows from no other, and the
 * top bit is then mended.
 */
constexpr u32 each_less_one(u32 bytes) { return ((bytes | kTimeTops) - kTimeOnes) ^ (~bytes & kTimeTops); }

/** Each plus one, wrapping within its byte, the same way. */
constexpr u32 each_plus_one(u32 bytes) { return ((bytes & ~kTimeTops) + kTimeOnes) ^ (bytes & kTimeTops); }

}  // namespace detail

/** The bytes are read as two words that overlap in the day, which the compiler loads at once. */
constexpr ldxdate to_internal(const ldxextdate& date) {
  const u32 head = date.century | u32{date.year} << 8 | u32{date.month} << 16 | u32{date.day} << 24;
  const u32 tail = date.day | u32{date.hour} << 8 | u32{date.minute} << 16 | u32{date.second} << 24;
  const i32 year = 100 * (date.century - kYearByteBias) + date.year - kYearByteBias;
  return std::bit_cast<ldxdate>(u64{static_cast<u16>(year)} | (head & 0xFFFF0000) |
                                u64{detail::each_less_one(tail >> 8)} << 32);
}

/** Writes the seven bytes at once. */
inline void store_external(const ldxdate& date, ldxextdate& out) {
  const u64 word = word_of(date);
  // 100 x century byte + year byte = year + 10100, with a year byte of 100 to 199 for a year from 0 on and of 1 to
  // 100 before; offset by 400 centuries more, the division is unsigned for any 16-bit year.
  constexpr i32 kOffsetCenturies = 400;
  constexpr i32 kOffset = 100 * kYearByteBias + kYearByteBias + 100 * kOffsetCenturies;
  const i32 offset_year = static_cast<i16>(word) + kOffset;
  const auto centuries = static_cast<u32>(offset_year - (static_cast<i16>(word) < 0 ? 1 : 100)) / 100;
  const u32 year_byte = static_cast<u32>(offset_year) - 100 * centuries;
  const u64 bytes = static_cast<u8>(centuries - kOffsetCenturies) | u64{year_byte} << 8 | (word & 0xFFFF0000) |
                    u64{detail::each_plus_one(static_cast<u32>(word >> 32) & 0xFFFFFF)} << 32;
  static_assert(sizeof(ldxextdate) == 7);
  std::memcpy(&out, &bytes, sizeof out);
}

}  // namespace vornik::date
