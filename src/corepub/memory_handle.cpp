/*
 * Serves memory through a handle that carries the caller's allocate and release functions, or
 * none, in which case ssMem does the work. The handle's own block comes from the allocator it
 * describes. Its magic word is checked first: a null or ended handle yields null from allocation
 * and makes freeing do nothing.
 */
#include <cstring>

#include "ssmem.h"
#include "vormem.h"

namespace {

bool is_live(const VorMemHandle* handle) { return handle != nullptr && handle->magic == VORMEM_MAGIC_LIVE; }

void* allocate_with(const VorMemHandle& handle, u64 size) {
  return handle.allocate != nullptr ? handle.allocate(handle.context, size) : ssMemMalloc(size);
}

void release_with(const VorMemHandle& handle, void* block) {
  if (handle.release != nullptr) {
    handle.release(handle.context, block);
  } else {
    ssMemFree(block);
  }
}

}  // namespace

extern "C" VorMemHandle* VorMemInit(void* context, VorMemAllocFn allocate, VorMemFreeFn release) {
  // Both functions or neither: with only one, a block would be released by a different allocator
  // from the one that made it.
  if ((allocate == nullptr) != (release == nullptr)) return nullptr;
  // Built on the stack first, because allocate_with needs a handle before there is memory for one.
  const VorMemHandle allocator{VORMEM_MAGIC_LIVE, context, allocate, release};
  auto* handle = static_cast<VorMemHandle*>(allocate_with(allocator, sizeof(VorMemHandle)));
  if (handle != nullptr) *handle = allocator;
  return handle;
}

extern "C" void VorMemTerm(VorMemHandle* handle) {
  if (!is_live(handle)) return;
  // The release function and context must outlive the handle, which is wiped and then freed
  // through them.
  const VorMemHandle allocator = *handle;
  *handle = {VORMEM_MAGIC_ENDED, nullptr, nullptr, nullptr};
  release_with(allocator, handle);
}

extern "C" void* VorMemAlloc(VorMemHandle* handle, u64 size) {
  // A size of zero gives null, just as failure does.
  return is_live(handle) && size != 0 ? allocate_with(*handle, size) : nullptr;
}

extern "C" void* VorMemCalloc(VorMemHandle* handle, u64 size) {
  void* block = VorMemAlloc(handle, size);
  return block != nullptr ? std::memset(block, 0, size) : nullptr;
}

extern "C" void VorMemFree(VorMemHandle* handle, void* block) {
  if (is_live(handle) && block != nullptr) release_with(*handle, block);
}

extern "C" VorMemHandle* lmlinit(void* context, VorMemAllocFn allocate, VorMemFreeFn release) {
  return VorMemInit(context, allocate, release);
}

extern "C" void lmlterm(VorMemHandle* handle) { VorMemTerm(handle); }

extern "C" void* lmlalloc(VorMemHandle* handle, u64 size) { return VorMemAlloc(handle, size); }

extern "C" void* lmlcalloc(VorMemHandle* handle, u64 size) { return VorMemCalloc(handle, size); }

extern "C" void lmlfree(VorMemHandle* handle, void* block) { VorMemFree(handle, block); }
