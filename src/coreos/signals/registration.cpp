// Adding and removing handlers.

#include "src/coreos/signals/registration.h"

#include <utility>

#include "src/coreos/platform/threads.h"
#include "src/coreos/signals/alarm_queue.h"
#include "src/coreos/signals/delivery.h"
#include "src/coreos/signals/master.h"
#include "src/coreos/signals/requests.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

/** The code with which a record turns a registration down, or 0. */
u32 objection(sslsssigrec& record, const Registration& wanted) {
  const bool is_disposition = wanted.has(SSLSS_DISPOSITION);
  if (!is_disposition && !is_function(wanted.handler)) return SLERR_SIGNAL_REFUSED;
  if (!is_disposition || record.disposition_count == 0) {
    if (record.sole != 0) return SLERR_SIGNAL_REFUSED;
    if (wanted.has(SSLSS_SOLE | SSLSS_DISPOSITION) && !entries_of(record).is_empty()) return SLERR_SIGNAL_IN_USE;
  }
  if (wanted.has(SSLSS_EXCLUSIVE) && record.exclusive_id != 0) return SLERR_SIGNAL_SECOND_EXCLUSIVE;
  const auto is_same = [&](const sslsshdlrent& entry) {
    return entry.handler == wanted.handler && entry.context == wanted.context;
  };
  return !is_disposition && entries_of(record).find(is_same) != nullptr ? SLERR_SIGNAL_DUPLICATE : 0;
}

/** A handler that is already there keeps the flags that it relies on. */
u32 action_flags(const Registration& wanted, Disposition found) {
  if (is_function(found.handler) && !wanted.has(SSLSS_DISPOSITION)) return found.flags | SA_SIGINFO;
  return SA_SIGINFO | (wanted.has(SSLSS_NO_RESTART) ? 0 : SA_RESTART) | (wanted.has(SSLSS_ON_STACK) ? SA_ONSTACK : 0) |
         (wanted.has(SSLSS_DISPOSITION) ? SA_NOCLDWAIT : 0);
}

void remember_previous(i32 signal, Disposition previous) {
  sslssglobuf[signal].previous_flags = previous.flags;
  sslssglobuf[signal].previous_handler = previous.handler;
}

bool is_own_doing(i32 signal, Disposition found) {
  return is_function(found.handler) ? found.handler == function_cast(sslsshandler)
                                    : !entries_of(sslssglobuf[signal]).is_empty();
}

/** Takes a signal over for a record's first entry. Another thread may receive it at once, so the notes come first. */
bool take_signal(sslsssigrec& record, const Registration& wanted) {
  const i32 signal = wanted.signal;
  const auto found = current_disposition(signal);
  if (!found) return false;
  const Disposition remembered = previous_disposition(signal);
  if (!is_own_doing(signal, *found)) remember_previous(signal, *found);
  const u32 flags = action_flags(wanted, *found);
  const u32 former_flags = std::exchange(sslssglobuf[signal].action_flags, flags);

  const bool needs_dispatch = is_threaded() || is_function(wanted.handler);
  if (needs_dispatch ? install_dispatcher(signal, flags) : install(signal, {wanted.handler, flags})) {
    record.action_flags = flags;
    return true;
  }
  remember_previous(signal, remembered);
  sslssglobuf[signal].action_flags = former_flags;
  return false;
}

bool give_signal_back(i32 signal) {
  const Disposition previous = previous_disposition(signal);
  if (!(is_default(previous.handler) ? install(signal, {}) : reinstate(signal, previous))) return false;
  remember_previous(signal, {});
  return true;
}

bool make_deliveries_arrive(sslsssigrec& record, const Registration& wanted) {
  if (entries_of(record).is_empty()) return take_signal(record, wanted);
  return !is_switched_off(record) || install_dispatcher(wanted.signal, record.action_flags);
}

i32 link_entry(sslsssigrec& record, sslsshdlrent& entry, const Registration& wanted) {
  entry.handler = wanted.handler;
  entry.context = wanted.context;
  entry.thread = wanted.has(kForAllThreads) ? kNoThread : platform::current_thread();
  entry.extended = wanted.has(SSLSS_EXTENDED);
  entry.id = ++record.last_id;
  if (wanted.has(SSLSS_EXCLUSIVE)) record.exclusive_id = entry.id;
  if (wanted.has(SSLSS_SOLE | SSLSS_DISPOSITION)) record.sole = 1;
  if (wanted.has(SSLSS_DISPOSITION)) ++record.disposition_count;
  link_after(record.head, entry);
  count_listener(wanted.signal, 1);
  return static_cast<i32>(entry.id);
}

