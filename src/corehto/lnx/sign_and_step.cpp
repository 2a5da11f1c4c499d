// Copying a NUMBER, changing its sign, and counting up or down by one.
#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/** Counters run from 1 to below 10^38. */
constexpr i32 kMaxCounterExponent = 18;

void step_counter(Result counter, const Decimal& step, const Decimal& restart) {
  const Decimal value = counter.current().value();
  const bool in_range = !value.negative && value.exponent >= 0 && value.exponent <= kMaxCounterExponent;
  counter.store_exactly(in_range ? value + step : restart);
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxcopy(const u8* n, u64 nlen, u8* out, u64* outlen) { Result{out, outlen}.copy(Operand{n, nlen}); }

extern "C" void lnxabs(const u8* n, u64 nlen, u8* out, u64* outlen) {
  Result{out, outlen}.store_exactly(value_of(n, nlen).magnitude());
}

extern "C" void lnxneg(const u8* n, u64 nlen, u8* out, u64* outlen) {
  Result{out, outlen}.store_exactly(-value_of(n, nlen));
}

extern "C" void lnxinc(u8* n, u64* nlen) { step_counter({n, nlen}, kOne, kOne); }

extern "C" void lnxdec(u8* n, u64* nlen) { step_counter({n, nlen}, -kOne, kZero); }
