// What the two halves of the error manager, its instances and their frames, share.
#pragma once

#include <cstring>

#include "lem.h"
#include "ssmem.h"

namespace vornik::core {

inline bool is_usable(const lwemctx* instance) { return instance != nullptr && instance->state != nullptr; }

/** A copy from ssMemMalloc, or null. */
template <typename T>
T* copy_of(const T* bytes, u64 size) {
  void* copy = ssMemMalloc(size);
  return copy != nullptr ? static_cast<T*>(std::memcpy(copy, bytes, size)) : nullptr;
}

/** Deletes the frames of all threads, for the end of the instance. */
void delete_all_frames(lwemctx& instance);

}  // namespace vornik::core
