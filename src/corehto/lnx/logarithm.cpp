// Logarithms and powers. Every step is rounded to 20 digits, so the last digits depend on the order of the steps.
#include <cmath>
#include <limits>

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

Decimal natural_logarithm(const Decimal& x) {
  if (x.negative || x.is_zero()) return kDomainError;
  if (x.is_infinite()) return x;

  // Floating point gives the first 15 decimals; what the exponential of those leaves of the mantissa is close to 1.
  const Decimal mantissa{x.digits, 0, false};
  const Decimal seed = from_double(std::log(to_double(mantissa)));
  const Decimal correction = logarithm_near_one(mantissa / exponential(seed) - kOne);
  return from_integer(2 * i64{x.exponent}) * kLn10 + seed + correction;
}

Decimal logarithm(const Decimal& base, const Decimal& x) {
  if (base.negative || base.is_zero()) return kDomainError;
  // Any base that a double cannot tell from 10 counts as 10.
  return natural_logarithm(x) / (to_double(base) == 10 ? kLn10 : natural_logarithm(base));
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
