// Addition, subtraction and the running sums: the portable kernels.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

/** From this difference of exponents on, the smaller operand cannot change the rounded sum. */
constexpr u32 kNegligibleGap = kMaxDigits + 2;

/** The two rows, exchanged when `wanted`, without a branch. */
std::pair<Digits, Digits> swapped_if(const Digits& a, const Digits& b, bool wanted) {
  const u64 mask = -u64{wanted};
  const Digits change{(a.high ^ b.high) & mask, (a.middle ^ b.middle) & mask, (a.low ^ b.low) & mask};
  const auto changed = [&](const Digits& row) {
    return Digits{row.high ^ change.high, row.middle ^ change.middle, row.low ^ change.low};
  };
  return {changed(a), changed(b)};
}

/** a + b, with b taken to have the given sign. */
[[gnu::always_inline]] inline Decimal signed_sum(const Decimal& a, const Decimal& b, bool b_negative) {
  if (a.is_infinite()) [[unlikely]] {
    return a;
  }
  const bool subtract = a.negative != b_negative;
  const bool b_leads = is_smaller(a, b);
  const bool negative = a.negative != (subtract & b_leads);
  const auto [larger, smaller] = swapped_if(a.digits, b.digits, b_leads);
  const i32 exponent = std::max(a.exponent, b.exponent);
  const auto gap = static_cast<u32>(std::abs(a.exponent - b.exponent));
  if (gap >= kNegligibleGap || b.is_infinite()) [[unlikely]] {
    return {larger, exponent, negative};
  }

  // Position 0 is left free for a carry. Digits that fall off the end cannot round a sum, but a difference must
  // still borrow for them.
  const bool drops_digits = 1 + gap + smaller.count() > Digits::kPositions;
  const Digits term = smaller.shifted_right(1 + gap).complemented_if(subtract);
  const Digits sum = add_digits(larger.shifted_right(1), term, u64{subtract} & u64{!drops_digits});
  return rounded_to_fit(sum, exponent + 1, negative);
}

[[gnu::always_inline]] inline Decimal difference(const Decimal& a, const Decimal& b) {
  // Only positive infinities cancel: negative infinity less itself stays negative infinity.
  if (a.is_infinite() && a == kInfinity && b == kInfinity) return kZero;
  return signed_sum(a, b, !b.negative);
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return signed_sum(a, b, b.negative); }
void operator+=(Decimal& a, const Decimal& b) { a = signed_sum(a, b, b.negative); }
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
