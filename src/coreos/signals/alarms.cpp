// Alarms as the thread that sets and receives them sees them, in both modes.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "src/coreos/platform/threads.h"
#include "src/coreos/signals/alarm_queue.h"
#include "src/coreos/signals/master.h"
#include "src/coreos/signals/requests.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

// This bounds one silent stretch and not the whole wait: a reply to another request, or a signal
// that interrupts the poll, starts the two minutes afresh.
constexpr int kReplyTimeoutMilliseconds = 120'000;

struct DueAlarm {
  u32 id;
  bool exclusive;
};

DueAlarm due(const sslsstimer& timer) { return {timer.entry->id, timer.exclusive != 0}; }

// All threads share the SIGALRM entries and any may free one, so this is the one delivery that looks under the guard.
void run_alarm(u32 id, const Delivery& delivery) {
  // The guard ends with this lambda, so the handler runs with the table unlocked and on the copy
  // that offer() made. If the entry has gone, offer() gets null and nothing runs.
  const auto accepted = [&] {
    const TableGuard guard{SIGALRM};
    return offer(find_entry(find_record(Scope::Process, SIGALRM), id));
  }();
  if (accepted) call_handler(*accepted, delivery);
}

/** Unthreaded, the handler of SIGALRM serves the process's queue itself. */
struct ProcessAlarms : AlarmQueue {
  std::optional<DueAlarm> take_due() const {
    const sslsstimer* timer = take_expired();
    return timer != nullptr ? std::optional{due(*timer)} : std::nullopt;
  }
};

/** Threaded, the helper serves the queue and signals the owners, each of which knows its own alarms. */
struct ThreadAlarms {
  static std::optional<DueAlarm> take_due() {
    if (thread_table() == nullptr) return std::nullopt;
    const TableGuard guard{SIGALRM};
    const u32 now = sslssgettime();
    for (ThreadAlarm* alarm = thread_table()->alarms; alarm != nullptr; alarm = alarm->next) {
      if (!alarm->active || time_until(alarm->expiry, now) > 0) continue;
      // Cleared before the owner is checked, so that each note is used up at once. take_due()
      // starts from the head of the list at every call and would otherwise meet the same note for
      // ever.
      alarm->active = false;
      // Another thread may have moved, cancelled or unregistered it.
      const sslsshdlrent* entry = find_entry(find_record(Scope::Process, SIGALRM), alarm->id);
      if (entry != nullptr && entry->timer->owner == platform::current_thread()) return due(*entry->timer);
    }
    return std::nullopt;
  }

  static bool came_early(const Delivery& /*delivery*/) { return false; }
  static void arm_for_next() {}
};

template <class Alarms>
void deliver_alarms(const Alarms& alarms, const Delivery& delivery) {
  sslsetprec(SSLSS_PRECISION_53_BITS);
  const SavedMask mask{only_signal(SIGALRM)};
  const ExclusiveSignals others{delivery};
  bool any_due = false;
  u32 exclusive_id = 0;
  while (const auto alarm = alarms.take_due()) {
    any_due = true;
    // An exclusive handler may never return, so only its id is kept here. It runs last, when the
    // other due alarms are done, the next one is armed and the signals are open again.
    if (alarm->exclusive) {
      exclusive_id = alarm->id;
    } else {
      run_alarm(alarm->id, delivery);
    }
  }
  if (!any_due && !alarms.came_early(delivery)) chain(previous_disposition(SIGALRM), delivery);
  alarms.arm_for_next();
  mask.restore();
  others.unblock();
  if (exclusive_id != 0) run_alarm(exclusive_id, delivery);
}

i32 set_process_alarm(slerr* err, u32 id, sslsstime time) {
  const SavedMask mask{asynchronous_signals()};
  // If set() fires the timer itself, the handler runs in the calling thread with the asynchronous
  // signals still blocked. There is no siginfo or interrupted context then, so both stay null.
  const auto fire = [](sslsstimer& timer) { run_alarm(timer.entry->id, {SIGALRM}); };
  const u32 code = AlarmQueue{}.set(id, delay_of(time), platform::current_thread(), fire).code;
  mask.restore();
  return code == 0 ? 0 : refuse(err, {code});
}

