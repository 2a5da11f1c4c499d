#pragma once

#include <pthread.h>

#include "slts.h"

namespace vornik {

inline void lock(sltsim& mutex) { sltsima(&mutex); }
inline void unlock(sltsim& mutex) { sltsimr(&mutex); }

inline void lock(sltsmx& mutex) { sltsmna(nullptr, &mutex); }
inline void unlock(sltsmx& mutex) { sltsmnr(nullptr, &mutex); }

inline void lock(pthread_mutex_t& mutex) { pthread_mutex_lock(&mutex); }
inline void unlock(pthread_mutex_t& mutex) { pthread_mutex_unlock(&mutex); }

template <class Mutex>
concept LocksItself = requires(Mutex& mutex) {
  mutex.lock();
};

void lock(LocksItself auto& mutex) { mutex.lock(); }
void unlock(LocksItself auto& mutex) { mutex.unlock(); }

/** Holds any of the mutexes above for a scope; when `wanted` is false, holds nothing. */
template <class Mutex>
class [[nodiscard]] LockGuard {
 public:
  explicit LockGuard(Mutex& mutex, bool wanted = true) : mutex_(wanted ? &mutex : nullptr) {
    if (mutex_ != nullptr) lock(*mutex_);
  }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
  ~LockGuard() {
    if (mutex_ != nullptr) unlock(*mutex_);
  }

 private:
  Mutex* mutex_;
};

}  // namespace vornik
