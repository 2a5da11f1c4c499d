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

/**
 * Rounds a sound, finite NUMBER that is not zero half away from zero to `places`, without the general cut, for the
 * common cases: the cut lies at or past the last digit, or it lies after the first digit and no carry leaves the last
 * digit kept. Then the exponent stays and the digits kept are those of the NUMBER up to a new last one. Returns
 * false in every other case.
 */
[[gnu::always_inline]] inline bool rounded_directly(const Operand& number, const Decimal& value, i32 places,
                                                    Decimal& rounded) {
  const i64 decimals = decimals_before_point(value) + places;
  const u32 count = number.digit_count();
  if (decimals >= 2 * i64{count}) {
    rounded = value;
    return true;
  }
  if (decimals < 2) return false;

  auto kept = static_cast<u32>(decimals / 2);
  u32 old = 0;
  u32 last = 0;
  if (decimals % 2 == 0) {
    old = number.digit(kept - 1);
    last = old + u32{number.digit(kept) >= kBase / 2};
  } else {
    old = number.digit(kept++);
    last = old / 10 * 10 + (old % 10 >= 5 ? 10 : 0);
  }
  if (last == kBase) return false;

  // The last digit kept changes within its byte, so no other byte does.
  rounded = value;
  rounded.digits = value.digits.truncated(kept);
  const u32 at = kept - 1;
  const u64 change = static_cast<u64>(i64{last} - i64{old}) << (56 - 8 * (at % Digits::kPerWord));
  if (at < Digits::kPerWord) {
    rounded.digits.high += change;
  } else if (at < 2 * Digits::kPerWord) {
    rounded.digits.middle += change;
  } else {
    rounded.digits.low += change;
  }
  return true;
}

}  // namespace

Decimal rounded(const Decimal& value, i64 places) { return to_places(value, places, Rounding::HalfAwayFromZero); }

Decimal truncated(const Decimal& value, i64 places) { return to_places(value, places, Rounding::TowardZero); }

Decimal rounded_to_significant(const Decimal& value, i64 decimals) { return to_significant(value, decimals); }

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxrou(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places) {
  const Operand number{n, nlen};
  const Decimal value = number.value();
  Decimal rounded{};
  if (value.is_zero_or_infinite() || !rounded_directly(number, value, places, rounded)) {
    rounded = to_places(value, places, Rounding::HalfAwayFromZero);
  }
  Result{out, outlen}.store(rounded);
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
