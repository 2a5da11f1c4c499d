// The batch forms of the conversions and the arithmetic.
#include "src/corehto/ldx/batch.h"

using namespace vornik::date;

extern "C" i32 ldxadmarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count, const i32* months,
                         u32 flags, u32* done) {
  return for_each_element(count, done, [&](u32 i) { ldxadm(ctx, out[i], in[i], operand_of(months, i, flags)); });
}

extern "C" i32 ldxadsarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count,
                         const ldxjday* const* distances, u32 flags, u32* done) {
  return for_each_element(count, done, [&](u32 i) { ldxads(ctx, out[i], in[i], operand_of(distances, i, flags)); });
}

extern "C" i32 ldxnxdarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count, const i8* weekdays,
                         u32 flags, u32* done) {
  return for_each_element(count, done, [&](u32 i) { ldxnxd(ctx, out[i], in[i], operand_of(weekdays, i, flags)); });
}

extern "C" i32 ldxlddarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count) {
  return for_each_element(count, nullptr, [&](u32 i) { ldxldd(ctx, out[i], in[i]); });
}

extern "C" i32 ldxsbmarr(ldxctx* ctx, u8* const* numbers, u64* lengths, u32 count, const ldxdate* const* later,
                         const ldxdate* const* earlier, u32 flags) {
  return for_each_element(
      count, nullptr, [&](u32 i) { lengths[i] = ldxsbm(ctx, numbers[i], later[i], operand_of(earlier, i, flags)); });
}

extern "C" i32 ldxdfdarr(ldxctx* ctx, const ldxjday* const* in, u32 count, ldxdate* const* out, u32* done) {
  return for_each_element(count, done, [&](u32 i) { ldxdfd(ctx, in[i], out[i]); });
}

extern "C" i32 ldxdtdarr(ldxctx* ctx, const ldxdate* const* in, u32 count, ldxjday* const* out) {
  return for_each_element(count, nullptr, [&](u32 i) { ldxdtd(ctx, in[i], out[i]); });
}

extern "C" i32 ldxetiarr(ldxctx* ctx, const ldxextdate* const* in, u32 count, ldxdate* const* out) {
  return for_each_element(count, nullptr, [&](u32 i) { ldxeti(ctx, in[i], out[i]); });
}

extern "C" i32 ldxitearr(ldxctx* ctx, const ldxdate* const* in, u32 count, ldxextdate* const* out) {
  return for_each_element(count, nullptr, [&](u32 i) { ldxite(ctx, in[i], out[i]); });
}

extern "C" i32 ldxdyfarr(ldxctx* ctx, const ldxjday* const* in, u8* const* numbers, u64* lengths, u32 count) {
  return for_each_element(count, nullptr, [&](u32 i) { lengths[i] = ldxdyf(ctx, in[i], numbers[i]); });
}

extern "C" i32 ldxftdarr(ldxctx* ctx, const u8* const* numbers, const u64* lengths, u32 count, ldxjday* const* out) {
  return for_each_element(count, nullptr,
                          [&](u32 i) { ldxftd(ctx, numbers[i], static_cast<i64>(lengths[i]), out[i]); });
}

extern "C" i32 ldxgpcarr(ldxctx* ctx, const u8* const* texts, const u64* lengths, u32 count, u32* units, u32* done) {
  return for_each_element(count, done, [&](u32 i) { units[i] = ldxgpc(ctx, texts[i], lengths[i]); });
}

extern "C" i32 ldxchkarr(ldxctx* ctx, const void* const* values, const u32* kinds, u32 count, u32* faults,
                         u64 faults_size, u32 flags, u32* invalid) {
  *invalid = 0;
  if (faults_size < count * sizeof *faults) return LDX_ERROR_NO_ROOM;
  for (u32 i = 0; i < count; ++i) {
    faults[i] = ldxchk(ctx, values[i], operand_of(kinds, i, flags, LDX_BATCH_ONE_KIND));
    if (faults[i] == 0) continue;
    if ((flags & LDX_BATCH_CHECK_ALL) == 0) {
      *invalid = i + 1;
      break;
    }
    ++*invalid;
  }
  return LDX_OK;
}
