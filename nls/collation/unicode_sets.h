// Which character sets hold Unicode text as such.
#pragma once

#include "lxcs.h"
#include "nls/env/objects.h"

namespace vornik::nls {

/** True for AL16UTF16, the UTF-8 family and UTFE. */
inline bool has_unicode_text(const lxhnd* handle, lxglo* area) {
  if (has(handle, LX_HANDLE_AL16UTF16)) return true;
  const lxcsobj* charset = tables_of(handle, area);
  return (charset->flags & (LXCS_FLAG_UTF8_FAMILY | LXCS_FLAG_UTF8_BASED)) != 0 || charset->id == LXCS_ID_UTFE;
}

}  // namespace vornik::nls
