// The arithmetic of a cursor's position, safe for a length of all ones and for a cursor beyond its end.
#pragma once

#include "lxm.h"

namespace vornik::nls {

inline u64 bytes_passed(const lxmcur* cursor) { return static_cast<u64>(cursor->current - cursor->start); }

inline u64 bytes_left(const lxmcur* cursor) {
  const u64 passed = bytes_passed(cursor);
  return passed < cursor->length ? cursor->length - passed : 0;
}

inline bool is_shifted_out(const lxmcur* cursor) {
  return cursor->shift_sensitive != 0 && cursor->shift_state != LX_SHIFTED_IN;
}

}  // namespace vornik::nls
