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

}  // namespace vornik::nls::uca
