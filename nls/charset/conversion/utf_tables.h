// The byte patterns by which the vector kernels between UTF-8 and UTF-16 move bytes into lanes and out of them, each
// computed by the rule it follows.
#pragma once

#include <algorithm>
#include <array>
#include <bit>

#include "vortypes.h"

namespace vornik::nls::kernels {

/** The byte indexes of a byte shuffle; kZeroByte gives a zero. */
using Shuffle = std::array<u8, 16>;
inline constexpr u8 kZeroByte = 0x80;

// ---- UTF-8 towards units: the characters of a window of twelve bytes, found by the bytes where they end ----

inline constexpr u32 kWindowBytes = 12;
inline constexpr u32 kMostShortCharacters = 8;  // of one or two bytes, one to a 16-bit lane
inline constexpr u32 kMostCharacters = 4;       // of one to four bytes, one to a 32-bit lane

/**
 * A lane pattern. Below kFirstWidePattern: 16-bit lanes, the number (1 << n) | m for n characters, bit i of m set where
 * character i takes two bytes. From kFirstWidePattern: 32-bit lanes of one to three bytes, two bits a lane giving the
 * length of its character, 0 unused. From kFirstPairPattern: 32-bit lanes with a character of four bytes among them,
 * the sum of l(i) * 5^i, l(i) the length of character i or 0 where lane i is unused. Unused lanes are zero.
 */
inline constexpr u32 kFirstWidePattern = 1 << (kMostShortCharacters + 1);
inline constexpr u32 kFirstPairPattern = kFirstWidePattern + 256;
inline constexpr u32 kPatterns = kFirstPairPattern + 5 * 5 * 5 * 5;
inline constexpr u16 kNoPattern = 0xFFFF;

struct Layout {
  u16 pattern = kNoPattern;
  u8 bytes = 0;       // what the characters in the lanes take of the window
  u8 characters = 0;  // how many there are
};

/** Bit i of `ends` is set where byte i is the last of a character. The more characters of the two forms is chosen. */
constexpr Layout layout_of(u32 ends) {
  std::array<u32, kWindowBytes> lengths{};
  u32 count = 0;
  for (u32 byte = 0, begun = 0; byte < kWindowBytes; ++byte) {
    if ((ends >> byte & 1) == 0) continue;
    lengths[count++] = byte + 1 - begun;
    begun = byte + 1;
  }
  u32 short_ones = 0, short_bytes = 0, short_pattern = 0;
  for (; short_ones < count && short_ones < kMostShortCharacters && lengths[short_ones] <= 2; ++short_ones) {
    short_bytes += lengths[short_ones];
    short_pattern |= (lengths[short_ones] - 1) << short_ones;
  }
  u32 long_ones = 0, long_bytes = 0, by_fours = 0, by_fives = 0;
  bool pairs = false;
  for (u32 power = 1; long_ones < count && long_ones < kMostCharacters && lengths[long_ones] <= 4; ++long_ones) {
    long_bytes += lengths[long_ones];
    by_fours |= lengths[long_ones] << 2 * long_ones;
    by_fives += lengths[long_ones] * power;
    pairs = pairs || lengths[long_ones] == 4;
    power *= 5;
  }
  const u32 long_pattern = pairs ? kFirstPairPattern + by_fives : kFirstWidePattern + by_fours;
  if (short_ones == 0 && long_ones == 0) return {};
  if (short_ones >= long_ones) {
    return {static_cast<u16>(1U << short_ones | short_pattern), static_cast<u8>(short_bytes),
            static_cast<u8>(short_ones)};
  }
  return {static_cast<u16>(long_pattern), static_cast<u8>(long_bytes), static_cast<u8>(long_ones)};
}

constexpr u32 power_of_five(u32 n) { return n == 0 ? 1 : 5 * power_of_five(n - 1); }

/** Each character's bytes in its lane, the last byte lowest, so that the lane reads as lead << 16 | ... | last. */
constexpr Shuffle lanes_of(u32 pattern) {
  Shuffle shuffle;
  shuffle.fill(kZeroByte);
  const bool wide = pattern >= kFirstWidePattern;
  const u32 lanes = wide ? kMostCharacters : std::max<u32>(std::bit_width(pattern), 1) - 1;
  const bool by_fives = pattern >= kFirstPairPattern;
  for (u32 lane = 0, at = 0, rest = pattern - (by_fives ? kFirstPairPattern : kFirstWidePattern); lane < lanes;
       ++lane) {
    const u32 length = !wide      ? 1 + (pattern >> lane & 1)
                       : by_fives ? rest / power_of_five(lane) % 5
                                  : rest >> 2 * lane & 3;
    for (u32 byte = 0; byte < length; ++byte)
      shuffle[(wide ? 4 : 2) * lane + byte] = static_cast<u8>(at + length - 1 - byte);
    at += length;
  }
  return shuffle;
}

inline constexpr auto kLayouts = [] {
  std::array<Layout, 1 << kWindowBytes> layouts{};
  for (u32 ends = 0; ends < layouts.size(); ++ends) layouts[ends] = layout_of(ends);
  return layouts;
}();

alignas(16) inline constexpr auto kLaneShuffles = [] {
  std::array<Shuffle, kPatterns> shuffles{};
  for (u32 pattern = 0; pattern < kPatterns; ++pattern) shuffles[pattern] = lanes_of(pattern);
  return shuffles;
}();

// ---- Checking UTF-8 a block at a time: each byte with the one before it, by three nibbles ----

// What a byte and the one before it may show, a bit each; a fault is a bit that all three nibbles give.
inline constexpr u8 kTooShort = 1 << 0;      // a lead, then a byte that is not a trail
inline constexpr u8 kTooLong = 1 << 1;       // a trail after ASCII
inline constexpr u8 kOverlong3 = 1 << 2;     // E0 80 to E0 9F
inline constexpr u8 kTooLarge = 1 << 3;      // F4 90 and above, F5 to FF then 90 to BF
inline constexpr u8 kSurrogate = 1 << 4;     // ED A0 to ED BF
inline constexpr u8 kOverlong2 = 1 << 5;     // C0 or C1, then a trail
inline constexpr u8 kTooLarge1000 = 1 << 6;  // F5 to FF, then 80 to 8F
inline constexpr u8 kOverlong4 = 1 << 6;     // F0 80 to F0 8F
inline constexpr u8 kTwoTrails = 1 << 7;     // a trail after a trail: a fault unless it is the third or fourth
inline constexpr u8 kAfterAny = kTooShort | kTooLong | kTwoTrails;
inline constexpr u8 kBeyond = kTooLarge | kTooLarge1000;

/** By the high nibble of the byte before. */
alignas(16) inline constexpr u8 kFaultsByLeadHigh[16] = {kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTooLong,
                                                         kTwoTrails,
                                                         kTwoTrails,
                                                         kTwoTrails,
                                                         kTwoTrails,
                                                         kTooShort | kOverlong2,
                                                         kTooShort,
                                                         kTooShort | kOverlong3 | kSurrogate,
                                                         kTooShort | kBeyond | kOverlong4};
/** By the low nibble of the byte before. */
alignas(16) inline constexpr u8 kFaultsByLeadLow[16] = {kAfterAny | kOverlong3 | kOverlong2 | kOverlong4,
                                                        kAfterAny | kOverlong2,
                                                        kAfterAny,
                                                        kAfterAny,
                                                        kAfterAny | kTooLarge,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond | kSurrogate,
                                                        kAfterAny | kBeyond,
                                                        kAfterAny | kBeyond};
/** By the high nibble of the byte itself. */
alignas(16) inline constexpr u8 kFaultsByByteHigh[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoTrails | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoTrails | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoTrails | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoTrails | kSurrogate | kTooLarge,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort};

// ---- Units towards UTF-8: closing up the bytes of characters that were encoded a lane each ----

struct Packing {
  Shuffle shuffle;
  u8 length;  // of the bytes that it keeps
};

/** Eight 16-bit lanes of lead and trail byte; bit i of `single` is set where lane i holds one byte only. */
constexpr Packing two_byte_packing(u32 single) {
  Packing packing{};
  packing.shuffle.fill(kZeroByte);
  for (u32 lane = 0; lane < 8; ++lane) {
    packing.shuffle[packing.length++] = static_cast<u8>(2 * lane);
    if ((single >> lane & 1) == 0) packing.shuffle[packing.length++] = static_cast<u8>(2 * lane + 1);
  }
  return packing;
}

/** Four 32-bit lanes of one to three bytes: bit i of `index` set where lane i has one, bit 4 + i where it has two or
 * one. */
constexpr Packing three_byte_packing(u32 index) {
  Packing packing{};
  packing.shuffle.fill(kZeroByte);
  for (u32 lane = 0; lane < 4; ++lane) {
    const u32 length = (index >> lane & 1) != 0 ? 1 : (index >> (4 + lane) & 1) != 0 ? 2 : 3;
    for (u32 byte = 0; byte < length; ++byte) packing.shuffle[packing.length++] = static_cast<u8>(4 * lane + byte);
  }
  return packing;
}

/** Four 32-bit lanes of one unit, or of two where bit i of `pairs` is set: the units closed up. */
constexpr Packing pair_packing(u32 pairs) {
  Packing packing{};
  packing.shuffle.fill(kZeroByte);
  for (u32 lane = 0; lane < 4; ++lane) {
    for (u32 byte = 0; byte < ((pairs >> lane & 1) != 0 ? 4U : 2U); ++byte)
      packing.shuffle[packing.length++] = static_cast<u8>(4 * lane + byte);
  }
  return packing;
}

inline constexpr auto kPairPackings = [] {
  std::array<Packing, 16> packings{};
  for (u32 pairs = 0; pairs < packings.size(); ++pairs) packings[pairs] = pair_packing(pairs);
  return packings;
}();

template <auto packing_of>
constexpr auto packings() {
  std::array<Packing, 256> packings{};
  for (u32 index = 0; index < packings.size(); ++index) packings[index] = packing_of(index);
  return packings;
}

/** Eight 16-bit lanes, of which those where bit i of `kept` is set are kept. */
constexpr Packing unit_packing(u32 kept) {
  Packing packing{};
  packing.shuffle.fill(kZeroByte);
  for (u32 lane = 0; lane < 8; ++lane) {
    if ((kept >> lane & 1) == 0) continue;
    packing.shuffle[packing.length++] = static_cast<u8>(2 * lane);
    packing.shuffle[packing.length++] = static_cast<u8>(2 * lane + 1);
  }
  return packing;
}

/**
 * A packing that keeps at most twelve bytes in sixteen, with its length in its last byte, where it selects a byte that
 * is stored beyond those kept: one aligned load finds both.
 */
struct alignas(16) ShortPacking {
  Shuffle shuffle;

