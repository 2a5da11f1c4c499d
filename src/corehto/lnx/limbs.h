// Digits regrouped into binary limbs of four, the form in which they are multiplied and divided.
#pragma once

#include <algorithm>
#include <array>

#include "src/corehto/lnx/digits.h"

namespace vornik::number {

inline constexpr u32 kDigitsPerLimb = 4;
inline constexpr u64 kHalfLimbBase = 10'000;
inline constexpr u64 kLimbBase = kHalfLimbBase * kHalfLimbBase;

/** Limbs below kLimbBase, the most significant first. */
template <size_t N>
using Limbs = std::array<u64, N>;

/** The 20 digits of a NUMBER. */
using OperandLimbs = Limbs<5>;
/** The 24 digits of a result before it is rounded. */
using ResultLimbs = Limbs<6>;

/** x / 10^4 is x times this, shifted right by kHalfLimbShift, for every limb x. */
inline constexpr u64 kHalfLimbReciprocal = 109'951'163;
inline constexpr int kHalfLimbShift = 40;
/** x / 100 is x times this, shifted right by kBaseShift, for every x below 10^4. */
inline constexpr u64 kBaseReciprocal = 10'486;
inline constexpr int kBaseShift = 20;

/** Eight digits as two limbs, one in each half of the word. */
constexpr u64 join_digits(u64 word) {
  word -= (word >> 8 & 0x00FF00FF00FF00FF) * ((1 << 8) - kBase);
  return word - (word >> 16 & 0x0000FFFF0000FFFF) * ((1 << 16) - kHalfLimbBase);
}

/** Two limbs as a word of eight digits. */
constexpr u64 split_limbs(u64 first, u64 second) {
  const auto upper_half = [](u64 limb) { return limb * kHalfLimbReciprocal >> kHalfLimbShift; };
  const auto split_halves = [](u64 halves) {
    return halves + (halves * kBaseReciprocal >> kBaseShift & 0x0000007F0000007F) * ((1 << 8) - kBase);
  };
  const u64 upper_halves = upper_half(first) << 32 | upper_half(second);
  const u64 lower_halves = (first << 32 | second) - upper_halves * kHalfLimbBase;
  return split_halves(upper_halves) << 16 | split_halves(lower_halves);
}

constexpr OperandLimbs to_limbs(const Digits& digits) {
  const u64 high = join_digits(digits.high);
  const u64 middle = join_digits(digits.middle);
  return {high >> 32, static_cast<u32>(high), middle >> 32, static_cast<u32>(middle), join_digits(digits.low) >> 32};
}

constexpr Digits to_digits(const ResultLimbs& limbs) {
  return {split_limbs(limbs[0], limbs[1]), split_limbs(limbs[2], limbs[3]), split_limbs(limbs[4], limbs[5])};
}

/**
 * The leading limbs of the exact product of the first N limbs of a and b. The product of 1 and 1 has position 1.
 *
 * The columns carry in two rounds that run side by side, where a ripple from the last column to the first would take a
 * multiplication after each: after the first round no column exceeds the base by more than 5 * 10^8, after the second
 * by more than 5, and only then, rarely, does a column still reach the base and carry on.
 */
template <size_t N>
[[gnu::always_inline]] constexpr ResultLimbs limb_product(const OperandLimbs& a, const OperandLimbs& b) {
  constexpr size_t kPositions = 2 * N;  // position 0 takes the carry out of the first column
  std::array<u64, kPositions + 1> columns{};
#pragma GCC unroll 9
  for (size_t limb = 1; limb < kPositions; ++limb) {
#pragma GCC unroll 5
    for (size_t i = 0; i < N; ++i) {
      if (const size_t j = limb - 1 - i; j < N) columns[limb] += a[i] * b[j];
    }
  }
  std::array<u64, kPositions + 1> carried{};
#pragma GCC unroll 10
  for (size_t limb = 0; limb < kPositions; ++limb)
    carried[limb] = columns[limb] % kLimbBase + columns[limb + 1] / kLimbBase;
  u64 reaching = 0;
#pragma GCC unroll 10
  for (size_t limb = 0; limb < kPositions; ++limb) {
    // In 32 bits the divisions become multiplications that need not pass through the one register pair of a wide one.
    constexpr auto kBase32 = static_cast<u32>(kLimbBase);
    const auto low = static_cast<u32>(carried[limb]);  // below 6 * 10^8
    const auto next = static_cast<u32>(carried[limb + 1]);
    columns[limb] = low % kBase32 + next / kBase32;
    reaching |= columns[limb] >= kLimbBase ? 1 : 0;
  }
  if (reaching != 0) [[unlikely]] {
    u64 carry = 0;
#pragma GCC unroll 10
    for (size_t step = 0; step < kPositions; ++step) {
      const size_t limb = kPositions - 1 - step;
      const u64 column = columns[limb] + carry;
      carry = column / kLimbBase;
      columns[limb] = column % kLimbBase;
    }
  }
  // Limb by limb: the columns stay in registers, and a copy of the array would load what was just stored.
  ResultLimbs product{};
  constexpr size_t kKept = std::min(std::tuple_size_v<ResultLimbs>, kPositions);
#pragma GCC unroll 6
  for (size_t limb = 0; limb < kKept; ++limb) product[limb] = columns[limb];
  return product;
}

}  // namespace vornik::number
