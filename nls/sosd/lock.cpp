// The NLS lock and the one-time start-up that creates it.

#include "nls/sosd/lock.h"

#include <atomic>

#include "slx.h"
#include "src/support/locks.h"
#include "src/support/run_mode.h"

constinit sltsmx slx_global_lock{};
constinit sltstid slx_current_tid = nullptr;
constinit u32 slx_lock_count = 0;
constinit sltsctx* slx_sltscontext = nullptr;
constinit u32 lxzinit_flagp = 0;

namespace vornik::nls {
namespace {

// The start-up flag when each thread runs its own NLS; lxzinit_flagp serves the whole process
// otherwise.
constinit thread_local u32 lxzinit_flagt_ = 0;
constinit pthread_mutex_t start_up_mutex = PTHREAD_MUTEX_INITIALIZER;

// Pairs with the release store in slxmxinit: whoever sees the context also sees the finished lock.
sltsctx* lock_context() { return std::atomic_ref(slx_sltscontext).load(std::memory_order_acquire); }

// Holds only references to the three variables above, which carry the state.
constexpr RecursiveLock kGlobalLock{slx_global_lock, slx_current_tid, slx_lock_count};

}  // namespace

// A failure halfway takes the mutex down again, so the caller only has to end the context.
bool RecursiveLock::create(sltsctx* context) const {
  if (sltsmxi(context, &mutex) != 0) return false;
  if (sltstidinit(context, &owner) != 0) {
    sltsmxd(context, &mutex);
    return false;
  }
  sltstan(context, &owner);
  depth = 0;
  return true;
}

void RecursiveLock::destroy(sltsctx* context) const {
  sltsmxd(context, &mutex);
  sltstiddestroy(context, &owner);
}

// A thread that already owns the mutex just counts one level deeper. depth needs no atomics
// because only the owner changes it.
void RecursiveLock::take(sltsctx* context) const {
  if (sltstcu(&owner) == 0) {
    sltsmna(context, &mutex);
    sltstgi(context, &owner);
  }
  ++depth;
}

void RecursiveLock::release(sltsctx* context) const {
  if (--depth != 0) return;
  // The owner is cleared while the mutex is still held; afterwards this could wipe out the mark of
  // the next owner.
  sltstan(context, &owner);
  sltsmnr(context, &mutex);
}

// The decision is kept in held_, so the destructor releases exactly what was taken, even if the
// lock is created in between.
NlsLock::NlsLock() : held_(lock_context() != nullptr && !runs_per_thread()) {
  if (held_) kGlobalLock.take(lock_context());
}

NlsLock::~NlsLock() {
  if (held_) kGlobalLock.release(lock_context());
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

// Returns 0 without creating anything when each thread runs its own NLS or the lock exists. It
// does not guard against two simultaneous first calls itself; lxzinit does that with its mutex.
extern "C" i32 slxmxinit(void) {
  if (runs_per_thread() || lock_context() != nullptr) return 0;
  sltsctx* context = sltsini();
  if (context == nullptr) return SLTS_FAILED;
  if (!kGlobalLock.create(context)) {
    // The context was not published yet, so lock_context stays null after a failure.
    sltster(context);
    return SLTS_FAILED;
  }
  // Other threads take the context as the sign that the lock is ready.
  std::atomic_ref(slx_sltscontext).store(context, std::memory_order_release);
  return 0;
}

extern "C" i32 lxzinit(void) {
  const std::atomic_ref started(process_or_thread(lxzinit_flagp, lxzinit_flagt_));
  if (started.load(std::memory_order_acquire) != 0) return 0;
  const LockGuard guard(start_up_mutex);
  // Another thread may have finished while this one waited for the mutex. The mutex already orders
  // the two, so a relaxed load is enough.
  if (started.load(std::memory_order_relaxed) != 0) return 0;
  sltspin();
  // Without the lock NLS runs unlocked, and the next call tries again.
  const i32 result = slxmxinit();
  if (result == 0) started.store(1, std::memory_order_release);
  return result;
}
