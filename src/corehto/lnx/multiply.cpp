// Multiplication: the portable kernel, and scaling by a power of ten.
#include <algorithm>

#include "src/corehto/lnx/limbs.h"
#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

/** 10^places as a factor. Its exponent may lie outside the range, by just enough to push any product out of it. */
Decimal power_of_ten(i32 places) {
  constexpr i32 kReach = kMaxExponent - kMinExponent + 2;
  return {places % 2 == 0 ? kOne.digits : kTen.digits, std::clamp(places >> 1, -kReach, kReach), false};
}

}  // namespace

Decimal operator*(const Decimal& a, const Decimal& b) {
  const bool negative = a.negative != b.negative;
  if (a.is_zero_or_infinite() || b.is_zero_or_infinite()) [[unlikely]] {
    return a.is_zero() || b.is_zero() ? kZero : Decimal::infinity(negative);
  }
  const i32 exponent = a.exponent + b.exponent + 1;
  if (a.digits.fits_one_word() && b.digits.fits_one_word()) {
    return rounded_to_fit(to_digits(limb_product<2>(to_limbs(a.digits), to_limbs(b.digits))), exponent, negative);
  }
  return rounded_to_fit(to_digits(limb_product<5>(to_limbs(a.digits), to_limbs(b.digits))), exponent, negative);
}

[[gnu::flatten]] void operator*=(Decimal& a, const Decimal& b) { a = a * b; }

[[gnu::flatten]] void lnxmul_int(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(a, alen) * value_of(b, blen));
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxmulgen(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxmul_int(a, alen, b, blen, out, outlen);
}

extern "C" void lnxshift(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places) {
  Result{out, outlen}.store(value_of(n, nlen) * power_of_ten(places));
}
