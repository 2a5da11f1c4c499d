// Digits regrouped into binary limbs of four, the form in which they are multiplied and divided.
#pragma once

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

/** The leading limbs of the exact product of the first N limbs of a and b. The product of 1 and 1 has position 1. */
template <size_t N>
[[gnu::always_inline]] constexpr ResultLimbs limb_product(const OperandLimbs& a, const OperandLimbs& b) {
  ResultLimbs product{};
  u64 carry = 0;
#pragma GCC unroll 9
  for (size_t limb = 2 * N - 1; limb > 0; --limb) {
    u64 column = 0;
#pragma GCC unroll 5
    for (size_t i = 0; i < N; ++i) {
      if (const size_t j = limb - 1 - i; j < N) column += a[i] * b[j];
    }
    column += carry;
    carry = column / kLimbBase;
    if (limb < product.size()) product[limb] = column % kLimbBase;
  }
  product[0] = carry;
  return product;
}

}  // namespace vornik::number
