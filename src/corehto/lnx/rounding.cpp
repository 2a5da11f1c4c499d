// Rounding and truncation, to decimal places or to significant digits.
#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

enum class Rounding { TowardZero, HalfAwayFromZero };

/** Keeps the leading `decimals` decimal digits of a value, counting the tens of its first digit even if 0. */
[[gnu::always_inline]] inline Decimal cut(const Decimal& value, i64 decimals, Rounding rounding) {
  if (value.is_zero_or_infinite() || decimals >= 2 * i64{kMaxDigits}) return value;
  if (decimals < 0) return kZero;

  // Position 0 is left free for a carry.
  Digits digits = value.digits.shifted_right(1);
  const auto position = static_cast<u32>(1 + decimals / 2);
  const u32 unit = decimals % 2 == 0 ? kBase : 10;  // of the last decimal kept, in units of the digit at `position`
  if (rounding == Rounding::HalfAwayFromZero) digits = digits + Digits::single(unit / 2, position);

  const u32 tens_kept = unit == kBase ? 0 : digits[position] / 10 * 10;
  return rounded_to_fit(digits.truncated(position) + Digits::single(tens_kept, position), value.exponent + 1,
                        value.negative);
}

i64 decimals_before_point(const Decimal& value) { return 2 * (i64{value.exponent} + 1); }

// The entry points inline these, so that a value read from its bytes stays in registers: a copy through memory would
// stall the load of its digits.
[[gnu::always_inline]] inline Decimal to_places(const Decimal& value, i64 places, Rounding rounding) {
  return cut(value, decimals_before_point(value) + places, rounding);
}

[[gnu::always_inline]] inline Decimal to_significant(const Decimal& value, i64 decimals) {
  return cut(value, value.leading_decimal_zeros() + decimals, Rounding::HalfAwayFromZero);
}

[[gnu::always_inline]] inline Decimal floor_or_ceiling(const Decimal& value, bool ceiling) {
  const Decimal whole = to_places(value, 0, Rounding::TowardZero);
  const bool away_from_zero = ceiling != value.negative && value.has_fraction();
  return away_from_zero ? whole + kOne.negated_if(value.negative) : whole;
}

}  // namespace

Decimal rounded(const Decimal& value, i64 places) { return to_places(value, places, Rounding::HalfAwayFromZero); }

Decimal truncated(const Decimal& value, i64 places) { return to_places(value, places, Rounding::TowardZero); }

Decimal rounded_to_significant(const Decimal& value, i64 decimals) { return to_significant(value, decimals); }

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxrou(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places) {
  Result{out, outlen}.store(to_places(value_of(n, nlen), places, Rounding::HalfAwayFromZero));
}

extern "C" void lnxtru(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places) {
  Result{out, outlen}.store(to_places(value_of(n, nlen), places, Rounding::TowardZero));
}

extern "C" void lnxsca(const u8* n, u64 nlen, u8* out, u64* outlen, i32 limit, i32 scale, u32* overflow) {
  const Decimal value = value_of(n, nlen);
  const Decimal scaled = to_places(value, scale, Rounding::HalfAwayFromZero);
  Result{out, outlen}.store(scaled);
  *overflow = !value.is_zero() && scaled.integer_decimals() > limit ? 1 : 0;
}

extern "C" void lnxflo(const u8* n, u64 nlen, u8* out, u64* outlen, i32 ceiling) {
  Result{out, outlen}.store(floor_or_ceiling(value_of(n, nlen), ceiling != LNX_FLOOR));
}

extern "C" void lnxfpr_int(const u8* n, u64 nlen, u8* out, u64* outlen, i32 digits) {
  Result{out, outlen}.store(to_significant(value_of(n, nlen), digits));
}

extern "C" void lnxfpr(const u8* n, u64 nlen, u8* out, u64* outlen, i32 digits) {
  lnxfpr_int(n, nlen, out, outlen, digits);
}
