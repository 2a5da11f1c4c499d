// What the memory manager asks of the platform.
#include <unistd.h>

#include <algorithm>

#include "lmm.h"

extern "C" void slmmpreinit(lpmmeta* /*meta*/) {}

extern "C" u64 slmmstmsr() {
  constexpr u64 kPagesPerVirtualBlock = 17;
  constexpr u64 kLeastPage = 8192;
  return kPagesPerVirtualBlock * std::max(kLeastPage, static_cast<u64>(getpagesize()));
}
