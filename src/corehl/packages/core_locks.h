// The locks that tie the core's start-up, package loading and the virtual-file layer together.
#pragma once

#include "slts.h"
#include "src/support/locks.h"

namespace vornik::core {

/** Serialises start-up, shutdown and the registrations that may cause a start-up. A thread may take it again. */
class [[nodiscard]] LifecycleLock {
 public:
  LifecycleLock() : guard_(mutex_, depth_++ == 0) {}
  ~LifecycleLock() { --depth_; }

 private:
  static inline constinit sltsim mutex_{};
  static inline constinit thread_local u32 depth_ = 0;

  LockGuard<sltsim> guard_;
};

/**
 * Holds a mutex that loading a package needs too: the root heap's or a package manager list's. The first error ever
 * recorded brings NLS up, which asks for its data package; under such a mutex that load must be left for later.
 */
class [[nodiscard]] LoaderLock {
 public:
  explicit LoaderLock(sltsmx& mutex) : guard_(mutex) { ++held_; }
  ~LoaderLock() { --held_; }

  static bool held_by_this_thread() { return held_ != 0; }

 private:
  static inline constinit thread_local u32 held_ = 0;

  LockGuard<sltsmx> guard_;
};

}  // namespace vornik::core
