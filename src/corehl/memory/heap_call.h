// What the front end and the heap models share: the call in progress, its errors, and its way to the parent heap.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lmm.h"
#include "src/corehl/memory/failures.h"

namespace vornik::core {

/** The flags with which a heap asks its parent for memory. */
inline constexpr u32 kParentFlags = LMM_BOOKKEEPING | LMM_NESTED;

inline constexpr u64 kBlockAlignment = 8;

/** No memory is this large. Sizes are capped to it, so that rounding them and adding headers cannot wrap. */
inline constexpr u64 kImpossibleSize = u64{1} << 56;

constexpr u64 capped(u64 size) { return std::min(size, kImpossibleSize); }

constexpr u64 round_up(u64 value, u64 multiple) { return (value + multiple - 1) / multiple * multiple; }

inline u64 page_size() { return static_cast<u64>(getpagesize()); }

/** What to allocate so that `size` bytes fit at a page boundary with a header before them. */
inline u64 with_page_slack(u64 size) { return capped(size) + page_size() + kBlockAlignment; }

/** The distance from `address` up to a multiple of `alignment`. */
inline u64 padding(const void* address, u64 alignment) {
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  return round_up(value, alignment) - value;
}

template <typename T>
T* at_offset(void* base, u64 offset) {
  return reinterpret_cast<T*>(static_cast<u8*>(base) + offset);
}

/** The arguments that every heap operation carries. */
struct HeapCall {
  lmmctx* ctx;
  lmmheap* heap;
  u32 flags;
  u32* mark;

  using Allocate = void* (*)(lmmctx*, lmmheap*, u64, u32, u32*);

  [[nodiscard]] lmmprimary& primary() const { return *ctx->instance->primary; }

  /** Records an error whose argument is the name of an operation. */
  [[gnu::cold]] void refuse(u32 error, const char* operation) const;

  /** Records an internal error and returns `result`. */
  [[gnu::cold]] i32 fail(const Failure& failure, i32 result = -1) const;

  [[nodiscard]] std::nullptr_t fail_null(const Failure& failure) const {
    fail(failure);
    return nullptr;
  }

  /** Memory from the heap's parent; for the root heap, from the operating system. `caller` is for diagnostics. */
  [[nodiscard]] void* take(u64 size, const char* caller, u32 parent_flags = kParentFlags) const;

  /** Undoes take; 0 for success. */
  i32 give_back(void* block, u32 parent_flags = kParentFlags) const;

  [[nodiscard]] void* allocate_zeroed(Allocate allocate, u64 count, u64 size, const Failure& failure) const {
    u64 total = 0;
    void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : allocate(ctx, heap, total, flags, mark);
    return block != nullptr ? std::memset(block, 0, total) : fail_null(failure);
  }

  /** How many of a block's `usable` bytes survive its move. */
  [[nodiscard]] u64 bytes_kept(u64 usable, u64 new_size, u64 old_size) const {
    return std::min({usable, new_size, (flags & LMM_KEEP_WHOLE_BLOCK) != 0 ? usable : old_size});
  }
};

/** What a model knows of one of its blocks. */
struct BlockShape {
  u64 usable;
  bool aligned;
};

BlockShape standard_block_shape(void* block);
BlockShape fast_block_shape(void* block);

}  // namespace vornik::core
