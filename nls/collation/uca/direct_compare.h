// The comparison of ordinary text, which needs neither contexts nor buffers.
#pragma once

#include <climits>
#include <optional>

#include "lxuca.h"
#include "nls/collation/order.h"
#include "nls/collation/uca/elements.h"

namespace vornik::nls::uca {

/**
 * Weighs UTF-8 and single-byte text where it lies, and no further than the first difference. Has no answer once it
 * meets a character that depends on its neighbours or is not well formed; any answer is that of the contexts.
 */
std::optional<i32> compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area);

/** What compare_buffers gives when it has no answer. */
inline constexpr i32 kNoAnswer = INT32_MIN;

/** compare_buffers for flags that it may answer. */
i32 compare_found(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

/**
 * The comparison of two non-empty buffers under a UCA sort, where the answer needs no cursors: what the dispatcher
 * would give, status included. kNoAnswer for other sorts and flags, or when the text needs the contexts.
 */
inline i32 compare_buffers(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area) {
  if ((flags & (LXS_BINARY | LXS_NUL_TERMINATED)) != 0 || sort_index(id) == 0) return kNoAnswer;
  return compare_found(a, b, flags, handle, id, area);
}

}  // namespace vornik::nls::uca
