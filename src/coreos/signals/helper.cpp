/*
 * Runs the helper thread, which reads requests from a pipe and serves them one at a time. Through
 * an alarm queue it sets timers for other threads and signals their owners, who run the handlers
 * themselves; other signals forwarded to it go to the host's callback. The loop runs under
 * survives(), so that a fault leads to recovery and another round instead of ending the thread.
 * The request being served stays in the helper object, where recovery can still reach and abandon
 * it.
 */
#include "src/coreos/signals/helper.h"

#include <poll.h>

#include <cstring>
#include <utility>

#include "src/coreos/platform/threads.h"
#include "src/coreos/signals/alarm_queue.h"
#include "src/coreos/signals/registration.h"
#include "src/coreos/signals/requests.h"
#include "src/support/heap.h"

namespace vornik::core {

constinit sem_t helper_started{};

namespace {

// The signals for which the helper keeps sslsshandler installed.
constinit std::array<bool, SSLSS_LAST_SIGNAL + 1> watched{};

void answer_alarm_request(sslssreq& request, AlarmQueue::Outcome outcome) {
  sslssreq answer = new_request(SSLSS_REQUEST_ALARM_REPLY);
  answer.reply.status = outcome.code == 0 ? 0 : -1;
  answer.reply.error.code = outcome.code;
  answer.reply.thread = request.alarm.thread;
  answer.reply.sequence = request.alarm.sequence;
  if (outcome.timer != nullptr) {
    answer.reply.expiry = outcome.timer->expiry;
    answer.reply.entry = outcome.timer->entry;
    answer.reply.exclusive = outcome.timer->exclusive;
  }
  request.type = SSLSS_REQUEST_NONE;  // once answered, its pipe may be closed
  write_request(request.alarm.reply_pipe[kWriteEnd], answer);
}

/** Whether the owner of an expired timer is to be signalled. If not, it will not run the alarm with a later one. */
bool reaches_owner(sslsstimer& timer) {
  // offer() is called for its effect on a held entry, which remembers the alarm as pending; the
  // copy is not used. Without an owner the timer fails the check in the thread's take_due(), so
  // the alarm is not run there.
  if (!offer(timer.entry)) timer.owner = kNoThread;
  return timer.owner != kNoThread;
}

/** False when no timer had expired. */
bool signal_owners_of_expired(const AlarmQueue& queue) {
  bool any = false;
  u32 signalled = kNoThread;  // one signal serves all due alarms of a thread
  while (sslsstimer* timer = queue.take_expired()) {
    any = true;
    // The exchange stores this owner and returns the one before. For timers of owners A, A and B
    // in turn, A is signalled once and B once.
    if (reaches_owner(*timer) && std::exchange(signalled, timer->owner) != timer->owner) {
      platform::signal_thread(timer->owner, SIGALRM);
    }
  }
  return any;
}

void serve_signal(sslsshelper& helper) {
  const auto& delivery = helper.request.delivery;
  // The forwarding thread does not wait, so the siginfo that it pointed to may be gone. The head
  // travelled inside the request; the rest of the copy stays zero, and the interrupted context is
  // not passed on at all.
  siginfo_t copy{};
  std::memcpy(&copy, delivery.info_head, sizeof delivery.info_head);
  const auto signal = static_cast<i32>(delivery.signal);
  const auto serve = signal == SIGALRM ? sslssHelpertehdlr : sslssHelperAsynchHdlr;
  serve(&helper, signal, delivery.info != nullptr ? &copy : nullptr, nullptr);
}

/** False when the request is to stop. */
bool serve_request(sslsshelper& helper) {
  const sslssreq& request = helper.request;
  switch (request.type) {
    case SSLSS_REQUEST_SIGNAL: serve_signal(helper); break;
    case SSLSS_REQUEST_ALARM: sslssHelperalck(&helper); break;
    case SSLSS_REQUEST_INSTALL:
      if (request.signal_to_install < watched.size()) watched[request.signal_to_install] = true;
      break;
    case SSLSS_REQUEST_KILL: platform::signal_thread(request.kill.thread, static_cast<int>(request.kill.signal)); break;
    case SSLSS_REQUEST_CLOSE: close_pipe(request.reply_pipe); break;
    // The request itself goes back as the acknowledgement, and then the loop ends.
    case SSLSS_REQUEST_TERMINATE: write_request(request.reply_pipe[kWriteEnd], request); return false;
    default: break;
  }
  return true;
}

/** Serves requests until it is told to stop or its pipe breaks. `torn` says that the request is only partly read. */
void serve_requests(sslsshelper& helper, i32 pipe, bool& torn) {
  const Trail trail{helper};
  // A fault in the middle of a read leaves `torn` set, and the next call then returns at once. The
  // place in the pipe is lost by then, and later bytes could not be told apart as requests.
  while (!torn) {
    trail.mark(SSLSS_AT_REST);
    sslssCheckHandler();
    if (helper.pending == 0) {
      pollfd readable{.fd = pipe, .events = POLLIN};
      // A timeout or an interrupted poll only starts another round, so the installed handlers are
      // checked again even when no request comes.
      if (poll(&readable, 1, static_cast<int>(helper.timeout)) <= 0) continue;
      torn = true;
      settle();
      if (!read_request(pipe, helper.request)) return;
      torn = false;
    }
    if (!serve_request(helper)) return;
    helper.request.type = SSLSS_REQUEST_NONE;  // a fault at rest must not bring it back
    helper.pending = 0;
  }
}

bool register_fault_handlers(sslssfault& fault) {
  constexpr u32 kFlags = SSLSS_EXCLUSIVE | SSLSS_SOLE | SSLSS_NO_RESTART;
  for (const i32 signal : {SIGSEGV, SIGBUS, SIGILL}) {
    const Registration handler{signal, function_cast(sslssHelperHandler), &fault, kFlags};
    if (register_handler(nullptr, Scope::Thread, handler) < 0) return false;
  }
  return true;
}

void run_helper(sslsshelper& helper) {
  const i32 pipe = sslssfd[kReadEnd];
  sslssfault fault{.mode = SSLSS_ANSWER_REPAIR, .helper = &helper};
  helper.checkpoint = SSLSS_AT_REST;
  helper.request.type = SSLSS_REQUEST_NONE;
  watched = {};
  sslssBlockAsynchSignals();

  const bool guarded = register_fault_handlers(fault);
  // Posted even after a failure, so that a thread waiting for the start is not left hanging.
  sem_post(&helper_started);
  if (!guarded) {
    ask_host(helper, SSLSS_EVENT_FAULT, nullptr, nullptr);
    sslsscrash();
  }
  // It lives outside survives(), so its value outlasts the jump out of a fault. Each fault ends
  // one run of serve_requests(); after the recovery the loop starts another.
  bool torn = false;
  while (!survives(fault, [&] { serve_requests(helper, pipe, torn); })) sslssHelperRecovery(&fault);
  free_thread_table();
}

}  // namespace

void ask_host(sslsshelper& helper, i32 event, void* argument, void* third) {
  i32 answer = helper.callback != nullptr ? helper.callback(event, argument, third) : SSLSS_ANSWER_END_AT_NEXT_FAULT;
  if (answer == SSLSS_ANSWER_END) sslsscrash();
  // A dropped event cannot be repaired, so that answer is stored as the milder one that a missing
  // callback also gives.
  if (event == SSLSS_EVENT_DROPPED && answer == SSLSS_ANSWER_REPAIR) answer = SSLSS_ANSWER_END_AT_NEXT_FAULT;
  helper.last_answer = answer;
}

void abandon_request(sslsshelper& helper) {
  // answer_alarm_request() clears the type before it writes, so a fault after that point brings no
  // second reply to a pipe that may be closed.
  if (helper.request.type == SSLSS_REQUEST_ALARM) answer_alarm_request(helper.request, {SLERR_SIGNAL_ALARM_FAILED});
  helper.request.type = SSLSS_REQUEST_NONE;
  helper.pending = 0;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" void* sslssthrsig(void* helper) {
  run_helper(*static_cast<sslsshelper*>(helper));
  // The thread owns the helper object and frees it here, so nobody may use it once the thread has
  // been told to stop.
  destroy(static_cast<sslsshelper*>(helper));
  return nullptr;
}

extern "C" void sslssCheckHandler() {
  for (i32 signal = 1; signal <= SSLSS_LAST_SIGNAL; ++signal) {
    // Other code may have replaced the dispatcher since it was installed; only watched signals are
    // taken back.
    if (watched[signal] && sslsigprobe(signal) != function_cast(sslsshandler)) {
      install_dispatcher(signal, sslssglobuf[signal].action_flags);
    }
  }
}

extern "C" void sslssHelperalck(sslsshelper* helper) {
  const auto& alarm = helper->request.alarm;
  const auto fire = [](sslsstimer& timer) {
    if (reaches_owner(timer)) platform::signal_thread(timer.owner, SIGALRM);
  };
  // Acquired and released by hand because a fault leaves by siglongjmp, which a guard with a
  // destructor would not allow.
  sslssrecursivemx_acquire(&sslssrecursivemx);
  const AlarmQueue queue{Trail{*helper}};
  answer_alarm_request(helper->request, queue.set(alarm.id, delay_of(alarm.time), alarm.thread, fire));
  sslssrecursivemx_release(&sslssrecursivemx);
}

extern "C" void sslssHelpertehdlr(sslsshelper* helper, i32 /*signal*/, void* info, void* interrupted) {
  const Delivery delivery{SIGALRM, info, interrupted};
  const Trail trail{*helper};
  const AlarmQueue queue{trail};
  sslssrecursivemx_acquire(&sslssrecursivemx);
  // came_early() is asked only when no timer had expired. If neither holds, the signal was meant
  // for someone else and goes to the displaced handler.
  const bool is_ours = signal_owners_of_expired(queue) || queue.came_early(delivery);
  queue.arm_for_next();
  const Disposition previous = previous_disposition(SIGALRM);
  sslssrecursivemx_release(&sslssrecursivemx);
  if (is_ours) return;
  // Marked after the mutex is released and just before foreign code runs, so that the trail shows
  // where a fault in it happened.
  trail.mark(SSLSS_AT_PREVIOUS_DISPOSITION);
  chain(previous, delivery);
}

extern "C" void sslssHelperAsynchHdlr(sslsshelper* helper, i32 signal, void* info, void* /*interrupted*/) {
  u32 number = signal;
  ask_host(*helper, SSLSS_EVENT_SIGNAL, &number, info);
}

extern "C" void sslssHelperNotify(sslsshelper* helper, i32 event, void* argument) {
  ask_host(*helper, event, argument, nullptr);
}
