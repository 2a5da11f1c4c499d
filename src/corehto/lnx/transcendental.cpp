// The circular and hyperbolic functions and the exponential, from Taylor series. Every step is rounded to 20 digits,
// so the last digits of a result depend on the order of the steps.
#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/** Beyond this the terms of the hyperbolic series would overflow. */
constexpr Decimal kSeriesLimit = Decimal::of({2, 80}, 1);
/** From 100^3 on, an exponential is out of range without being computed. */
constexpr i32 kExponentialLimitExponent = 3;

/**
 * Every other term x^k / k! of the exponential series, the even ones or the odd ones. They are summed alternately in
 * two totals, so that nothing cancels before the end.
 */
class HalfSeries {
 public:
  static HalfSeries even(const Decimal& x) { return {kOne, 0, x}; }
  static HalfSeries odd(const Decimal& x) { return {x, 1, x}; }

  /** With alternating signs: the cosine or the sine. */
  Decimal circular() const { return first_total_ - second_total_; }
  /** With equal signs: the hyperbolic cosine or sine. */
  Decimal hyperbolic() const { return first_total_ + second_total_; }

 private:
  HalfSeries(Decimal term, u32 k, const Decimal& x) : first_total_(term) {
    const Decimal square = x * x;
    const auto add_next_term = [&](Decimal& total) {
      term *= square;
      term /= (k + 1) * (k + 2);
      k += 2;
      total += term;
    };
    do {
      add_next_term(second_total_);
      add_next_term(first_total_);
    } while (!term.is_zero() && term.exponent + static_cast<i32>(kMaxDigits) >= first_total_.exponent);
  }

  Decimal first_total_;
  Decimal second_total_;
};

Decimal clamped_to_unit(const Decimal& x) { return is_smaller(kOne, x) ? kOne.negated_if(x.negative) : x; }

/** The same angle, from -pi to pi. */
Decimal reduced_angle(const Decimal& x) {
  const Decimal full_turn = kTwo * kPi;
  const Decimal angle = x.magnitude() % full_turn;
  return (is_smaller(kPi, angle) ? angle - full_turn : angle).negated_if(x.negative);
}

Decimal cosine_of_reduced(const Decimal& angle) { return clamped_to_unit(HalfSeries::even(angle).circular()); }
Decimal sine_of_reduced(const Decimal& angle) { return clamped_to_unit(HalfSeries::odd(angle).circular()); }

bool is_beyond_series(const Decimal& x) { return is_smaller(kSeriesLimit, x); }

/** e^|x| / 2, which stays in range a little longer than e^|x| does. */
Decimal half_exponential(const Decimal& x) {
  const Decimal whole = exponential(x.magnitude());
  return whole.is_infinite() ? exponential(x.magnitude() - kOne) * (kE / kTwo) : whole / kTwo;
}

Decimal hyperbolic_cosine(const Decimal& x) {
  return is_beyond_series(x) ? half_exponential(x) : HalfSeries::even(x).hyperbolic();
}

Decimal hyperbolic_sine(const Decimal& x) {
  return is_beyond_series(x) ? half_exponential(x).negated_if(x.negative) : HalfSeries::odd(x).hyperbolic();
}

Decimal hyperbolic_tangent(const Decimal& x) {
  return clamped_to_unit(is_beyond_series(x) ? x : hyperbolic_sine(x) / hyperbolic_cosine(x));
}

Decimal evaluate(u64 function, const Decimal& x) {
  switch (function) {
    case LNX_COS: return cosine_of_reduced(reduced_angle(x));
    case LNX_SIN: return sine_of_reduced(reduced_angle(x));
    case LNX_TAN: return tangent(x);
    case LNX_COSH: return hyperbolic_cosine(x);
    case LNX_SINH: return hyperbolic_sine(x);
    case LNX_TANH: return hyperbolic_tangent(x);
    case LNX_EXP: return exponential(x);
    default: return kDomainError;
  }
}

}  // namespace

Decimal tangent(const Decimal& x) {
  const Decimal angle = reduced_angle(x);
  return sine_of_reduced(angle) / cosine_of_reduced(angle);
}

Decimal exponential(const Decimal& x) {
  if (x.exponent >= kExponentialLimitExponent) return x.negative ? kZero : kInfinity;
  const Decimal fraction = x - truncated(x, 0);
  const auto whole = static_cast<i32>(integer_magnitude(x));
  return (hyperbolic_cosine(fraction) + hyperbolic_sine(fraction)) * integer_power(kE, x.negative ? -whole : whole);
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxqtra(const u8* n, u64 nlen, u8* out, u64* outlen, u64 function) {
  Result{out, outlen}.store(evaluate(function, value_of(n, nlen)));
}
