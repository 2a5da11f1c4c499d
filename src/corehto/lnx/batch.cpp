// The batch forms of the arithmetic and the native conversions.
#include "src/corehto/lnx/batch.h"

#include "lbiv.h"
#include "src/corehto/lnx/workers.h"
#include "src/support/heap.h"

namespace vornik::number {
namespace {

using UnaryOperation = void(const u8* n, u64 nlen, u8* out, u64* outlen);

/** A column of NUMBER arguments. */
struct Column {
  // Both arrays are indexed by the row number of the batch, so a NULL row keeps its place in them
  // although its entries are not read.
  const u8* const* items;
  const u16* lengths;
};

i32 unary_batch(UnaryOperation* operation, Column n, Rows rows, PackedOutput output) {
  // The null outlen makes the operation write a length-prefixed NUMBER, from which pack_rows()
  // learns how many bytes to pack. With no failure rule, a lack of room clears the pointer and
  // length of each row.
  return pack_rows(rows, output, [&](u32 row, u8* out) { operation(n.items[row], n.lengths[row], out, nullptr); });
}

i32 binary_batch(lnxbinarykernel* operation, Column a, Column b, Rows rows, PackedOutput output, FailureRule failures) {
  // A null failures cell is refused along with the null arrays, because pack_rows() takes a rule
  // without a cell to mean that rows cannot fail. Nothing has been written at this point.
  if (!all_given(a.items, a.lengths, b.items, b.lengths, output.pointers, output.lengths, output.buffer) ||
      !failures.applies()) {
    return LNX_FAILED;
  }
  return pack_rows(rows, output, failures, [&](u32 row, Number& result) {
    operation(a.items[row], a.lengths[row], b.items[row], b.lengths[row], result.buffer(), nullptr);
    // An infinite result fails the row, even if an operand was infinite already. The result is
    // packed all the same; with LNX_BATCH_GO_ON the cell counts such rows, otherwise the batch
    // stops and the cell holds the row's number.
    return !result.operand().is_infinite();
  });
}

/** A running total. Its 16-bit length cell, null for a length-prefixed total, is written only at the end. */
class RunningTotal {
 public:
  RunningTotal(u8* buffer, u16* cell, u64 length) : buffer_(buffer), cell_(cell), length_(length) {}

  u8* buffer() const { return buffer_; }
  // The null pointer tells the kernels that the buffer carries its own length prefix. Otherwise
  // they work on the 64-bit copy, since they take a u64* while the caller's cell has 16 bits.
  u64* length() { return cell_ != nullptr ? &length_ : nullptr; }
  Operand current() { return Result{buffer_, length()}.current(); }
  void add(const u8* term, u64 term_length) { lnxsum_int(buffer_, length(), term, term_length); }

  void publish_length() const {
    if (cell_ != nullptr) *cell_ = static_cast<u16>(length_);
  }

 private:
  u8* buffer_;
  u16* cell_;
  u64 length_;
};

// The 0 for a length-prefixed total is only a filler: length() hands out null in that case, so it
// is never read.
RunningTotal resume_total(u8* acc, u16* acclen) { return {acc, acclen, acclen != nullptr ? *acclen : u64{0}}; }

}  // namespace

bool PackedOutput::has_room_for(Rows rows) const {
  // The cheap test comes first: with room for every row, NULLs need not be counted. The product is
  // taken in 64 bits, so a large count cannot wrap it.
  if (size >= u64{kBufferSize} * rows.count) return true;
  // Without a bit vector no row is NULL, so no smaller size could be enough.
  if (rows.nulls == nullptr) return false;

  const u64 context_size = lbivctx_getsize();
  const HeapBlock<u8> context{context_size};
  // If the context for the count cannot be allocated, the answer is also no, and pack_rows()
  // reports LNX_NO_ROOM.
  if (!context) return false;
  const u32 null_rows = lbiv_popcount(lbivctx_init(context.data(), context_size), rows.nulls, 0, rows.count, 0);
  // For 10 rows with 3 NULLs the buffer must offer 7 times kBufferSize. This is an upper bound, as
  // pack_rows() advances only by the bytes each result really has.
  return size >= u64{kBufferSize} * (rows.count - null_rows);
}

}  // namespace vornik::number

using namespace vornik;
using namespace vornik::number;

