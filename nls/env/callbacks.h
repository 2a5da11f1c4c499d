// Calling a table's memory callbacks, either of which a host may have left out.
#pragma once

#include <cerrno>

#include "lx.h"

namespace vornik::nls {

/** Null without memory, and then errno is ENOMEM, whatever the host's callback did. */
inline void* allocate(const lxldcbk_table& callbacks, u64 size) {
  void* block = callbacks.allocate == nullptr ? nullptr : callbacks.allocate(callbacks.allocate_context, size);
  if (block == nullptr) errno = ENOMEM;
  return block;
}

/** Whether the failure just seen came from a shortage of memory: see `allocate`. */
inline bool ran_out_of_memory() { return errno == ENOMEM; }

/** Whether it came from the process or the system having no file descriptor left. */
inline bool ran_out_of_descriptors() { return errno == EMFILE || errno == ENFILE; }

/** False when the callback reports failure. */
inline bool release(const lxldcbk_table& callbacks, void* block) {
  return callbacks.free == nullptr || callbacks.free(callbacks.free_context, block) != 0;
}

inline bool release_boot(const lxldcbk_table& callbacks, void* boot) {
  return callbacks.free_boot == nullptr || callbacks.free_boot(callbacks.free_boot_context, boot) != 0;
}

/** Makes a callback's context the table itself. Threads that share a table without a lock then only read it. */
inline void* own_context(lxldcbk_table& callbacks, void*& context) {
  if (context != &callbacks) context = &callbacks;
  return context;
}

}  // namespace vornik::nls
