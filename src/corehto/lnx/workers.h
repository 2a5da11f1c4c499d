// The portable workers behind the entry points, which the batch forms call directly. They are not exported.
#pragma once

#include "lnx.h"
#include "src/corehto/lnx/operand.h"

namespace vornik::number {

lnxbinarykernel lnxadd_int, lnxsub_int, lnxmul_int;
lnxsumkernel lnxsum_int;
lnxvsumkernel lnxvsum_int;

void lnxsqr_int(const u8* n, u64 nlen, u8* out, u64* outlen);
void lnxren_int(const void* value, u64 size, u8* out, u64* outlen);
i32 lnxsni_int(const u8* n, u64 nlen, void* out, u64 size, u32 flags);

/** lnxsum() over a kernel of addition. */
template <lnxbinarykernel* add>
void accumulate(u8* acc, u64* acclen, const u8* b, u64 blen) {
  const Operand total = Result{acc, acclen}.current();
  add(total.data(), total.size(), b, blen, acc, acclen);
}

/** lnxvsum() over a kernel of addition. */
template <lnxbinarykernel* add>
i32 accumulate_within(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  const Result accumulator{acc, acclen};
  const Operand before = accumulator.current();
  Number total;
  add(before.data(), before.size(), b, blen, total.buffer(), nullptr);
  const bool fits = total.size() <= std::max<u64>(cap, before.size());
  (fits ? accumulator : Result{out, outlen}).copy(total.operand());
  return fits ? 1 : 0;
}

}  // namespace vornik::number
