// Starting and stopping the helper thread.

#include <cerrno>
#include <utility>

#include "src/coreos/signals/helper.h"
#include "src/coreos/signals/master.h"
#include "src/coreos/signals/requests.h"
#include "src/coreos/signals/tables.h"
#include "src/support/heap.h"
#include "src/support/locks.h"

constinit u32 sslssthreaded = 0;
constinit sltsctx* sslsssltsctx = nullptr;
constinit sslssrmx sslssrecursivemx{};

namespace vornik::core {
namespace {

constinit pthread_mutex_t mode_mutex = PTHREAD_MUTEX_INITIALIZER;

void set_mode(u32 mode) { std::atomic_ref{sslssthreaded}.store(mode); }

/** Waits until the helper has its fault handlers, so that it never changes a disposition behind the host's back. */
bool start_helper(sslsscallback callback, u32 timeout) {
  auto* helper = create<sslsshelper>(callback, timeout);
  if (helper == nullptr) return false;
  const MaskGuard inherited_by_helper{asynchronous_signals()};
  sem_init(&helper_started, 0, 0);
  if (sltstspawn(sslsssltsctx, sslssthrsig, helper, nullptr, nullptr, 0, SLTS_SPAWN_DETACHED) != SLTS_OK) {
    destroy(helper);
    return false;
  }
  while (sem_wait(&helper_started) != 0) continue;
  return true;
}

bool stop_helper(sslssreq& terminate) {
  sslssreq acknowledgement;
  const bool acknowledged = send_to_helper(terminate) && read_request(terminate.reply_pipe[kReadEnd], acknowledgement);
  return close_pipe(terminate.reply_pipe) && acknowledged;
}

/** Waits for whoever is still changing the tables, then drops both references to the thread layer. */
bool leave_thread_layer() {
  sslssrecursivemx_acquire(&sslssrecursivemx);
  sslssrecursivemx_cleanup(&sslssrecursivemx);
  sslssrecursivemx_destroy(&sslssrecursivemx);
  return sltster(std::exchange(sslsssltsctx, nullptr)) == SLTS_OK;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sslssinit(u32 mode, sslsscallback callback, u32 timeout) {
  if (auto* master = foreign_master(SSLSS_FUNC_INIT, sslssinit)) return master(mode, callback, timeout);
  const LockGuard guard{mode_mutex};
  if (mode == 0 || is_threaded()) return 0;
  sltspin();
  sslsssltsctx = sltsini();
  if (sslsssltsctx == nullptr) return -1;
  sslssrecursivemx_init(&sslssrecursivemx);
  if (open_pipe(sslssfd)) {
    set_mode(mode);
    if (start_helper(callback, timeout)) return 0;
    set_mode(0);
    close_service_pipe();
  }
  leave_thread_layer();
  return -1;
}

extern "C" i32 sslssterm() {
  if (auto* master = foreign_master(SSLSS_FUNC_TERM, sslssterm)) return master();
  const LockGuard guard{mode_mutex};
  if (!is_threaded()) return 0;
  sslssreq terminate = new_request(SSLSS_REQUEST_TERMINATE);
  if (!open_pipe(terminate.reply_pipe)) return -1;
  set_mode(0);
  const bool stopped = stop_helper(terminate);
  const bool closed = close_service_pipe();
  return leave_thread_layer() && stopped && closed ? 0 : -1;
}

extern "C" i32 sslssThreadKill(slerr* err, u32 thread, u32 signal) {
  enum Reason { kUnthreaded = 1, kNotSent = 2 };
  clear_code(err);
  if (!is_threaded()) return refuse(err, {.code = SLERR_SIGNAL_KILL_FAILED, .info = {kUnthreaded}});
  sslssreq request = new_request(SSLSS_REQUEST_KILL);
  request.kill = {thread, signal};
  return send_to_helper(request) ? 0 : refuse(err, {SLERR_SIGNAL_KILL_FAILED, errno, {kNotSent}});
}