bool await_reply(const sslssreq& request, sslssreq& reply) {
  pollfd readable{.fd = request.alarm.reply_pipe[kReadEnd], .events = POLLIN};
  while (TEMP_FAILURE_RETRY(poll(&readable, 1, kReplyTimeoutMilliseconds)) > 0 && read_request(readable.fd, reply)) {
    // Both the number and the thread must match; any other reply is dropped and the wait goes on.
    if (reply.reply.sequence == request.alarm.sequence && reply.reply.thread == request.alarm.thread) return true;
  }
  return false;
}

/** The helper may still answer on this pipe, so it closes the pipe itself, when it gets that far. */
void abandon_reply_pipe(const i32 (&ends)[2]) {
  sslssreq request = new_request(SSLSS_REQUEST_CLOSE);
  std::ranges::copy(ends, request.reply_pipe);
  if (!send_to_helper(request)) close_pipe(ends);
}

// Who closes the pipe depends on how far the request got. This function does so if it was not sent
// or was answered; after a wait in vain the pipe passes to abandon_reply_pipe().
bool ask_helper(ThreadTable& table, u32 id, sslsstime time, sslssreq& reply) {
  sslssreq request = new_request(SSLSS_REQUEST_ALARM);
  request.alarm = {.id = id, .time = time, .thread = platform::current_thread(), .sequence = ++table.alarm_requests};
  if (!open_pipe(request.alarm.reply_pipe)) return false;
  const bool sent = send_to_helper(request);
  if (sent && !await_reply(request, reply)) {
    abandon_reply_pipe(request.alarm.reply_pipe);
    return false;
  }
  close_pipe(request.alarm.reply_pipe);
  return sent;
}

// False only when an active alarm gets no memory for its note. Cancelling an alarm that was never
// noted succeeds and creates nothing.
bool note_alarm(ThreadTable& table, u32 id, u32 expiry, bool active) {
  // take_due() walks this list from the SIGALRM handler, so that signal must not arrive while the
  // list changes.
  const MaskGuard uninterrupted{asynchronous_signals()};
  ThreadAlarm*& alarm = table.link_to_alarm(id);
  if (alarm == nullptr && active) alarm = create<ThreadAlarm>(id);
  if (alarm == nullptr) return !active;
  alarm->expiry = expiry;
  alarm->active = active;
  return true;
}

i32 set_thread_alarm(slerr* err, u32 id, sslsstime time) {
  ThreadTable* table = ensure_thread_table();
  sslssreq reply;
  if (table == nullptr || !ask_helper(*table, id, time, reply)) return refuse(err, {SLERR_SIGNAL_ALARM_FAILED});
  if (reply.reply.status < 0) return refuse(err, reply.reply.error);
  if (note_alarm(*table, id, reply.reply.expiry, delay_of(time) != 0)) return 0;
  // The helper has the alarm but this thread has no note of it, so take_due() would never find it.
  // The zero time withdraws it, and the answer no longer matters.
  ask_helper(*table, id, {}, reply);
  return refuse(err, {SLERR_SIGNAL_ALARM_FAILED});
}

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" i32 sslssalck(slerr* err, u32 id, sslsstime time) {
  if (auto* master = foreign_master(SSLSS_FUNC_ALCK, sslssalck)) return master(err, id, time);
  clear_code(err);
  return is_threaded() ? sslssThreadalck(err, id, time) : set_process_alarm(err, id, time);
}

extern "C" i32 sslssThreadalck(slerr* err, u32 id, sslsstime time) {
  clear_code(err);
  // The helper may signal this thread as soon as it has set the alarm, before note_alarm() has
  // run. Blocked, the signal stays pending until restore(), when take_due() can find the note. Let
  // in earlier, it would find nothing due and go to the displaced handler.
  const SavedMask mask{only_signal(SIGALRM)};
  const i32 result = set_thread_alarm(err, id, time);
  mask.restore();
  return result;
}

extern "C" void sslsstehdlr(i32 /*signal*/, void* info, void* interrupted) {
  deliver_alarms(ProcessAlarms{}, {SIGALRM, info, interrupted});
}

extern "C" void sslssThreadtehdlr(i32 /*signal*/, void* info, void* interrupted) {
  deliver_alarms(ThreadAlarms{}, {SIGALRM, info, interrupted});
}

extern "C" i32 sslss_alarm_signaled() { return 0; }
extern "C" i32 sslss_thr_alarm_init() { return 0; }
extern "C" void sslss_alarm_dispatch() {}
extern "C" void sslss_thr_alarm_destroy() {}
