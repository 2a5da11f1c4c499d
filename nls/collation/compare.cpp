// The front ends of comparison, and the choice among the comparisons behind them.

#include "lxuca.h"
#include "nls/collation/binary.h"
#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/monolingual.h"
#include "nls/collation/multilingual/direct_keys.h"
#include "nls/collation/sort_lookup.h"
#include "nls/collation/uca/direct_compare.h"
#include "nls/collation/unicode_sets.h"

namespace vornik::nls {
namespace {

constexpr u8 kAllLevels = 4;

// Picks the comparison for two non-empty texts. The order of the tests matters: the binary flag
// outranks the collation, and a coded sort is recognised before its kind is asked.
i32 dispatch(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 given_flags, lxcollid id, lxglo* area) {
  // Returns before sort_at, so a binary comparison needs no sort object. The strength of the id is
  // not turned into flags here.
  if ((given_flags & LXS_BINARY) != 0) return compare_binary(a, alen, b, blen, given_flags, id, area);
  // From here on the strength acts as if the caller had set the flag: secondary adds
  // LXS_IGNORE_CASE, primary adds LXS_IGNORE_ACCENTS.
  const u32 flags = given_flags | flag_of_strength(id);
  const lxlingobj* sort = sort_at(sort_index(id), area);
  // A null sort has two meanings. With index 0 there is no sort to load and the comparison is
  // binary, still under the strength's flags; with another index the sort could not be had.
  if (sort == nullptr && sort_index(id) != 0) return LX_COMPARE_ERROR;  // with the loader's status
  if (sort == nullptr) return compare_binary(a, alen, b, blen, flags, id, area);

  if (sort->has(SortFeature::Coded)) {
    // A coded comparer receives two of the flags as booleans and neither the id nor the other
    // flags.
    return comparer_of(*sort)(a, alen, b, blen, (flags & LXS_IGNORE_CASE) != 0, (flags & LXS_NUL_TERMINATED) != 0,
                              area);
  }
  // lxoMonoCmp needs somewhere to report how far it read. The counts are not used here.
  u64 aread = 0;
  u64 bread = 0;
  if (sort->is(SortKind::Multilingual)) return compare_multilingual(a, alen, b, blen, flags, id, area);
  if (sort->is(SortKind::Uca)) return lxoCmpStrUCA(a, alen, b, blen, flags, nullptr, nullptr, id, area);
  if (a->single_byte != 0 || has_unicode_text(a->handle, area)) {
    return lxoMonoCmp(a, alen, b, blen, flags, kAllLevels, &aread, &bread, id, area);
  }
  // Other multibyte text has no monolingual order, and the sort's strength goes with it.
  return compare_binary(a, alen, b, blen, given_flags, id, area);
}

/** Compares with the text of a buffer, whose leading shift bytes are not part of its length. */
i32 compare_with_buffer(lxmcur* a, u64 alen, const u8* b, u64 blen, u32 flags, lxcollid id, lxglo* area) {
  lxmcur second;
  // The buffer is opened with the first text's handle, so both sides are read under the same
  // character set.
  const u64 shift_bytes = lxmcpen(b, blen, &second, a->handle, area);
  return lxpoCmpStr(a, alen, &second, blen - shift_bytes, flags, id, area);
}

/**
 * The comparison of buffers: each kind of table-driven sort has its quick comparison, chosen here once, which falls
 * back to the full one itself. Sorts not loaded yet are loaded by the full path.
 */
[[gnu::always_inline]] inline i32 compare_buffers_under(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags,
                                                        const lxhnd* handle, lxcollid id, lxglo* area) {
  // Settles empty texts before a sort is looked up or a cursor opened.
  if (alen == 0 || blen == 0) return order_with_empty(alen, blen);
  // The sort stays null for index 0, for binary or NUL-terminated comparison, and for a sort not
  // yet loaded. All three then take the full path along with the coded sorts, so the quick
  // comparisons below need not handle those flags.
  const lxlingobj* sort = sort_index(id) != 0 && (flags & (LXS_BINARY | LXS_NUL_TERMINATED)) == 0
                              ? loaded_object<lxlingobj>(sort_index(id), area)
                              : nullptr;
  if (sort == nullptr || sort->has(SortFeature::Coded)) [[unlikely]]
    return compare_in_full(a, alen, b, blen, flags, handle, id, area);
  if (sort->is(SortKind::Multilingual)) return compare_multilingual_buffers(a, alen, b, blen, flags, handle, id, area);
  if (sort->is(SortKind::Uca)) return uca::compare_in_sort({a, alen}, {b, blen}, flags, handle, id, area);
  return compare_buffers(a, alen, b, blen, flags, handle, id, area);
}

// Resolves the external id once and hands the effective one to the comparison. When there is none,
// the comparison is not called and the caller gets LX_COMPARE_ERROR.
template <class Compare>
i32 under_external_id(const lxhnd* handle, u32 external_id, lxglo* area, Compare compare) {
  const lxcollid id = resolve_collation(handle, external_id, area);
  return id == LX_COLLATION_ERROR ? LX_COMPARE_ERROR : compare(id);
}

}  // namespace

// Opens a cursor on each buffer and goes through lxpoCmpStr. It does not come back to the quick
// comparisons, so they can fall back to it without looping.
i32 compare_in_full(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area) {
  lxmcur first;
  const u64 shift_bytes = lxmcpen(a, alen, &first, handle, area);
  return compare_with_buffer(&first, alen - shift_bytes, b, blen, flags, id, area);
}

}  // namespace vornik::nls

