// Conversion between NUMBERs and native floating point. Both directions scale by tabulated powers of 100 in the
// native type's own arithmetic, and their last digits depend on the order in which they do.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "src/corehto/lnx/limbs.h"
#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"
#include "src/support/exported_table.h"

namespace vornik::number {
namespace {

/** The factor tables start at this exponent, and a value beyond it either way is summed as if it were there. */
constexpr i32 kMaxFactorExponent = 15;
constexpr size_t kFactorCount = 50;
constexpr size_t kPowerCount = 8;
/** The bytes of a long double that are not padding. */
constexpr size_t kExtendedBytes = 10;

/** A table row. It is worked out in quadruple precision, so that each entry is the nearest of its type. */
template <typename Row>
constexpr Row power_row(i32 exponent) {
  using Real = decltype(Row::power);
  __float128 large = 1;
  for (i32 i = 0; i < std::max(exponent, -exponent); ++i) large *= kBase;
  const auto above_one = static_cast<Real>(large);
  const auto below_one = static_cast<Real>(1 / large);
  return exponent >= 0 ? Row{exponent, above_one, below_one} : Row{exponent, below_one, above_one};
}

template <typename Row>
constexpr auto kPowers = tabulate<kPowerCount>([](u32 i) { return power_row<Row>(1 << i); });
template <typename Row>
constexpr auto kDescendingPowers = tabulate<kPowerCount>([](u32 i) { return kPowers<Row>[kPowerCount - 1 - i]; });
template <typename Row>
constexpr auto kFactors = tabulate<kFactorCount>([](u32 i) {
  return power_row<Row>(kMaxFactorExponent - static_cast<i32>(i));
});

template <typename Real>
using RowOf = std::conditional_t<std::is_same_v<Real, double>, slnxdblpower, slnxldblpower>;

constexpr auto biases_of_groups(u32 bias) {
  return tabulate<kDigitsPerLimb>([sum = 0U, bias](u32) mutable { return sum = sum * kBase + bias; });
}

/** The rows of LnxqParameters. */
enum class Kind { LongDouble, Double, Float };

lnxqprecision precision_of(Kind kind, bool first_digit_below_ten) {
  return LnxqParameters[static_cast<size_t>(kind)][first_digit_below_ten ? 0 : 1];
}

/** Scales a positive value to about 1 to 100, and returns the exponent that this took out of it. */
template <typename Real>
i32 take_exponent(Real& value) {
  const bool large = value >= 1;
  i32 exponent = 0;
  for (const auto& row : kDescendingPowers<RowOf<Real>>) {
    if (large ? value >= row.power : value < row.inverse) {
      exponent += large ? row.exponent : -row.exponent;
      value *= large ? row.inverse : row.power;
    }
  }
  if (large || value >= 1) return exponent;
  value *= kBase;
  return exponent - 1;
}

template <typename Real>
Decimal from_real(Real value, Kind kind) {
  if (value == 0 || std::isnan(value)) return kZero;
  const bool negative = value < 0;
  Real mantissa = std::abs(value);
  const i32 exponent = take_exponent(mantissa);
  if (exponent > kMaxExponent) return Decimal::infinity(negative);
  if (exponent < kMinExponent) return kZero;

  // The digits gather in an integer, which also absorbs a mantissa that scaling left just below 1 or at 100.
  const lnxqprecision precision = precision_of(kind, mantissa < 10);
  u64 coefficient = 0;
  for (u32 i = 0; i < precision.digits; ++i) {
    const auto digit = static_cast<i32>(mantissa);
    coefficient = coefficient * kBase + static_cast<u64>(digit);
    mantissa = (mantissa - static_cast<Real>(digit)) * kBase;
  }
  coefficient = precision.rounds != 0 ? coefficient + (2 * mantissa >= kBase ? 1 : 0) : (coefficient + 5) / 10 * 10;
  return from_coefficient(coefficient, exponent + 1 - static_cast<i32>(precision.digits), negative);
}

/** The digits that the type carries, summed in groups of four; the first digit has the weight 100^exponent. */
template <typename Real>
Real sum_of_digits(const Digits& digits, i32 exponent, lnxqprecision precision) {
  const auto weight = [exponent](u32 position) {
    return kFactors<RowOf<Real>>[static_cast<u32>(kMaxFactorExponent - exponent) + position].power;
  };
  const u32 count = std::min(digits.count(), precision.digits);
  Real sum = 0;
  u32 group = 0;
  for (u32 position = 0; position < count; ++position) {
    group = group * kBase + digits[position];
    if ((count - 1 - position) % kDigitsPerLimb == 0)
      sum += static_cast<Real>(std::exchange(group, 0)) * weight(position);
  }
  if (precision.rounds != 0 && digits[count] >= kBase / 2) sum += weight(count - 1);
  return sum;
}

template <typename Real>
Real to_real(const Decimal& value, Kind kind) {
  if (value.is_zero()) return 0;
  const i32 exponent = std::clamp(value.exponent, -kMaxFactorExponent, kMaxFactorExponent);
  Real sum = sum_of_digits<Real>(value.digits, exponent, precision_of(kind, value.digits.first() < 10));
  if (const i32 scale = std::abs(value.exponent - exponent); scale != 0) {
    for (const auto& row : kDescendingPowers<RowOf<Real>>) {
      if ((scale & row.exponent) != 0) sum *= exponent > 0 ? row.power : row.inverse;
    }
  }
  return value.negative ? -sum : sum;
}

float to_float(const Decimal& value) {
  constexpr Decimal kLargest = Decimal::of({3, 40, 28, 23, 46, 60}, 19);
  constexpr Decimal kSmallest = Decimal::of({1, 17, 54, 94, 35, 10}, -19);
  if (is_smaller(value, kSmallest)) return 0;
  // Dropping digits can take a value at the lower end of the range below it.
  const float magnitude = is_smaller(kLargest, value)
                              ? FLT_MAX
                              : std::max(static_cast<float>(to_real<double>(value.magnitude(), Kind::Float)), FLT_MIN);
  return value.negative ? -magnitude : magnitude;
}

Decimal from_native(const void* value, u64 size) {
  switch (size) {
    case sizeof(float): return from_real<double>(load<float>(value), Kind::Float);
    case sizeof(double): return from_double(load<double>(value));
    case sizeof(long double): return from_real(load<long double>(value), Kind::LongDouble);
    default: return kZero;
  }
}

}  // namespace

Decimal from_double(double value) { return from_real(value, Kind::Double); }
double to_double(const Decimal& value) { return to_real<double>(value, Kind::Double); }

void lnxren_int(const void* value, u64 size, u8* out, u64* outlen) {
  Result{out, outlen}.store(from_native(value, size));
}

}  // namespace vornik::number

