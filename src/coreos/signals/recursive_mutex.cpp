#include <atomic>
#include <utility>

#include "src/coreos/platform/threads.h"
#include "sslss.h"

namespace {

using vornik::platform::current_thread;

// The owner is cleared before every unlock, so only a thread that holds the mutex finds its own id there.
bool is_held_by_caller(sslssrmx* mutex) {
  return std::atomic_ref{mutex->owner}.load() == current_thread() && mutex->depth > 0;
}

}  // namespace

extern "C" i32 sslssrecursivemx_init(sslssrmx* mutex) {
  *mutex = {.threads = sltsini(), .mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP};
  return 0;
}

extern "C" void sslssrecursivemx_acquire(sslssrmx* mutex) {
  if (!is_held_by_caller(mutex)) {
    pthread_mutex_lock(&mutex->mutex);
    std::atomic_ref{mutex->owner}.store(current_thread());
  }
  ++mutex->depth;
}

extern "C" void sslssrecursivemx_release(sslssrmx* mutex) {
  if (!is_held_by_caller(mutex)) return;
  if (mutex->depth > 1) {
    --mutex->depth;
  } else {
    sslssrecursivemx_cleanup(mutex);
  }
}

extern "C" void sslssrecursivemx_cleanup(sslssrmx* mutex) {
  if (!is_held_by_caller(mutex)) return;
  mutex->depth = 0;
  std::atomic_ref{mutex->owner}.store(0);
  pthread_mutex_unlock(&mutex->mutex);
}

extern "C" i32 sslssrecursivemx_destroy(sslssrmx* mutex) {
  mutex->depth = 0;
  return sltster(std::exchange(mutex->threads, nullptr));
}
