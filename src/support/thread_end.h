#pragma once

// In per-thread mode each thread has a core, virtual-file state and NLS data of its own. A thread that ends without
// taking them down has them taken down when it ends, in an order in which nothing is used after it is gone.

#include <pthread.h>

#include <array>
#include <atomic>

#include "slts.h"

namespace vornik {

/** The kinds of a thread's own state, in the order in which they are taken down. */
enum class ThreadState : u8 { Core, NlsData, VirtualFiles, Count };

class ThreadEnd {
 public:
  /**
   * Arranges for `release` to run when the calling thread ends, as it does for every thread that has said so for the
   * same kind of state. It must do nothing when there is nothing left to release.
   */
  static void release_at_end(ThreadState state, void (*release)()) {
    pthread_once(&once_, [] { has_key_ = pthread_key_create(&key_, &release_all) == 0; });
    releases_[static_cast<size_t>(state)].store(release, std::memory_order_relaxed);
    if (has_key_ && pthread_getspecific(key_) == nullptr) pthread_setspecific(key_, &key_);
  }

 private:
  /** A thread that the host has taken over is left alone, as the thread layer leaves it. */
  static void release_all(void* /*marker*/) {
    if (slts_get_running_status() == SLTS_STATUS_UNMANAGED) return;
    for (const auto& release : releases_) {
      if (auto* function = release.load(std::memory_order_relaxed)) function();
    }
  }

  static inline constinit pthread_once_t once_ = PTHREAD_ONCE_INIT;
  static inline constinit pthread_key_t key_{};
  static inline constinit bool has_key_ = false;
  static inline constinit std::array<std::atomic<void (*)()>, static_cast<size_t>(ThreadState::Count)> releases_{};
};

}  // namespace vornik
