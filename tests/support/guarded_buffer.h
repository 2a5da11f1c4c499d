#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "vortypes.h"

namespace vornik::test {

/** Memory between two unmapped pages: touching the byte after what it hands out ends the test. */
class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t capacity = 4096)
      : page_(getpagesize()),
        capacity_((capacity / page_ + 1) * page_),
        mapping_(
            static_cast<u8*>(mmap(nullptr, capacity_ + 2 * page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    mprotect(begin(), capacity_, PROT_READ | PROT_WRITE);
  }
  ~GuardedBuffer() { munmap(mapping_, capacity_ + 2 * page_); }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  /** The first byte after the lower unmapped page. */
  u8* begin() const { return mapping_ + page_; }

  /** The last `size` bytes before the upper unmapped page. */
  u8* room(size_t size) const { return begin() + capacity_ - size; }

  /** Copies bytes so that they end at the upper unmapped page. */
  u8* place(const void* bytes, size_t size) const {
    if (size != 0) std::memcpy(room(size), bytes, size);
    return room(size);
  }

  template <class Container>
  u8* place(const Container& items) const {
    return place(items.data(), items.size() * sizeof(*items.data()));
  }

 private:
  size_t page_;
  size_t capacity_;
  u8* mapping_;
};

}  // namespace vornik::test
