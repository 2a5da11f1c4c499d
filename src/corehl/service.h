// What the init entries of the core services have in common.
#pragma once

#include "lpm.h"

namespace vornik::core {

using ServiceStep = i32 (*)(lpmmeta* meta);

inline i32 start_or_stop(lpmmeta* meta, i32 mode, ServiceStep start, ServiceStep stop) {
  if (mode == LPM_SERVICE_START) return start(meta);
  return mode == LPM_SERVICE_STOP ? stop(meta) : -1;
}

}  // namespace vornik::core
