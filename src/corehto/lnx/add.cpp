// Addition, subtraction and the running sums: the portable kernels.
#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

/** From this difference of exponents on, the smaller operand cannot change the rounded sum. */
constexpr u32 kNegligibleGap = kMaxDigits + 2;

/** a + b, with b taken to have the given sign. */
[[gnu::always_inline]] inline Decimal signed_sum(const Decimal& a, const Decimal& b, bool b_negative) {
  if (a.is_infinite()) [[unlikely]] {
    return a;
  }
  const bool subtract = a.negative != b_negative;
  const bool b_leads = is_smaller(a, b);
  const bool negative = a.negative != (subtract && b_leads);
  const std::array operands{&a, &b};
  const Decimal& larger = *operands[b_leads ? 1 : 0];
  const Decimal& smaller = *operands[b_leads ? 0 : 1];

  const auto gap = static_cast<u32>(larger.exponent - smaller.exponent);
  if (gap >= kNegligibleGap || larger.is_infinite()) [[unlikely]] {
    return {larger.digits, larger.exponent, negative};
  }

  // Position 0 is left free for a carry. Digits that fall off the end cannot round a sum, but a difference must
  // still borrow for them.
  const bool drops_digits = 1 + gap + smaller.digits.count() > Digits::kPositions;
  const Digits term = smaller.digits.shifted_right(1 + gap).complemented_if(subtract);
  const Digits sum = add_digits(larger.digits.shifted_right(1), term, u64{subtract} & u64{!drops_digits});
  return rounded_to_fit(sum, larger.exponent + 1, negative);
}

[[gnu::always_inline]] inline Decimal difference(const Decimal& a, const Decimal& b) {
  // Only positive infinities cancel: negative infinity less itself stays negative infinity.
  if (a.is_infinite() && a == kInfinity && b == kInfinity) return kZero;
  return signed_sum(a, b, !b.negative);
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return signed_sum(a, b, b.negative); }
Decimal operator-(const Decimal& a, const Decimal& b) { return difference(a, b); }

[[gnu::flatten]] void lnxadd_int(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(a, alen) + value_of(b, blen));
}

[[gnu::flatten]] void lnxsub_int(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(a, alen) - value_of(b, blen));
}

void lnxsum_int(u8* acc, u64* acclen, const u8* b, u64 blen) { accumulate<lnxadd_int>(acc, acclen, b, blen); }

i32 lnxvsum_int(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  return accumulate_within<lnxadd_int>(acc, acclen, cap, b, blen, out, outlen);
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxaddgen(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxadd_int(a, alen, b, blen, out, outlen);
}

extern "C" void lnxsubgen(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxsub_int(a, alen, b, blen, out, outlen);
}

extern "C" void lnxsumgen(u8* acc, u64* acclen, const u8* b, u64 blen) { lnxsum_int(acc, acclen, b, blen); }

extern "C" i32 lnxvsumgen(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  return lnxvsum_int(acc, acclen, cap, b, blen, out, outlen);
}
