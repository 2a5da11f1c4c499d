// Which character sets hold Unicode text as such.
#pragma once

#include "nls/env/objects.h"
#include "nls/records/charset_object.h"

namespace vornik::nls {

/** True for AL16UTF16, the UTF-8 family and UTFE. */
inline bool has_unicode_text(const lxhnd* handle, lxglo* area) {
  return has(handle, LX_HANDLE_AL16UTF16) || is_unicode_in_bytes(*tables_of(handle, area));
}

}  // namespace vornik::nls
