// The seven bytes of a DATE from Java, and the dates among them that are plainly valid.
#pragma once

#include <iterator>

#include "ldx.h"

namespace vornik::bridge {

/** The values from `lowest` on, `count` of them, that a byte of a DATE takes in the dates tested at once. */
struct ByteRange {
  u8 lowest;
  u8 count;
};

/** Dates of the years 1600 to 9999 as they are stored, on a day that every month has. */
inline constexpr ByteRange kPlainDate[sizeof(ldxextdate)] = {
    {116, 84},   // the century byte, 100 + year / 100, of 1600 to 9999
    {100, 100},  // the year byte, 100 + year % 100, of any year from 0 on
    {1, 12},     // month
    {1, 28},     // day
    {1, 24},     // hour + 1
    {1, 60},     // minute + 1
    {1, 60},     // second + 1
};

/** A value for each byte, made of its range by `byte_of`, in the byte's place in a word. */
template <class ByteOf>
constexpr u64 word_of_ranges(ByteOf byte_of) {
  u64 word = 0;
  for (size_t at = 0; at < std::size(kPlainDate); ++at) word |= static_cast<u64>(byte_of(kPlainDate[at])) << (8 * at);
  return word;
}

inline constexpr u64 kPlainLowest = word_of_ranges([](ByteRange range) { return range.lowest; });
/** What brings each byte's count up to 128, where its top bit turns on. */
inline constexpr u64 kPlainCountUp = word_of_ranges([](ByteRange range) { return 128 - range.count; });
inline constexpr u64 kPlainTops = word_of_ranges([](ByteRange) { return 0x80; });

/**
 * Whether each of the seven bytes lies in its range of kPlainDate, so that they are a valid date, tested at once. A
 * byte below its lowest value wraps to 128 or more and sets its top bit, and so does one whose offset the count brings
 * up to 128. Only a byte that has set its own top bit borrows from the byte above it, so the others are exact. A
 * date that is not plain may be valid all the same: ldxchk judges it.
 */
inline bool is_plain_date(const u8* bytes) {
  // Two words that overlap in the day, which the compiler loads at once.
  const u32 head = bytes[0] | u32{bytes[1]} << 8 | u32{bytes[2]} << 16 | u32{bytes[3]} << 24;
  const u32 tail = bytes[3] | u32{bytes[4]} << 8 | u32{bytes[5]} << 16 | u32{bytes[6]} << 24;
  const u64 offsets = (head | u64{tail} << 24) - kPlainLowest;
  return ((((offsets & ~kPlainTops) + kPlainCountUp) | offsets) & kPlainTops) == 0;
}

}  // namespace vornik::bridge