  constexpr u8 length() const { return shuffle.back(); }
};

template <auto packing_of>
constexpr auto short_packings() {
  std::array<ShortPacking, 256> packings{};
  for (u32 index = 0; index < packings.size(); ++index) {
    const Packing packing = packing_of(index);
    packings[index].shuffle = packing.shuffle;
    packings[index].shuffle.back() = packing.length;
  }
  return packings;
}

/** Packings that may keep all sixteen bytes, with their lengths apart, so that a shuffle is one aligned load. */
struct PackingTable {
  alignas(16) std::array<Shuffle, 256> shuffles;
  std::array<u8, 256> lengths;
};

template <auto packing_of>
constexpr PackingTable packing_table() {
  PackingTable table{};
  for (u32 index = 0; index < table.shuffles.size(); ++index) {
    const Packing packing = packing_of(index);
    table.shuffles[index] = packing.shuffle;
    table.lengths[index] = packing.length;
  }
  return table;
}

inline constexpr auto kTwoBytePackings = packing_table<two_byte_packing>();
inline constexpr auto kUnitPackings = packing_table<unit_packing>();
inline constexpr auto kThreeBytePackings = short_packings<three_byte_packing>();
static_assert(std::ranges::all_of(kThreeBytePackings, [](const ShortPacking& packing) {
  return packing.length() <= packing.shuffle.size() - 4;
}));

// ---- Constants in every lane of a 32-byte register, which the wider kernels read from memory ----

inline constexpr i8 kByteConstants[] = {-128, -68, -65, -64, -36, -17, -16, -4, -1, 3, 7, 0x0F, 0x3C, 0x60, 0x70};
inline constexpr u16 kUnitConstants[] = {3,     0xF,    0x3F,   0x40,   0x7F,   0x80,   0xC0,   0xE0,   0xF0,
                                         0x3FF, 0xD7C0, 0xD800, 0xDC00, 0xF800, 0xFC00, 0xFF80, 0xFFFD, 0xFFFF};

template <class T, size_t kCount>
constexpr u32 slot_of(const T (&values)[kCount], T value) {
  for (u32 slot = 0; slot < kCount; ++slot) {
    if (values[slot] == value) return slot;
  }
  return kCount;
}

struct alignas(32) Broadcasts {
  std::array<std::array<i8, 32>, std::size(kByteConstants)> bytes;
  std::array<std::array<u16, 16>, std::size(kUnitConstants)> units;
};

constexpr Broadcasts broadcasts() {
  Broadcasts all{};
  for (u32 slot = 0; slot < all.bytes.size(); ++slot) all.bytes[slot].fill(kByteConstants[slot]);
  for (u32 slot = 0; slot < all.units.size(); ++slot) all.units[slot].fill(kUnitConstants[slot]);
  return all;
}

/**
 * Defined apart from the kernels, so that they read the constants as operands from memory, which is what the wider
 * registers do best, rather than build them from their values at every use.
 */
[[gnu::visibility("hidden")]] extern const Broadcasts kBroadcasts;

// ---- The last bytes of a source ----

/**
 * For a source of n bytes loaded as two overlapping halves (n of 8 or more: the first eight and the last eight; n of 4
 * to 7: the first four and the last four in the lane above them): the shuffle that puts its bytes in order, then zeros.
 */
constexpr Shuffle tail_of(u32 n) {
  Shuffle shuffle;
  shuffle.fill(kZeroByte);
  const u32 half = n >= 8 ? 8 : 4;
  for (u32 at = 0; at < n; ++at) shuffle[at] = static_cast<u8>(at < half ? at : at + 2 * half - n);
  return shuffle;
}

alignas(16) inline constexpr auto kTailShuffles = [] {
  std::array<Shuffle, 17> shuffles{};
  for (u32 n = 0; n < shuffles.size(); ++n) shuffles[n] = tail_of(n);
  return shuffles;
}();

}  // namespace vornik::nls::kernels
