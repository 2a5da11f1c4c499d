// Logarithms and powers. Every step is rounded to 20 digits, so the last digits depend on the order of the steps.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/** ln(1 + u), for a tiny u. */
Decimal logarithm_near_one(const Decimal& u) {
  Decimal sum = u;
  Decimal power = u * u;
  for (i64 k = 2; power.exponent >= -static_cast<i32>(kMaxDigits); k += 2) {
    sum += -power / from_integer(k);
    power *= u;
    sum += power / from_integer(k + 1);
    power *= u;
  }
  return sum;
}

/** A point from which logarithms near it are found, with its own logarithm to the last digit. */
struct Centre {
  Decimal point;
  Decimal logarithm;
};

// Points near e^(k/4) for k from -4 to 4, short enough that the distance of a NUMBER from them is exact.
constexpr Centre kCentres[] = {
    {Decimal::of({37}, -1),
     -Decimal::of({99, 42, 52, 27, 33, 43, 86, 69, 23, 66, 78, 87, 23, 83, 37, 28, 12, 51, 30, 21}, -1)},
    {Decimal::of({47}, -1),
     -Decimal::of({75, 50, 22, 58, 42, 78, 3, 27, 81, 21, 50, 32, 23, 95, 96, 55, 47, 6, 30, 62}, -1)},
    {Decimal::of({61}, -1),
     -Decimal::of({49, 42, 96, 32, 18, 14, 78, 1, 19, 28, 45, 93, 80, 59, 43, 11, 36, 68, 88, 65}, -1)},
    {Decimal::of({78}, -1),
     -Decimal::of({24, 84, 61, 35, 92, 98, 49, 96, 31, 17, 0, 18, 10, 94, 22, 70, 75, 37, 67, 39}, -1)},
    {kOne, kZero},
    {Decimal::of({1, 28}),
     Decimal::of({24, 68, 60, 7, 79, 31, 52, 57, 97, 88, 46, 41, 94, 8, 38, 50, 75, 61, 32, 63}, -1)},
    {Decimal::of({1, 65}),
     Decimal::of({50, 7, 75, 28, 79, 12, 48, 92, 42, 2, 19, 65, 23, 87, 45, 11, 42, 28, 79, 26}, -1)},
    {Decimal::of({2, 12}),
     Decimal::of({75, 14, 16, 8, 86, 83, 92, 10, 84, 94, 29, 50, 47, 25, 76, 68, 24, 91, 30, 88}, -1)},
    {Decimal::of({2, 71}),
     Decimal::of({99, 69, 48, 63, 48, 91, 60, 95, 32, 6, 8, 87, 16, 38, 37, 13, 36, 23, 70, 33}, -1)},
};

/**
 * Below this magnitude of the logarithm the general steps lose digits: their terms are about 1, stored to 38 decimals,
 * while the result has its first digit further right.
 */
constexpr double kNearOne = 1.1;

/**
 * ln x for x near a centre c, as ln c + ln(1 + d/c) with d = x - c exact: with t = 2d / (2c + d), that is
 * ln c + t + t^3/12 + t^5/80 + ..., the terms t^(2j+1) / ((2j+1) 4^j), all of one sign.
 */
Decimal logarithm_near_centre(const Decimal& x, const Centre& centre) {
  const Decimal distance = x - centre.point;
  const Decimal t = (distance + distance) / (centre.point + centre.point + distance);
  Decimal quarter_square = t * t;
  quarter_square /= 4;
  Decimal power = t;
  Decimal sum = t;
  for (u32 odd = 3; !power.is_zero() && power.exponent + static_cast<i32>(kMaxDigits) >= sum.exponent; odd += 2) {
    power *= quarter_square;
    Decimal term = power;
    term /= odd;
    sum += term;
  }
  return centre.logarithm + sum;
}

Decimal natural_logarithm(const Decimal& x) {
  if (x.negative || x.is_zero()) return kDomainError;
  if (x.is_infinite()) return x;

  // Floating point gives the first 15 decimals; what the exponential of those leaves of the mantissa is close to 1.
  const Decimal mantissa{x.digits, 0, false};
  const double mantissa_logarithm = std::log(to_double(mantissa));
  if (const double estimate = mantissa_logarithm + 2 * x.exponent * std::numbers::ln10;
      std::fabs(estimate) < kNearOne) {
    const auto index = static_cast<size_t>(std::lround(4 * estimate) + 4);
    return logarithm_near_centre(x, kCentres[std::min(index, std::size(kCentres) - 1)]);
  }
  const Decimal seed = from_double(mantissa_logarithm);
  const Decimal correction = logarithm_near_one(mantissa / exponential(seed) - kOne);
  return from_integer(2 * i64{x.exponent}) * kLn10 + seed + correction;
}

Decimal logarithm(const Decimal& base, const Decimal& x) {
  if (base.negative || base.is_zero()) return kDomainError;
  return natural_logarithm(x) / (base == kTen ? kLn10 : natural_logarithm(base));
}

Decimal repeated_squaring(Decimal base, u32 power) {
  Decimal result = kOne;
  for (; power != 0; power >>= 1) {
    if (power % 2 != 0) result *= base;
    if (power > 1) base *= base;
  }
  return result;
}

Decimal real_power(const Decimal& base, const Decimal& power) {
  if (base.is_zero()) {
    if (power.is_zero()) return kOne;
    return power.negative ? kInfinity : kZero;
  }
  if (base.negative && (power.is_infinite() || power.has_fraction())) return kDomainError;
  const Decimal magnitude = exponential(power * natural_logarithm(base.magnitude()));
  return magnitude.negated_if(base.negative && !(power % kTwo).is_zero());
}

}  // namespace

Decimal integer_power(const Decimal& base, i32 power) {
  constexpr i32 kGreatest = std::numeric_limits<i32>::max();
  if (power >= 0) return repeated_squaring(base, static_cast<u32>(power));
  if (power >= -kGreatest) return repeated_squaring(kOne / base, static_cast<u32>(-power));
  return repeated_squaring(kOne / base, kGreatest) / base;
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxln(const u8* n, u64 nlen, u8* out, u64* outlen) {
  Result{out, outlen}.store(natural_logarithm(value_of(n, nlen)));
}

extern "C" void lnxlog(const u8* base, u64 baselen, const u8* x, u64 xlen, u8* out, u64* outlen) {
  Result{out, outlen}.store(logarithm(value_of(base, baselen), value_of(x, xlen)));
}

extern "C" void lnxpow(const u8* n, u64 nlen, u8* out, u64* outlen, i32 power) {
  Result{out, outlen}.store(integer_power(value_of(n, nlen), power));
}

extern "C" void lnxbex(const u8* base, u64 baselen, const u8* power, u64 powerlen, u8* out, u64* outlen) {
  Result{out, outlen}.store(real_power(value_of(base, baselen), value_of(power, powerlen)));
}
