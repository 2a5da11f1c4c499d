// The memory of argument lists: the meta context's, or the allocation wrappers' for an error manager without one.
#pragma once

#include <span>

#include "lwsfd.h"
#include "ssmem.h"

namespace vornik::core {

template <typename T>
T* allocate_for_list(lpmmeta* meta, u64 count) {
  const u64 size = count * sizeof(T);
  return static_cast<T*>(meta != nullptr ? lmlalloc(meta->memory, size) : ssMemMalloc(size));
}

inline void free_for_list(lpmmeta* meta, void* block) {
  if (meta != nullptr) {
    lmlfree(meta->memory, block);
  } else if (block != nullptr) {
    ssMemFree(block);
  }
}

inline void release_copies(lpmmeta* meta, std::span<lwsfddesc> descriptors) {
  u32 status = 0;
  for (lwsfddesc& descriptor : descriptors) lwsfder(meta, nullptr, &descriptor, &status);
}

}  // namespace vornik::core