extern "C" {

i32 lnxaddarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures) {
  return binary_batch(lnxadd_int, {a, alens}, {b, blens}, {count, nulls}, {outptrs, outlens, outbuf, outsize},
                      {failures, flags});
}

i32 lnxsubarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures) {
  return binary_batch(lnxsub_int, {a, alens}, {b, blens}, {count, nulls}, {outptrs, outlens, outbuf, outsize},
                      {failures, flags});
}

i32 lnxmularr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures) {
  return binary_batch(lnxmul_int, {a, alens}, {b, blens}, {count, nulls}, {outptrs, outlens, outbuf, outsize},
                      {failures, flags});
}

i32 lnxdivarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures) {
  return binary_batch(lnxdiv_int, {a, alens}, {b, blens}, {count, nulls}, {outptrs, outlens, outbuf, outsize},
                      {failures, flags});
}

i32 lnxabsarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize) {
  return unary_batch(lnxabs, {n, nlens}, {count, nulls}, {outptrs, outlens, outbuf, outsize});
}

i32 lnxnegarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize) {
  return unary_batch(lnxneg, {n, nlens}, {count, nulls}, {outptrs, outlens, outbuf, outsize});
}

i32 lnxcopyarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
               u64 outsize) {
  return unary_batch(lnxcopy, {n, nlens}, {count, nulls}, {outptrs, outlens, outbuf, outsize});
}

i32 lnxsqrarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize) {
  return unary_batch(lnxsqr_int, {n, nlens}, {count, nulls}, {outptrs, outlens, outbuf, outsize});
}

i32 lnxfprarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize, u32 digits) {
  // One digits value serves the whole batch, unlike the ceilings of lnxfloarr(), which may differ
  // by row.
  return pack_rows({count, nulls}, {outptrs, outlens, outbuf, outsize},
                   [&](u32 row, u8* out) { lnxfpr_int(n[row], nlens[row], out, nullptr, static_cast<i32>(digits)); });
}

i32 lnxfloarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize, const u32* ceilings, i32 flags) {
  // With LNX_BATCH_ONE_DIRECTION set only ceilings[0] is read; without it there must be an entry
  // for each row that is not NULL.
  const PerRow ceiling{ceilings, static_cast<u32>(flags), LNX_BATCH_ONE_DIRECTION};
  return pack_rows({count, nulls}, {outptrs, outlens, outbuf, outsize},
                   [&](u32 row, u8* out) { lnxflo(n[row], nlens[row], out, nullptr, static_cast<i32>(ceiling[row])); });
}

i32 lnxrenarr(const void* const* values, const u16* sizes, u32 flags, u32 count, const u8* nulls, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize) {
  const PerRow size{sizes, flags, LNX_BATCH_ONE_SIZE};
  return pack_rows({count, nulls}, {outptrs, outlens, outbuf, outsize},
                   [&](u32 row, u8* out) { lnxren_int(values[row], size[row], out, nullptr); });
}

i32 lnxminarr(const void* const* values, const u16* sizes, const i8* types, u32 count, const u8* nulls, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, u32 flags, u32* failures, i32* statuses, u32 statcount) {
  // statuses is indexed by row, so its size must equal count exactly. A mismatch or a null array
  // returns before anything is written; nulls may be null, which means that no row is NULL.
  if (!all_given(values, sizes, types, outptrs, outlens, outbuf, failures, statuses) || statcount != count) {
    return LNX_FAILED;
  }
  const PerRow size{sizes, flags, LNX_BATCH_ONE_SIZE};
  const PerRow type{types, flags, LNX_BATCH_ONE_TYPE};
  return pack_rows(
      {count, nulls}, {outptrs, outlens, outbuf, outsize}, {failures, flags}, [&](u32 row, Number& result) {
        // The status is stored for a failed row too, before the failure rule decides whether to
        // stop. NULL rows, and rows after a stop, keep whatever their status held.
        statuses[row] = lnxmin_int(values[row], size[row], static_cast<u32>(type[row]), result.buffer(), nullptr);
        return statuses[row] == LNX_OK;
      });
}

