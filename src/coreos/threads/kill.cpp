// Ending another thread. Its SIGTERM handler is registered for as long as some thread has yet to receive the signal.
// That handler takes the kill mutex, so nobody holds the mutex without blocking SIGTERM.

#include "sltsk.h"
#include "src/coreos/platform/threads.h"
#include "src/coreos/signals/registration.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

bool begin_kill(sltsctx& ctx) {
  const MaskGuard mask{only_signal(SIGTERM)};
  const LockGuard guard{ctx.kill_mutex};
  if (ctx.pending_kills == 0) {
    slerr err;
    const i32 id = register_for_all_threads(&err, SIGTERM, function_cast(SltsqSigFunc), &ctx);
    if (id < 0) return false;
    ctx.kill_handler = id;
  }
  ++ctx.pending_kills;
  return true;
}

void end_kill(sltsctx& ctx) {
  const MaskGuard mask{only_signal(SIGTERM)};
  const LockGuard guard{ctx.kill_mutex};
  slerr err;
  if (ctx.pending_kills != 0 && --ctx.pending_kills == 0) {
    unregister_for_all_threads(&err, SIGTERM, ctx.kill_handler);
  }
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltstkill(sltsctx* ctx, const sltsthnd* thread) {
  if (thread == nullptr || *thread == nullptr) return SLTS_NO_THREAD_GIVEN;
  const platform::ThreadId target = (*thread)->id;
  if (const int error = platform::signal_thread(target, 0)) return -error;
  platform::prepare_for_thread_exit();
  if (ctx == nullptr || !begin_kill(*ctx)) return SLTS_FAILED;
  const int error = platform::signal_thread(target, SIGTERM);
  if (error != 0) end_kill(*ctx);
  return -error;
}

extern "C" void SltsqSigFunc(i32 /*signal*/, void* ctx) {
  if (ctx != nullptr) end_kill(*static_cast<sltsctx*>(ctx));
  sltsttr(nullptr);
}
