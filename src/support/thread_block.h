#pragma once

#include <pthread.h>

#include <type_traits>

#include "src/support/heap.h"

namespace vornik {

/** A State of the calling thread that is too large for thread-local storage. It is freed when the thread ends. */
template <class State>
class ThreadBlock {
  static_assert(std::is_trivially_destructible_v<State>);

 public:
  /** Zeroed on first use; null without memory. */
  static State* get() {
    pthread_once(&once_, [] { has_key_ = pthread_key_create(&key_, [](void* block) { ssMemFree(block); }) == 0; });
    if (!has_key_) return nullptr;
    if (void* known = pthread_getspecific(key_)) return static_cast<State*>(known);
    auto* state = create<State>();
    if (state == nullptr || pthread_setspecific(key_, state) == 0) return state;
    destroy(state);
    return nullptr;
  }

 private:
  static inline constinit pthread_once_t once_ = PTHREAD_ONCE_INIT;
  static inline constinit pthread_key_t key_{};
  static inline constinit bool has_key_ = false;
};

}  // namespace vornik