i32 lnxsniarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, void* out, const u16* sizes,
              const i8* types, u32 flags, u32* failures, i32* statuses, u32 statcount) {
  if (!all_given(n, nlens, out, sizes, types, failures, statuses) || statcount != count) return LNX_FAILED;
  const PerRow size{sizes, flags, LNX_BATCH_ONE_SIZE};
  const PerRow type{types, flags, LNX_BATCH_ONE_TYPE};
  // Values are written back to back, with no gap for a NULL row: for sizes 4, 4 and 8 with the
  // second row NULL, the third row's value starts at byte 4.
  auto* next = static_cast<u8*>(out);
  *failures = 0;
  // walk_rows() does not reset the failures cell as pack_rows() does, hence the assignment before
  // it; with LNX_BATCH_GO_ON the cell is counted up from there.
  return walk_rows({count, nulls}, {failures, flags}, [&](u32 row) {
    // Widening a type with its sign is what turns its top bit into LNX_WRAP.
    statuses[row] = lnxsni_int(n[row], nlens[row], next, size[row], static_cast<u32>(type[row]));
    // A failed row keeps its slot, so the position of later values depends on sizes and NULLs but
    // not on failures.
    next += size[row];
    return statuses[row] == LNX_OK;
  });
}

void lnxnurarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, const u32* sizes, void* const* outs) {
  // Each row has its own destination, so a NULL row simply leaves its outs entry untouched. No
  // status is reported for a row.
  Rows{count, nulls}.for_each([&](u32 row) { lnxnur_int(n[row], nlens[row], outs[row], sizes[row]); });
}

void lnxchkarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u32* results, u32 flags,
               u32* failures) {
  walk_rows({count, nulls}, {failures, flags}, [&](u32 row) {
    results[row] = static_cast<u32>(lnxchk(n[row], nlens[row]));
    // A 0 from lnxchk() counts as a failed row. If failures is null nothing is recorded, but flags
    // still decide whether the walk stops there.
    return results[row] != 0;
  });
}

void lnxcmparr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, const u8* nulls,
               u16* results) {
  const auto compare = [&](u32 row) {
    const i32 order = lnxcmp(a[row], alens[row], b[row], blens[row]);
    // lnxcmp() is used only for its sign, which is folded into one of three codes.
    results[row] = order == 0 ? LNX_ROW_EQUAL : order > 0 ? LNX_ROW_GREATER : LNX_ROW_LESS;
    return true;
  };
  // compare returns true for every row, so the walk reaches the end and each row gets a result,
  // the NULL ones through the skip function.
  walk_rows({count, nulls}, {}, compare, [&](u32 row) { results[row] = LNX_ROW_NULL; });
}

i32 lnxsumarr(u8* acc, u16* acclen, const u8* const* b, const u16* blens, u32 count, const u8* nulls) {
  // An empty batch is refused, whereas one whose rows are all NULL returns LNX_OK with the total
  // unchanged.
  if (!all_given(acc, b) || count == 0) return LNX_FAILED;
  const Rows rows{count, nulls};
  RunningTotal total = resume_total(acc, acclen);
  for (u32 row = 0; row < count; ++row) {
    if (rows.is_null(row)) continue;
    total.add(b[row], blens[row]);
    const Operand term{b[row], blens[row]};
    // An infinite total absorbs any finite term, so the remaining rows need not be read. A term
    // that is itself this infinity does not end the loop: for the terms infinity and 5, the return
    // comes at the 5.
    if (total.current().is_positive_infinity() && !term.is_positive_infinity()) return LNX_POSITIVE_INFINITY;
    if (total.current().is_negative_infinity() && !term.is_negative_infinity()) return LNX_NEGATIVE_INFINITY;
  }
  total.publish_length();
  return LNX_OK;
}

i32 lnxvsumarr(u8* acc, u16* acclen, u64 cap, const u8* const* b, const u16* blens, u32 count, const u8* nulls, u8* out,
               u16* outlen) {
  RunningTotal bounded = resume_total(acc, acclen);
  RunningTotal spilled{out, outlen, 0};
  // Stays 1 while the total lives in acc. Once lnxvsum_int() returns 0 the total is in out, and
  // later terms are added there only. At the end just the length cell of the buffer that holds the
  // total is written.
  i32 fits = 1;
  Rows{count, nulls}.for_each([&](u32 row) {
    if (fits == 0) return spilled.add(b[row], blens[row]);
    fits = lnxvsum_int(acc, bounded.length(), static_cast<u16>(cap), b[row], blens[row], out, spilled.length());
  });
  (fits != 0 ? bounded : spilled).publish_length();
  return fits;
}

}  // extern "C"
