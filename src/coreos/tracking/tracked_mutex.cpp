/*
 * Implements a mutex that keeps a tracker informed of its owner and waiters. Ownership is the held
 * flag in a heap cell; the pthread mutex beside it guards that cell for the length of a call, and
 * the condition variable wakes threads waiting for held to clear. Tracker entries for owners and
 * waiters change under the same guard as held, so the two agree whenever the guard is free.
 */
#include <cstdio>

#include "sltsk.h"
#include "src/support/heap.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

i32 check_usable(const sltskmx& mutex) {
  if (mutex.cell == nullptr) return SLTS_FAILED;
  return mutex.cell->info.initialised == 1 ? SLTS_OK : SLTS_NOT_INITIALISED;
}

// Only an uninitialised cell is printed; a mutex without a cell is refused silently.
bool usable_or_reported(const sltskmx& mutex) {
  const i32 state = check_usable(mutex);
  if (state == SLTS_NOT_INITIALISED) std::printf("Error: Access object that's not initialized: %d\n", state);
  return state == SLTS_OK;
}

// The caller must hold the cell's guard and have seen held clear.
void take(sltsctx* ctx, sltskmx& mutex) {
  sltskoadd(ctx, &mutex, SLTSK_MUTEX);
  mutex.cell->held = 1;
}

// The guard is dropped on return, because tear_down destroys it and a locked pthread mutex must
// not be destroyed.
i32 check_unused(sltskcell& cell) {
  const LockGuard guard{cell.guard};
  if (cell.info.owner.owned == 1) return SLTS_HELD;
  return cell.info.waiters.count != 0 ? SLTS_HAS_WAITERS : SLTS_OK;
}

i32 set_up(sltsctx* ctx, sltskmx& mutex) {
  if (pthread_mutex_init(&mutex.cell->guard, nullptr) != 0) return SLTS_MUTEX_INIT_FAILED;
  if (pthread_cond_init(&mutex.cell->released, nullptr) != 0) return SLTS_CONDITION_INIT_FAILED;
  if (sltskinitinfo(ctx, &mutex, SLTSK_MUTEX) != SLTS_OK) return SLTS_FAILED;
  return sltskjadd(ctx, &mutex, SLTSK_MUTEX);
}

void tear_down(sltsctx* ctx, sltskmx& mutex) {
  pthread_mutex_destroy(&mutex.cell->guard);
  pthread_cond_destroy(&mutex.cell->released);
  sltskfreeinfo(ctx, &mutex, SLTSK_MUTEX);
  // The pointer is cleared before the cell goes, so later calls find no cell and get SLTS_FAILED.
  destroy(std::exchange(mutex.cell, nullptr));
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltskminit(sltsctx* ctx, sltskmx* mutex) {
  mutex->callback = nullptr;
  mutex->cell = create<sltskcell>();
  if (mutex->cell == nullptr) return SLTS_NO_MEMORY;
  const i32 result = set_up(ctx, *mutex);
  if (result != SLTS_OK) tear_down(ctx, *mutex);
  return result;
}

extern "C" void sltskmacq(sltsctx* ctx, sltskmx* mutex) {
  if (!usable_or_reported(*mutex)) return;
  sltskcell& cell = *mutex->cell;
  const LockGuard guard{cell.guard};
  // A holder that waited here would wait for itself, as no other thread may clear held.
  if (const i32 state = sltskckthr(ctx, mutex, SLTSK_MUTEX); state != SLTS_NOT_HELD) {
    std::printf("Error: Thread is acquiring object it holds: %d\n", state);
    return;
  }
  // A waiter that cannot be recorded is missing from reports, but still gets the mutex.
  if (const i32 result = sltskwadd(ctx, mutex, SLTSK_MUTEX); result != SLTS_OK) {
    std::printf("Internal Error: %d\n", result);
  }
  while (cell.held == 1) pthread_cond_wait(&cell.released, &cell.guard);
  // The waiter entry goes before the owner entry is added, so the thread is not recorded as
  // awaiting what it holds.
  sltskwremove(ctx, mutex, SLTSK_MUTEX);
  take(ctx, *mutex);
}

extern "C" void sltskmrel(sltsctx* ctx, sltskmx* mutex) {
  if (!usable_or_reported(*mutex)) return;
  sltskcell& cell = *mutex->cell;
  const LockGuard guard{cell.guard};
  if (const i32 state = sltskckthr(ctx, mutex, SLTSK_MUTEX); state != SLTS_HELD_BY_CALLER) {
    std::printf("Error: Thread is releasing object it doesn't hold: %d\n", state);
    return;
  }
  sltskoremove(ctx, mutex, SLTSK_MUTEX);
  cell.held = 0;
  // Wakes one waiter, which tests held again because another thread may take the mutex first.
  pthread_cond_signal(&cell.released);
}

extern "C" i32 sltskmtacq(sltsctx* ctx, sltskmx* mutex) {
  if (const i32 state = check_usable(*mutex); state != SLTS_OK) return state;
  const LockGuard guard{mutex->cell->guard};
  // Fails for the holder too, without a message or a waiter entry.
  if (mutex->cell->held == 1) return SLTS_FAILED;
  take(ctx, *mutex);
  return SLTS_OK;
}

extern "C" i32 sltskmdes(sltsctx* ctx, sltskmx* mutex) {
  if (const i32 state = check_usable(*mutex); state != SLTS_OK) return state;
  if (const i32 use = check_unused(*mutex->cell); use != SLTS_OK) return use;
  const i32 result = sltskjremove(ctx, mutex, SLTSK_MUTEX);  // first, so that no report meets it half destroyed
  tear_down(ctx, *mutex);
  return result;
}
