
/*
 * Wraps pthread mutexes in three families of calls. The sltsim calls initialise their mutex when
 * it is first locked, the sltsmx calls keep theirs in a heap cell made by make_cell, and the
 * sltsmd calls work on the same cell but add a callback. Try calls answer SLTS_OK or SLTS_FAILED,
 * while plain locking and unlocking return the pthread result.
 */
#include "slts.h"
#include "src/support/heap.h"
#include "src/support/locks.h"
#include "src/support/published.h"

constinit pthread_mutex_t sltsxgim = PTHREAD_MUTEX_INITIALIZER;

namespace vornik::core {
namespace {

pthread_mutex_t* ready(sltsim& mutex) {
  if (acquire(mutex.initialised) != 1) {
    const LockGuard guard{sltsxgim};
    // Checked again under the lock because another thread may have finished the job while this one
    // waited. A second initialisation could reset a mutex that is already held.
    if (mutex.initialised != 1) {
      pthread_mutex_init(&mutex.mutex, nullptr);
      publish(mutex.initialised, 1);
    }
  }
  return &mutex.mutex;
}

i32 try_lock(pthread_mutex_t* mutex) { return pthread_mutex_trylock(mutex) == 0 ? SLTS_OK : SLTS_FAILED; }

i32 make_cell(sltsmx& mutex) {
  mutex.cell = create<pthread_mutex_t>();
  if (mutex.cell == nullptr) return SLTS_FAILED;
  if (pthread_mutex_init(mutex.cell, nullptr) == 0) return SLTS_OK;
  // The null cell makes a later sltsmxd return SLTS_FAILED instead of touching freed memory.
  destroy(std::exchange(mutex.cell, nullptr));
  return SLTS_FAILED;
}

i32 call_back(const sltsmx& mutex, i32 otherwise) {
  return mutex.callback != nullptr ? mutex.callback(mutex.argument) : otherwise;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltsima(sltsim* mutex) { return pthread_mutex_lock(ready(*mutex)); }
// Needs no ready(), as whoever unlocks has locked before and so initialised the mutex.
extern "C" i32 sltsimr(sltsim* mutex) { return pthread_mutex_unlock(&mutex->mutex); }
extern "C" i32 sltsimt(sltsim* mutex) { return try_lock(ready(*mutex)); }

extern "C" i32 sltsmxi(sltsctx* /*ctx*/, sltsmx* mutex) {
  mutex->callback = nullptr;
  return make_cell(*mutex);
}

extern "C" i32 sltsmdi(sltsctx* /*ctx*/, sltsmx* mutex, sltsmxcb callback, void* argument) {
  mutex->callback = callback;
  mutex->argument = argument;
  return make_cell(*mutex);
}

extern "C" i32 sltsmxd(sltsctx* /*ctx*/, sltsmx* mutex) {
  if (mutex->cell == nullptr) return SLTS_FAILED;
  // Trying the lock is the test for a holder. If there is one, SLTS_HELD is returned and the mutex
  // stays usable.
  if (try_lock(mutex->cell) != SLTS_OK) return SLTS_HELD;
  pthread_mutex_unlock(mutex->cell);  // glibc will not destroy a locked mutex
  if (pthread_mutex_destroy(mutex->cell) != 0) return SLTS_FAILED;
  destroy(std::exchange(mutex->cell, nullptr));
  return SLTS_OK;
}

extern "C" i32 sltsmna(sltsctx* /*ctx*/, sltsmx* mutex) { return pthread_mutex_lock(mutex->cell); }
extern "C" i32 sltsmnr(sltsctx* /*ctx*/, sltsmx* mutex) { return pthread_mutex_unlock(mutex->cell); }
extern "C" i32 sltsmnt(sltsctx* /*ctx*/, sltsmx* mutex) { return try_lock(mutex->cell); }

// The lock is an argument of call_back, so it is taken before the callback runs. With a callback
// its result is returned, and the mutex stays locked whatever that is.
extern "C" i32 sltsmda(sltsctx* ctx, sltsmx* mutex) { return call_back(*mutex, sltsmna(ctx, mutex)); }

extern "C" i32 sltsmdr(sltsctx* ctx, sltsmx* mutex) {
  // Runs while the mutex is still held, and its result is ignored.
  call_back(*mutex, SLTS_OK);
  return sltsmnr(ctx, mutex);
}

extern "C" i32 sltsmdt(sltsctx* ctx, sltsmx* mutex) {
  if (sltsmnt(ctx, mutex) != SLTS_OK) return SLTS_FAILED;
  call_back(*mutex, SLTS_OK);
  return SLTS_OK;
}
