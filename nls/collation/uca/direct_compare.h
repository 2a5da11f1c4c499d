// The comparison of ordinary text, which needs neither contexts nor buffers.
#pragma once

#include "lxuca.h"
#include "nls/collation/direct_text.h"
#include "nls/collation/order.h"
#include "nls/collation/uca/elements.h"

namespace vornik::nls::uca {

/**
 * Weighs UTF-8 and single-byte text where it lies, and no further than the first difference. Has no answer once it
 * meets a character that depends on its neighbours or is not well formed; any answer is that of the contexts.
 */
direct::Verdict compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area);

/**
 * The comparison of two non-empty buffers under a loaded UCA sort, for flags without LXS_BINARY and
 * LXS_NUL_TERMINATED: what lxpsCmpStr gives, status included; through compare_in_full where the text needs the
 * contexts.
 */
i32 compare_in_sort(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

}  // namespace vornik::nls::uca
