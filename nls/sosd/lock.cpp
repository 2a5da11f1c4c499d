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

constinit thread_local u32 lxzinit_flagt_ = 0;
constinit pthread_mutex_t start_up_mutex = PTHREAD_MUTEX_INITIALIZER;

sltsctx* lock_context() { return std::atomic_ref(slx_sltscontext).load(std::memory_order_acquire); }

bool create_lock(sltsctx* context) {
  if (sltsmxi(context, &slx_global_lock) != 0) return false;
  if (sltstidinit(context, &slx_current_tid) != 0) {
    sltsmxd(context, &slx_global_lock);
    return false;
  }
  sltstan(context, &slx_current_tid);
  slx_lock_count = 0;
  return true;
}

}  // namespace

NlsLock::NlsLock() {
  sltsctx* context = lock_context();
  if (context == nullptr || runs_per_thread()) return;
  if (sltstcu(&slx_current_tid) == 0) {
    sltsmna(context, &slx_global_lock);
    sltstgi(context, &slx_current_tid);
  }
  ++slx_lock_count;
  held_ = true;
}

NlsLock::~NlsLock() {
  if (!held_ || --slx_lock_count != 0) return;
  sltstan(lock_context(), &slx_current_tid);
  sltsmnr(lock_context(), &slx_global_lock);
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

extern "C" i32 slxmxinit(void) {
  if (runs_per_thread()) return 0;
  sltsctx* context = sltsini();
  const bool created = context != nullptr && create_lock(context);
  // Other threads take the context as the sign that the lock is ready.
  std::atomic_ref(slx_sltscontext).store(created ? context : nullptr, std::memory_order_release);
  return created || context == nullptr ? 0 : sltster(context);
}

extern "C" i32 lxzinit(void) {
  const std::atomic_ref started(process_or_thread(lxzinit_flagp, lxzinit_flagt_));
  if (started.load(std::memory_order_acquire) != 0) return 0;
  const LockGuard guard(start_up_mutex);
  if (started.load(std::memory_order_relaxed) != 0) return 0;
  sltspin();
  const i32 result = slxmxinit();
  started.store(1, std::memory_order_release);
  return result;
}
