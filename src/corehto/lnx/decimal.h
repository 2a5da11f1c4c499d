// The unpacked form of a NUMBER, in which all portable arithmetic is done.
#pragma once

#include <initializer_list>

#include "lnx.h"
#include "src/corehto/lnx/digits.h"

namespace vornik::number {

inline constexpr u32 kMaxDigits = LNX_MAX_DIGITS;
inline constexpr i32 kMinExponent = -65;
inline constexpr i32 kMaxExponent = 62;

/**
 * The value +/- d0.d1d2... x 100^exponent, with at most 20 digits, of which the first is not 0.
 *
 * As in the stored form, zero has no digits and the least exponent, and an infinity has the single digit 100 and the
 * greatest, so magnitudes order by exponent and then by digits. Zero is never negative.
 */
struct Decimal {
  Digits digits;
  i32 exponent = kMinExponent;
  bool negative = false;

  static constexpr Decimal infinity(bool negative) { return {Digits::single(kBase), kMaxExponent, negative}; }

  /** A positive constant. */
  static constexpr Decimal of(std::initializer_list<u32> digits, i32 exponent = 0) {
    Decimal value{{}, exponent, false};
    for (u32 position = 0; const u32 digit : digits) value.digits = value.digits + Digits::single(digit, position++);
    return value;
  }

  constexpr bool operator==(const Decimal&) const = default;

  constexpr bool is_zero() const { return digits.high == 0; }
  constexpr bool is_infinite() const { return digits.first() == kBase; }
  constexpr bool is_zero_or_infinite() const { return digits.first() - 1 >= kBase - 1; }
  constexpr bool has_fraction() const { return !is_zero() && static_cast<i32>(digits.count()) > exponent + 1; }

  /** 1 when the first digit is below 10, so that its tens are a leading zero in decimal, else 0. */
  constexpr i32 leading_decimal_zeros() const { return digits.first() < 10 ? 1 : 0; }
  /** The decimal digits before the point: 3 for 123.4, 0 for 0.5, -2 for 0.00123. */
  constexpr i32 integer_decimals() const { return 2 * (exponent + 1) - leading_decimal_zeros(); }

  constexpr Decimal operator-() const { return {digits, exponent, !negative && !is_zero()}; }
  constexpr Decimal negated_if(bool wanted) const { return wanted ? -*this : *this; }
  constexpr Decimal magnitude() const { return {digits, exponent, false}; }
};

inline constexpr Decimal kZero{};
inline constexpr Decimal kOne = Decimal::of({1});
inline constexpr Decimal kTwo = Decimal::of({2});
inline constexpr Decimal kTen = Decimal::of({10});
inline constexpr Decimal kPi =
    Decimal::of({3, 14, 15, 92, 65, 35, 89, 79, 32, 38, 46, 26, 43, 38, 32, 79, 50, 28, 84, 20});
inline constexpr Decimal kE =
    Decimal::of({2, 71, 82, 81, 82, 84, 59, 4, 52, 35, 36, 2, 87, 47, 13, 52, 66, 24, 97, 76});
inline constexpr Decimal kLn10 =
    Decimal::of({2, 30, 25, 85, 9, 29, 94, 4, 56, 84, 1, 79, 91, 45, 46, 84, 36, 42, 7, 60});
inline constexpr Decimal kInfinity = Decimal::infinity(false);
/** What a function without a status gives outside its domain. */
inline constexpr Decimal kDomainError = Decimal::infinity(true);

/** |a| < |b|. */
constexpr bool is_smaller(const Decimal& a, const Decimal& b) {
  if (a.exponent == b.exponent && a.digits.high == b.digits.high) [[unlikely]] {
    return a.digits < b.digits;
  }
  // Which one is smaller is hard to predict, so this form has no branch.
  return a.exponent < b.exponent + (a.digits.high < b.digits.high ? 1 : 0);
}

/**
 * Where every operation ends: the digits, whose position 0 has the weight 100^exponent, are freed of leading zeros and
 * rounded half away from zero to 20. Beyond the range of exponents lie zero and the infinities.
 */
[[gnu::always_inline]] constexpr Decimal rounded_to_fit(Digits digits, i32 exponent, bool negative) {
  if (digits.is_zero()) return kZero;
  const u32 zeros = digits.leading_zeros();
  digits = digits.shifted_left(zeros);
  exponent -= static_cast<i32>(zeros);

  constexpr u64 kLastUnit = Digits::single(1, kMaxDigits - 1).low;
  const u64 increment = digits[kMaxDigits] >= kBase / 2 ? kLastUnit : 0;
  digits = digits.truncated(kMaxDigits);
  if (digits[kMaxDigits - 1] != kBase - 1) [[likely]] {
    digits.low += increment;
  } else if (digits = digits + Digits{0, 0, increment}; digits.is_zero()) {
    digits = Digits::single(1);
    ++exponent;
  }

  if (exponent < kMinExponent || exponent > kMaxExponent) [[unlikely]] {
    return exponent < 0 ? kZero : Decimal::infinity(negative);
  }
  return {digits, exponent, negative};
}

// The operations below give what the entry points of the same meaning give.

Decimal operator+(const Decimal& a, const Decimal& b);
Decimal operator-(const Decimal& a, const Decimal& b);
Decimal operator*(const Decimal& a, const Decimal& b);
Decimal operator/(const Decimal& a, const Decimal& b);
Decimal operator%(const Decimal& a, const Decimal& b);

// The steps of a series. Working in place spares a copy that would wait for the whole operation to retire.

void operator+=(Decimal& a, const Decimal& b);
void operator*=(Decimal& a, const Decimal& b);
/** For a finite a and a divisor from 1 to below 10^8. */
void operator/=(Decimal& a, u32 divisor);

Decimal from_integer(i64 value);
/** +/- coefficient x 100^exponent. */
Decimal from_coefficient(u64 coefficient, i32 exponent, bool negative);
/** The magnitude of the integer part, modulo 2^64. */
u64 integer_magnitude(const Decimal& value);

Decimal from_double(double value);
double to_double(const Decimal& value);

/** Half away from zero, to a number of decimal places. */
Decimal rounded(const Decimal& value, i64 places);
/** Half away from zero, to a number of significant decimal digits. */
Decimal rounded_to_significant(const Decimal& value, i64 decimals);
/** Toward zero, to a number of decimal places. */
Decimal truncated(const Decimal& value, i64 places);

Decimal square_root(const Decimal& value);
Decimal integer_power(const Decimal& base, i32 power);
Decimal exponential(const Decimal& x);
Decimal tangent(const Decimal& x);

}  // namespace vornik::number