i32 add_entry(slerr* err, Scope scope, const Registration& wanted, bool& is_first) {
  const TableGuard guard{wanted.signal};
  sslsssigrec* record = ensure_record(scope, wanted.signal);
  if (record == nullptr) return -1;
  if (const u32 code = objection(*record, wanted)) {
    return refuse(err, {.code = code, .info = {wanted.signal, reinterpret_cast<i64>(wanted.handler)}});
  }
  sslsshdlrent* entry = new_entry(scope, wanted.signal);
  if (entry == nullptr) return -1;
  if (!make_deliveries_arrive(*record, wanted)) {
    free_entry(scope, entry);
    return refuse_action(err, wanted.signal);
  }
  is_first = entries_of(*record).is_empty();
  return link_entry(*record, *entry, wanted);
}

void forget_thread_alarm(u32 id) {
  if (thread_table() == nullptr) return;
  ThreadAlarm*& link = thread_table()->link_to_alarm(id);
  if (link != nullptr) destroy(std::exchange(link, link->next));
}

void remove_entry(Scope scope, i32 signal, sslsssigrec& record, sslsshdlrent& entry) {
  if (entry.timer != nullptr) {
    AlarmQueue{}.withdraw(entry.id);
    forget_thread_alarm(entry.id);
  }
  unlink_entry(record, entry);
  free_entry(scope, &entry);
  count_listener(signal, -1);
}

i32 unregister_handler(slerr* err, Scope scope, i32 signal, u32 id) {
  const TableGuard guard{signal};
  sslsssigrec* record = find_record(scope, signal);
  sslsshdlrent* entry = find_entry(record, id);
  if (entry == nullptr) return refuse(err, {SLERR_SIGNAL_NO_SUCH_HANDLER});
  remove_entry(scope, signal, *record, *entry);
  if (is_threaded() || !entries_of(*record).is_empty()) return 0;
  return give_signal_back(signal) ? 0 : refuse_action(err, signal);
}

void remove_process_entries_of(platform::ThreadId thread) {
  const auto is_its_own = [&](const sslsshdlrent& entry) { return entry.thread == thread; };
  for (i32 signal = 1; signal <= SSLSS_LAST_SIGNAL; ++signal) {
    sslsssigrec* record = find_record(Scope::Process, signal);
    if (record == nullptr || sslssIsSynchSignal(signal) != 0) continue;
    while (sslsshdlrent* entry = entries_of(*record).find(is_its_own))
      remove_entry(Scope::Process, signal, *record, *entry);
  }
}

}  // namespace

i32 register_handler(slerr* err, Scope scope, const Registration& wanted) {
  bool is_first = false;
  const i32 id = add_entry(err, scope, wanted, is_first);
  // Sent without the mutex, which the helper may need before it can make room in its pipe.
  if (is_first && is_threaded()) {
    sslssreq request = new_request(SSLSS_REQUEST_INSTALL);
    request.signal_to_install = wanted.signal;
    send_to_helper(request);
  }
  return id;
}

i32 register_for_all_threads(slerr* err, i32 signal, sslssfunc handler, void* context) {
  if (auto* master = foreign_master(SSLSS_FUNC_REGHDLR, sslssreghdlr)) return master(err, signal, handler, context, 0);
  clear_code(err);
  return register_handler(err, Scope::Process, {signal, handler, context, kForAllThreads});
}

i32 unregister_for_all_threads(slerr* err, i32 signal, u32 id) {
  if (auto* master = foreign_master(SSLSS_FUNC_UNREGHDLR, sslssunreghdlr)) return master(err, signal, id);
  clear_code(err);
  return unregister_handler(err, Scope::Process, signal, id);
}

bool is_switched_off(sslsssigrec& record) {
  const auto is_listening = [](const sslsshdlrent& entry) { return entry.state != SSLSS_DISABLED; };
  return !is_threaded() && entries_of(record).find(is_listening) == nullptr;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sslssreghdlr(slerr* err, i32 signal, sslssfunc handler, void* context, u32 flags) {
  if (auto* master = foreign_master(SSLSS_FUNC_REGHDLR, sslssreghdlr)) {
    return master(err, signal, handler, context, flags);
  }
  clear_code(err);
  if (!is_valid_signal(signal)) return refuse_signal(err, signal);
  return register_handler(err, scope_of(signal), {signal, handler, context, flags & ~kForAllThreads});
}

extern "C" i32 sslssunreghdlr(slerr* err, i32 signal, u32 id) {
  if (auto* master = foreign_master(SSLSS_FUNC_UNREGHDLR, sslssunreghdlr)) return master(err, signal, id);
  clear_code(err);
  if (!is_valid_signal(signal)) return refuse_signal(err, signal);
  return unregister_handler(err, scope_of(signal), signal, id);
}

extern "C" void sslssThreadCleanup() {
  if (!is_threaded()) return;
  const TableGuard guard{SIGALRM};
  AlarmQueue{}.withdraw_all_of(platform::current_thread());
  remove_process_entries_of(platform::current_thread());
  free_thread_table();
}
