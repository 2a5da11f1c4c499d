// Arc sine, arc cosine and arc tangent, all from Newton's iteration on the tangent.
#include <optional>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

constexpr int kMaxCorrections = 15;
/** A correction more than this many digits below the angle ends the iteration, and is not applied. */
constexpr i32 kConvergedDigits = 15;
/** Below 100^-9, a value is its own arc sine. */
constexpr i32 kLinearExponent = -9;

Decimal right_angle() { return kPi / kTwo; }

/** The arc tangent of t, from 0 to 1. */
Decimal solve_tangent(const Decimal& t) {
  Decimal angle = t;
  for (int i = 0; i < kMaxCorrections; ++i) {
    const Decimal reached = tangent(angle);
    const Decimal correction = (t - reached) / (kOne + reached * reached);
    if (correction.is_zero() || correction.exponent + kConvergedDigits < angle.exponent) break;
    angle = angle + correction;
  }
  return angle;
}

Decimal arc_tangent(const Decimal& x) {
  const Decimal t = x.magnitude();
  const Decimal angle = is_smaller(kOne, t) ? right_angle() - solve_tangent(kOne / t) : solve_tangent(t);
  return angle.negated_if(x.negative);
}

/** The arc cosine of |x|, by the tangent of its half. */
Decimal arc_cosine_of_magnitude(const Decimal& x) {
  const Decimal a = x.magnitude();
  return kTwo * arc_tangent(square_root((kOne - a) / (kOne + a)));
}

Decimal arc_sine(const Decimal& x) {
  if (x.exponent < kLinearExponent) return x;
  return (right_angle() - arc_cosine_of_magnitude(x)).negated_if(x.negative);
}

Decimal arc_cosine(const Decimal& x) {
  if (x.exponent < kLinearExponent) return right_angle() - x;
  const Decimal angle = arc_cosine_of_magnitude(x);
  return x.negative ? kPi - angle : angle;
}

std::optional<Decimal> evaluate(u32 function, const Decimal& x) {
  if (function == LNX_ATAN) return arc_tangent(x);
  if (function > LNX_ATAN || is_smaller(kOne, x)) return std::nullopt;
  return function == LNX_ASIN ? arc_sine(x) : arc_cosine(x);
}

std::optional<Decimal> angle_of_point(const Decimal& y, const Decimal& x) {
  if (y.is_zero() && x.is_zero()) return std::nullopt;
  const Decimal angle = arc_tangent(y / x);
  return x.negative ? angle + kPi.negated_if(y.negative) : angle;
}

i32 deliver(const std::optional<Decimal>& angle, Result result) {
  if (!angle) return LNX_FAILED;
  result.store(*angle);
  return LNX_OK;
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" i32 lnxqtri(const u8* n, u64 nlen, u8* out, u64* outlen, u32 function) {
  return deliver(evaluate(function, value_of(n, nlen)), {out, outlen});
}

extern "C" i32 lnxatn2(const u8* y, u64 ylen, const u8* x, u64 xlen, u8* out, u64* outlen) {
  return deliver(angle_of_point(value_of(y, ylen), value_of(x, xlen)), {out, outlen});
}
