// A row of base-100 digits held in machine words, one digit to a byte, so that eight are worked on at a time.
#pragma once

#include <bit>
#include <compare>

#include "vortypes.h"

namespace vornik::number {

__extension__ using u128 = unsigned __int128;
__extension__ using i128 = __int128;

inline constexpr u32 kBase = 100;

constexpr u64 in_every_byte(u8 value) { return value * u64{0x0101010101010101}; }

/** A word whose first (most significant) `count` bytes, 0 to 7, are all ones. */
constexpr u64 leading_bytes(u32 count) { return ~(~u64{0} >> (8 * count)); }

/**
 * 24 digits, position 0 the most significant: room for the 20 of a NUMBER, a carry and the digits that round it.
 * Two rows compare as the numbers they spell.
 */
struct Digits {
  static constexpr u32 kPerWord = 8;
  static constexpr u32 kPositions = 3 * kPerWord;

  u64 high = 0;
  u64 middle = 0;
  u64 low = 0;

  /** A row with only one digit. */
  static constexpr Digits single(u32 digit, u32 position = 0) {
    return Digits{u64{digit} << 56, 0, 0}.shifted_right(position);
  }

  constexpr auto operator<=>(const Digits&) const = default;  // NOLINT(modernize-use-nullptr): the implied 0

  constexpr bool is_zero() const { return (high | middle | low) == 0; }
  constexpr bool fits_one_word() const { return (middle | low) == 0; }
  constexpr u32 first() const { return static_cast<u32>(high >> 56); }
  constexpr u32 operator[](u32 position) const { return shifted_left(position).first(); }

  /** The position of the first digit that is not 0. The row is not zero. */
  constexpr u32 leading_zeros() const {
    if (high != 0) return static_cast<u32>(std::countl_zero(high)) / 8;
    if (middle != 0) return kPerWord + static_cast<u32>(std::countl_zero(middle)) / 8;
    return 2 * kPerWord + static_cast<u32>(std::countl_zero(low)) / 8;
  }

  /** The number of positions up to the last digit that is not 0. */
  constexpr u32 count() const {
    if (low != 0) return kPositions - static_cast<u32>(std::countr_zero(low)) / 8;
    if (middle != 0) return 2 * kPerWord - static_cast<u32>(std::countr_zero(middle)) / 8;
    return kPerWord - static_cast<u32>(std::countr_zero(high)) / 8;
  }

  /** Moves the digits toward position 0; those that pass it are lost. */
  constexpr Digits shifted_left(u32 positions) const {
    Digits row = *this;
    for (; positions >= kPerWord; positions -= kPerWord) row = {row.middle, row.low, 0};
    const u32 bits = 8 * positions;
    return {row.high << bits | row.middle >> 1 >> (63 - bits), row.middle << bits | row.low >> 1 >> (63 - bits),
            row.low << bits};
  }

  /** Moves the digits away from position 0; those that pass the last position are lost. */
  constexpr Digits shifted_right(u32 positions) const {
    Digits row = *this;
    for (; positions >= kPerWord; positions -= kPerWord) row = {0, row.high, row.middle};
    const u32 bits = 8 * positions;
    return {row.high >> bits, row.middle >> bits | row.high << 1 << (63 - bits),
            row.low >> bits | row.middle << 1 << (63 - bits)};
  }

  /** The first `positions` digits, fewer than kPositions, followed by zeros. */
  constexpr Digits truncated(u32 positions) const {
    const u64 mask = leading_bytes(positions % kPerWord);
    if (positions < kPerWord) return {high & mask, 0, 0};
    if (positions < 2 * kPerWord) return {high, middle & mask, 0};
    return {high, middle, low & mask};
  }

  /** The nines' complement when `wanted`, else the row itself. Adding the complement and a carry subtracts the row. */
  constexpr Digits complemented_if(bool wanted) const {
    const u64 flip = -u64{wanted};
    const u64 excess = in_every_byte(256 - kBase) & flip;
    return {(high ^ flip) - excess, (middle ^ flip) - excess, (low ^ flip) - excess};
  }
};

/** Adds two words of digits and a carry, which is updated. */
constexpr u64 add_words(u64 a, u64 b, u64& carry) {
  // With this excess a byte overflows exactly where its digits reach 100. A byte that did not overflow still holds
  // the excess, which shows in its top bit.
  constexpr u64 kExcess = 256 - kBase;
  const u64 sum = a + b + in_every_byte(kExcess) + carry;
  carry = ~sum >> 63;
  return sum - (sum >> 7 & in_every_byte(1)) * kExcess;
}

/** a + b + carry; a carry out of position 0 is lost. */
constexpr Digits add_digits(const Digits& a, const Digits& b, u64 carry) {
  const u64 low = add_words(a.low, b.low, carry);
  const u64 middle = add_words(a.middle, b.middle, carry);
  return {add_words(a.high, b.high, carry), middle, low};
}

constexpr Digits operator+(const Digits& a, const Digits& b) { return add_digits(a, b, 0); }
constexpr Digits operator-(const Digits& a, const Digits& b) { return add_digits(a, b.complemented_if(true), 1); }

}  // namespace vornik::number
