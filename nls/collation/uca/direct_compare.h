// The comparison of ordinary text, which needs neither contexts nor buffers.
#pragma once

#include <optional>

#include "lxuca.h"
#include "nls/collation/order.h"

namespace vornik::nls::uca {

/**
 * Weighs UTF-8 and single-byte text where it lies, and no further than the first difference. Has no answer once it
 * meets a character that depends on its neighbours or is not well formed; any answer is that of the contexts.
 */
std::optional<i32> compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area);

/**
 * The comparison of two non-empty buffers under a UCA sort, where the answer needs no cursors: what the dispatcher
 * would give, status included. No answer for other sorts and flags, or when the text needs the contexts.
 */
std::optional<i32> compare_buffers(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

}  // namespace vornik::nls::uca