using namespace vornik;
using namespace vornik::number;

extern "C" const lnxqprecision LnxqParameters[3][2] = {
    {{10, 0}, {9, 1}},  // long double
    {{8, 1}, {8, 0}},   // double
    {{4, 0}, {3, 1}},   // float
};

VORNIK_DEFINE_TABLE(SlnxDblPowers, kPowers<slnxdblpower>);
VORNIK_DEFINE_TABLE(SlnxLDblPowers, kPowers<slnxldblpower>);
VORNIK_DEFINE_TABLE(SlnxDblFactors, kFactors<slnxdblpower>);
VORNIK_DEFINE_TABLE(SlnxLDblFactors, kFactors<slnxldblpower>);
VORNIK_DEFINE_TABLE(LnxnurPositiveOffsets, biases_of_groups(kPositiveZero));
VORNIK_DEFINE_TABLE(LnxnurNegativeOffsets, biases_of_groups(kNegativeZero));

extern "C" void lnxren(const void* value, u64 size, u8* out, u64* outlen) { lnxren_int(value, size, out, outlen); }

extern "C" void lnxnur_int(const u8* n, u64 nlen, void* out, u64 size) {
  const Decimal value = value_of(n, nlen);
  if (size == sizeof(float)) {
    store<float>(out, to_float(value));
  } else if (size == sizeof(double)) {
    store<double>(out, to_double(value));
  } else if (size == sizeof(long double)) {
    const auto extended = to_real<long double>(value, Kind::LongDouble);
    std::memcpy(out, &extended, kExtendedBytes);
  }
}

extern "C" void lnxnur(const u8* n, u64 nlen, void* out, u64 size) { lnxnur_int(n, nlen, out, size); }
