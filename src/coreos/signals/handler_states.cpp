// Disabling, holding and waiting for handlers.

#include <utility>

#include "src/coreos/signals/delivery.h"
#include "src/coreos/signals/master.h"
#include "src/coreos/signals/registration.h"

namespace vornik::core {
namespace {

/** A delivery that was held back, to be run once the tables are unlocked. */
using HeldCall = std::optional<sslsshdlrent>;

HeldCall take_held_call(sslsshdlrent& entry) {
  // The flag is cleared first, so a held delivery is handed out once. The result is a copy, which
  // the caller can use after the table is unlocked.
  return std::exchange(entry.pending, 0) != 0 ? HeldCall{entry} : std::nullopt;
}

i32 change_state(slerr* err, i32 signal, sslsssigrec& record, sslsshdlrent& entry, u8 state) {
  const bool was_off = is_switched_off(record);
  const u8 former_state = std::exchange(entry.state, state);
  // The system's disposition changes only when the new state turns the whole record on or off. It
  // then becomes the dispatcher or SIG_IGN; if that fails, the entry gets its former state back,
  // so that table and system still agree.
  if (is_switched_off(record) == was_off) return 0;
  if (was_off ? install_dispatcher(signal, record.action_flags) : install(signal, {function_cast(SIG_IGN)})) return 0;
  entry.state = former_state;
  return refuse_action(err, signal);
}

/** An operation, as far as it goes without calling a handler or waiting. */
i32 apply(slerr* err, i32 signal, u32 id, u32 operation, HeldCall& held) {
  const TableGuard guard{signal};
  sslsssigrec* record = find_record(scope_of(signal), signal);
  sslsshdlrent* entry = find_entry(record, id);
  if (entry == nullptr) return refuse(err, {SLERR_SIGNAL_NO_SUCH_HANDLER});
  switch (operation) {
    case SSLSS_DISABLE: return change_state(err, signal, *record, *entry, SSLSS_DISABLED);
    case SSLSS_ENABLE: return change_state(err, signal, *record, *entry, SSLSS_ENABLED);
    case SSLSS_HOLD: return change_state(err, signal, *record, *entry, SSLSS_HELD);
    case SSLSS_RELEASE: held = take_held_call(*entry); return change_state(err, signal, *record, *entry, SSLSS_ENABLED);
    // Waiting uses up a held delivery but leaves the state as it is, so a held handler stays held.
    case SSLSS_WAIT: held = take_held_call(*entry); return 0;
    default: return refuse(err, {SLERR_SIGNAL_BAD_OPERATION});
  }
}

/** A wait for some handlers. Their signals stay blocked until it sleeps, so that none slips through before. */
class Wait {
 public:
  /** Runs the handler's held delivery, if it has one. False when there is no such handler. */
  bool add(i32 signal, u32 id) {
    const sigset_t set = only_signal(signal);
    // Blocked before the entry is examined: a signal that came between that look and the sleep
    // would otherwise be handled unnoticed, and sigsuspend() might then wait for one that never
    // comes.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // The signal is open during the sleep even if the caller had it blocked.
    sigdelset(&while_asleep_, signal);
    HeldCall held;
    if (apply(nullptr, signal, id, SSLSS_WAIT, held) != 0) return false;
    if (held) {
      call_handler(*held, {signal});
      satisfied_ = true;
    }
    return true;
  }

  i32 finish() const {
    // sigsuspend() changes the mask and sleeps in one step, so a signal that became pending since
    // add() ends the wait at once. A held delivery that add() has run already counts as the
    // awaited one.
    if (!satisfied_) sigsuspend(&while_asleep_);
    return end(0);
  }

  i32 end(i32 result) const {
    callers_mask_.restore();
    return result;
  }

 private:
  // Blocking the empty set changes nothing and only records the caller's mask. It must be declared
  // before while_asleep_, which is initialised from it.
  SavedMask callers_mask_{no_signals()};
  sigset_t while_asleep_ = callers_mask_.before();
  bool satisfied_ = false;
};

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" i32 sslssmodhdlr(slerr* err, i32 signal, u32 id, u32 operation) {
  if (auto* master = foreign_master(SSLSS_FUNC_MODHDLR, sslssmodhdlr)) return master(err, signal, id, operation);
  clear_code(err);
  if (!is_valid_signal(signal)) return refuse_signal(err, signal);
  if (operation == SSLSS_WAIT) {
    Wait wait;
    return wait.add(signal, id) ? wait.finish() : wait.end(refuse(err, {SLERR_SIGNAL_NO_SUCH_HANDLER}));
  }
  HeldCall held;
  const i32 result = apply(err, signal, id, operation, held);
  if (held) call_handler(*held, {signal});
  return result;
}

extern "C" i32 sslsssuspend(slerr* err, const u32* pairs) {
  if (auto* master = foreign_master(SSLSS_FUNC_SUSPEND, sslsssuspend)) return master(err, pairs);
  clear_code(err);
  if (pairs == nullptr) return refuse(err, {SLERR_SIGNAL_NO_LIST});
  Wait wait;
  // A zero in either place ends the list: {SIGUSR1, 7, SIGTERM, 9, 0, 0} waits for two handlers.
  // If a later pair is refused, held deliveries of the earlier ones have already run.
  for (; pairs[0] != 0 && pairs[1] != 0; pairs += 2) {
    const auto signal = static_cast<i32>(pairs[0]);
    const u32 id = pairs[1];
    if (!is_valid_signal(signal)) return wait.end(refuse_signal(err, signal));
    if (!wait.add(signal, id)) return wait.end(refuse(err, {.code = SLERR_SIGNAL_NO_SUCH_HANDLER, .info = {id}}));
  }
  return wait.finish();
}

// Here 1 means success and 0 failure, the reverse of sslssmodhdlr(). SIGALRM is accepted without
// any change.
extern "C" i32 sslssupdatesig(slerr* err, i32 signal, u32 disabled) {
  clear_code(err);
  if (!is_valid_signal(signal)) {
    refuse_signal(err, signal);
    return 0;
  }
  if (signal == SIGALRM) return 1;
  const TableGuard guard{signal};
  sslsssigrec* record = ensure_record(scope_of(signal), signal);
  if (record != nullptr) record->disabled = disabled;
  return record != nullptr;
}

extern "C" i32 sslssdisablesig(slerr* err, i32 signal) { return sslssupdatesig(err, signal, 1); }
extern "C" i32 sslssenablesig(slerr* err, i32 signal) { return sslssupdatesig(err, signal, 0); }
