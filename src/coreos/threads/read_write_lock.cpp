/*
 * A read-write lock that prefers writers, built from one mutex and two conditions. The mutex
 * guards the counts and is held only while they are examined or changed, not for as long as a
 * caller reads or writes. Acquiring waits until the counts allow entry and then records it, and
 * release wakes whoever may go next. SltsPrInit must come before every other call on a lock.
 */
#include "slts.h"
#include "src/support/heap.h"
#include "src/support/scope_exit.h"
#include "ssosw.h"

namespace vornik::core {
namespace {

// The caller must keep the result in a variable, since its destruction unlocks the mutex.
auto hold_counts(SltsPrLock& lock) {
  ssOswPthread_mutex_lock(&lock.mutex);
  return ScopeExit{[&lock] { ssOswPthread_mutex_unlock(&lock.mutex); }};
}

// Needs the mutex held, which pthread_cond_wait gives up while it sleeps and takes again before
// the count drops. A wait may also end without a signal, so callers test their condition again.
void wait_among(u32& waiting, pthread_cond_t& condition, SltsPrLock& lock) {
  ++waiting;
  pthread_cond_wait(&condition, &lock.mutex);
  --waiting;
}

bool is_held(const SltsPrLock& lock) { return lock.active_writer != 0 || lock.active_readers != 0; }

void acquire_for_reading(SltsPrLock& lock) {
  const auto guard = hold_counts(lock);
  // Waiting writers also stop new readers, so a steady stream of readers cannot keep a writer out.
  // For that reason a thread that is already reading must not ask to read again.
  while (lock.active_writer != 0 || lock.waiting_writers != 0) {
    wait_among(lock.waiting_readers, lock.readers_may_go, lock);
  }
  ++lock.active_readers;
}

void acquire_for_writing(SltsPrLock& lock) {
  const auto guard = hold_counts(lock);
  // A newcomer queues behind the writers that already wait, even while the lock is free.
  if (lock.waiting_writers != 0) wait_among(lock.waiting_writers, lock.writer_may_go, lock);
  while (is_held(lock)) wait_among(lock.waiting_writers, lock.writer_may_go, lock);
  lock.active_writer = 1;
}

i32 release(SltsPrLock& lock) {
  const auto guard = hold_counts(lock);
  if (!is_held(lock)) return SLTS_NOT_HELD;
  lock.active_writer = 0;
  // With three readers the first two releases leave 2 and then 1 and return here, and the third
  // goes on to wake others. A writer's release finds no readers and goes straight on.
  if (lock.active_readers != 0 && --lock.active_readers != 0) return SLTS_OK;
  if (lock.waiting_writers != 0) {
    // One signal is enough because only one writer can enter, whereas waiting readers can all go
    // together.
    pthread_cond_signal(&lock.writer_may_go);
  } else if (lock.waiting_readers != 0) {
    pthread_cond_broadcast(&lock.readers_may_go);
  }
  return SLTS_OK;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 SltsPrInit(sltsctx* /*ctx*/, SltsPrLock** lock) {
  auto* made = create<SltsPrLock>();
  if (made == nullptr) return SLTS_FAILED;
  pthread_mutex_init(&made->mutex, nullptr);
  pthread_cond_init(&made->readers_may_go, nullptr);
  pthread_cond_init(&made->writer_may_go, nullptr);
  *lock = made;
  return SLTS_OK;
}

extern "C" i32 SltsPrRead(sltsctx* /*ctx*/, SltsPrLock** lock) {
  acquire_for_reading(**lock);
  return SLTS_OK;
}

extern "C" i32 SltsPrWrite(sltsctx* /*ctx*/, SltsPrLock** lock) {
  acquire_for_writing(**lock);
  return SLTS_OK;
}

extern "C" i32 SltsPrUnlock(sltsctx* /*ctx*/, SltsPrLock** lock) { return release(**lock); }

extern "C" i32 SltsPrDestroy(sltsctx* /*ctx*/, SltsPrLock** lock) {
  pthread_cond_destroy(&(*lock)->writer_may_go);
  pthread_cond_destroy(&(*lock)->readers_may_go);
  pthread_mutex_destroy(&(*lock)->mutex);
  destroy(std::exchange(*lock, nullptr));
  return SLTS_OK;
}
