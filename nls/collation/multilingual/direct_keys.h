// A quick comparison under a multilingual sort for the texts whose characters each have one key of their own.
#pragma once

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

/**
 * What lxpsCmpStr gives for two texts that are not empty under a loaded multilingual sort that is not coded, status
 * included: quickly where the table of keys can tell, else through compare_in_full.
 */
i32 compare_multilingual_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle,
                                 lxcollid id, lxglo* area);

}  // namespace vornik::nls
