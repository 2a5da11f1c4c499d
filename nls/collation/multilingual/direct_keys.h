// A quick comparison under a multilingual sort for the texts whose characters each have one key of their own.
#pragma once

#include <optional>

#include "lxm.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/multilingual/keys.h"
#include "nls/env/objects.h"

namespace vornik::nls {

/**
 * Compares as lxoUcCmp does at all levels, with the same result. Where every character that decides, and the few
 * before the first difference, have one base key that no neighbour changes, it reads the keys straight from a table
 * of the text's codes that the sort and the set get on first use; otherwise it leaves the work to lxoUcCmp.
 */
i32 compare_multilingual(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* area);

/** quick_multilingual_order, once the sort is known to be a loaded multilingual one. */
std::optional<i32> quick_order_of_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle,
                                          lxcollid id, lxglo* area);

/**
 * What lxpsCmpStr gives for two texts that are not empty, when the collation is multilingual and the quick
 * comparison can tell; nothing otherwise. Clears the area's status once the collation is known to be multilingual,
 * as the dispatcher does. Other collations pay only for the test of their kind.
 */
inline std::optional<i32> quick_multilingual_order(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags,
                                                   const lxhnd* handle, lxcollid id, lxglo* area) {
  if ((flags & LXS_BINARY) != 0 || sort_index(id) == 0) return std::nullopt;
  const lxlingobj* sort = loaded_object<lxlingobj>(sort_index(id), area);
  if (sort == nullptr || !sort->is(SortKind::Multilingual) || sort->has(SortFeature::Coded)) return std::nullopt;
  return quick_order_of_buffers(a, alen, b, blen, flags, handle, id, area);
}

}  // namespace vornik::nls
