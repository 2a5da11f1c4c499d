#pragma once

// Typed memory from the allocation wrappers. Nothing here throws: a failed allocation is a null pointer, with errno set
// to ENOMEM whatever a host's allocator did, so that a caller further up can tell a shortage from other failures.

#include <cerrno>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "ssmem.h"

namespace vornik {

/** A new object, zeroed where its arguments and initialisers are silent; null without memory. */
template <class T, class... Arguments>
T* create(Arguments&&... arguments) {
  void* memory = ssMemMalloc(sizeof(T));
  if (memory == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  return new (memory) T{std::forward<Arguments>(arguments)...};
}

/** Ends an object of create(). Null is ignored. */
template <class T>
void destroy(T* object) {
  if (object == nullptr) return;
  object->~T();
  ssMemFree(object);
}

/** An uninitialised array that is freed at the end of its scope. */
template <class T>
class HeapBlock {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  constexpr HeapBlock() = default;
  explicit HeapBlock(size_t count) {
    size_t bytes = 0;
    if (!__builtin_mul_overflow(count, sizeof(T), &bytes)) items_ = static_cast<T*>(ssMemMalloc(bytes));
    if (items_ == nullptr) errno = ENOMEM;
  }
  HeapBlock(HeapBlock&& other) noexcept : items_(other.release()) {}
  HeapBlock& operator=(HeapBlock&& other) noexcept {
    std::swap(items_, other.items_);
    return *this;
  }
  ~HeapBlock() {
    if (items_ != nullptr) ssMemFree(items_);
  }

  explicit operator bool() const { return items_ != nullptr; }
  T* data() const { return items_; }
  T& operator[](size_t index) const { return items_[index]; }

  /** Hands the block to the caller, who frees it with ssMemFree. */
  T* release() { return std::exchange(items_, nullptr); }

 private:
  T* items_ = nullptr;
};

/** Uninitialised room for `count` items: in the object itself up to N of them, else on the heap. */
template <class T, size_t N>
class Scratch {
 public:
  explicit Scratch(size_t count)
      : heap_(count > N ? HeapBlock<T>{count} : HeapBlock<T>{}), items_(count > N ? heap_.data() : inline_) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  explicit operator bool() const { return items_ != nullptr; }
  T* data() const { return items_; }
  T& operator[](size_t index) const { return items_[index]; }

 private:
  alignas(std::max_align_t) T inline_[N];
  HeapBlock<T> heap_;
  T* items_;
};

}  // namespace vornik
