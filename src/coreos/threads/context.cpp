/*
 * Keeps one reference-counted context for the process in sltsqgc, created by the first sltsini and
 * freed by the sltster that drops the last reference, both under sltsqgm. The context's mutex can
 * be taken in two ways: sltskla and its siblings use the tracked mutex, while sltspla and its
 * siblings lock the plain pthread mutex inside the same cell. The plain calls read sltsqgc
 * directly, so a context must exist before they are used.
 */
#include <atomic>
#include <cstdlib>
#include <utility>

#include "slts.h"
#include "sltsk.h"
#include "src/support/locks.h"
#include "src/support/run_mode.h"

constinit u32 slts_runmode = SLTS_RUNMODE_PROCESS;
constinit u32 sltsqgi = 0;
constinit pthread_mutex_t sltsqgm = PTHREAD_MUTEX_INITIALIZER;
constinit sltsctx* sltsqgc = nullptr;

namespace vornik::core {
namespace {

constinit thread_local u32 slts_runstatus_ = 0;

// Such a thread gets null from sltsini and SLTS_OK from sltster, and neither call touches the
// reference count.
bool thread_is_left_alone() { return runs_per_thread() && slts_runstatus_ == SLTS_STATUS_UNMANAGED; }

// Also takes apart a half-built context: calloc left its cells null, so the check here and the one
// in sltsmxd pass over a mutex that was never made.
void free_context(sltsctx* ctx) {
  if (ctx->mutex.cell != nullptr) {
    pthread_mutex_destroy(&ctx->mutex.cell->plain);
    sltskmdes(ctx, &ctx->mutex);
  }
  sltsmxd(ctx, &ctx->kill_mutex);
  sltskjfree(ctx);
  std::free(ctx);
}

sltsctx* new_context() {
  auto* ctx = static_cast<sltsctx*>(std::calloc(1, sizeof(sltsctx)));
  if (ctx == nullptr) return nullptr;
  // Comes before the steps that can fail, because free_context destroys the registry's mutex.
  sltskjinit(ctx);
  if (sltskminit(ctx, &ctx->mutex) == SLTS_OK) {
    pthread_mutex_init(&ctx->mutex.cell->plain, nullptr);
    if (sltsmxi(ctx, &ctx->kill_mutex) == SLTS_OK) return ctx;
  }
  free_context(ctx);
  return nullptr;
}

// Wraps the plain mutex in a temporary sltsmx, which is enough because the sltsmn calls read
// nothing but its cell.
i32 on_plain_mutex(i32 (*operation)(sltsctx*, sltsmx*)) {
  sltsmx mutex{.cell = &sltsqgc->mutex.cell->plain};
  return operation(sltsqgc, &mutex);
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" u32 slts_get_running_status() { return slts_runstatus_; }
extern "C" void slts_set_running_status(u32 status) { slts_runstatus_ = status; }

extern "C" void sltspin() { std::atomic_ref{sltsqgi}.store(1, std::memory_order_relaxed); }

extern "C" sltsctx* sltsini() {
  if (thread_is_left_alone()) return nullptr;
  const LockGuard guard{sltsqgm};
  if (sltsqgc == nullptr) sltsqgc = new_context();
  if (sltsqgc != nullptr) ++sltsqgc->references;
  return sltsqgc;
}

extern "C" i32 sltster(sltsctx* ctx) {
  if (thread_is_left_alone()) return SLTS_OK;
  const LockGuard guard{sltsqgm};
  if (ctx == nullptr || ctx != sltsqgc) return SLTS_FAILED;
  if (--ctx->references == 0) free_context(std::exchange(sltsqgc, nullptr));
  return SLTS_OK;
}

extern "C" i32 sltspla() { return on_plain_mutex(sltsmna); }
extern "C" i32 sltsplr() { return on_plain_mutex(sltsmnr); }
extern "C" i32 sltsplt() { return on_plain_mutex(sltsmnt); }

extern "C" i32 sltsrsa() { return sltspla(); }
extern "C" i32 sltsrsr() { return sltsplr(); }
extern "C" i32 sltsrst() { return sltsplt(); }

extern "C" void sltskla(sltsctx* ctx) { sltskmacq(ctx, &ctx->mutex); }
extern "C" void sltsklr(sltsctx* ctx) { sltskmrel(ctx, &ctx->mutex); }
extern "C" i32 sltsklt(sltsctx* ctx) { return sltskmtacq(ctx, &ctx->mutex); }
