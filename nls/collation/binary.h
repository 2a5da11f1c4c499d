// Comparison without a sort.
#pragma once

#include "lxcmp.h"

namespace vornik::nls {

/** Binary order of the texts at two cursors, neither of them empty. The id serves only to find base letters. */
i32 compare_binary(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* area);

}  // namespace vornik::nls