using namespace vornik::nls;

// The cursor forms and the full path for buffers meet here, so resetting the status and limiting
// the lengths is done once for them.
extern "C" i32 lxpoCmpStr(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  // A length may exceed what the cursor still holds: 10 asked with 4 left compares 4. The second
  // test for empty texts is needed because this can bring a length down to 0.
  if (alen != 0) alen = std::min(alen, bytes_left(a));
  if (blen != 0) blen = std::min(blen, bytes_left(b));
  if (alen == 0 || blen == 0) return order_with_empty(alen, blen);
  return unless_lacking(dispatch(a, alen, b, blen, flags, id, glo), glo);
}

// The collation comes from the first cursor's handle; that of the second has no say in it.
extern "C" i32 lxoCmpStr(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxglo* glo) {
  return lxpoCmpStr(a, alen, b, blen, flags, collation_of(a->handle), glo);
}

extern "C" i32 lxoCmpStr2(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u32 external_id, lxglo* glo) {
  return under_external_id(a->handle, external_id, glo,
                           [&](lxcollid id) { return lxpoCmpStr(a, alen, b, blen, flags, id, glo); });
}

extern "C" i32 lxoCmpNStr(lxmcur* a, u64 alen, const u8* b, u64 blen, u32 flags, lxglo* glo) {
  // Two empty texts are equal without opening the buffer, and the status is left as it was. If
  // just one is empty, lxpoCmpStr decides.
  if (alen == 0 && blen == 0) return 0;
  return compare_with_buffer(a, alen, b, blen, flags, collation_of(a->handle), glo);
}

extern "C" i32 lxoCmpNStr2(lxmcur* a, u64 alen, const u8* b, u64 blen, u32 flags, u32 external_id, lxglo* glo) {
  // This comes before the external id is resolved, so two empty texts compare equal even under an
  // id that does not exist.
  if (alen == 0 && blen == 0) return 0;
  return under_external_id(a->handle, external_id, glo,
                           [&](lxcollid id) { return compare_with_buffer(a, alen, b, blen, flags, id, glo); });
}

// Takes an effective id, as lxpGetInternalCollationID returns it. Callers with an external id go
// through lxsCmpStr2, which resolves it first.
extern "C" i32 lxpsCmpStr(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, lxcollid id,
                          lxglo* glo) {
  return compare_buffers_under(a, alen, b, blen, flags, hnd, id, glo);
}

extern "C" i32 lxsCmpStr(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, lxglo* glo) {
  return compare_buffers_under(a, alen, b, blen, flags, hnd, collation_of(hnd), glo);
}

extern "C" i32 lxsCmpStr2(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* hnd, u32 external_id,
                          lxglo* glo) {
  return under_external_id(hnd, external_id, glo,
                           [&](lxcollid id) { return lxpsCmpStr(a, alen, b, blen, flags, hnd, id, glo); });
}

// Both pointers come before both lengths here, unlike in lxsCmpStr, where each length follows its
// text.
extern "C" i32 lxCmpStr(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, lxglo* glo) {
  return lxpCmpStr(a, b, alen, blen, flags, hnd, collation_of(hnd), glo);
}

extern "C" i32 lxCmpStr2(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, u32 external_id,
                         lxglo* glo) {
  return under_external_id(hnd, external_id, glo,
                           [&](lxcollid id) { return lxpCmpStr(a, b, alen, blen, flags, hnd, id, glo); });
}

// Orders two character codes by what lxcswup gives for them in the handle's character set. No
// collation takes part, so codes that it maps to the same value compare equal whatever the sort.
extern "C" i32 lxwcicx(u32 a, u32 b, const lxhnd* hnd, lxglo* glo) {
  const lxcsobj* charset = tables_of(hnd, glo);
  return sign_of_order(lxcswup(charset, a), lxcswup(charset, b));
}
