/*
 * Carries one signal from a table entry to its handler and on to the handler that the service
 * displaced. offer() decides by the entry's state and gives a copy, which call_handler() then
 * calls in the form the entry asks for, so the entry itself may vanish meanwhile. chain() serves
 * the displaced handler and puts the dispatcher back. ExclusiveSignals spans such a walk and keeps
 * other signals with an exclusive handler out until it ends.
 */
#include "src/coreos/signals/delivery.h"

#include <ucontext.h>

namespace vornik::core {
namespace {

/** Ignoring such a fault would only run the faulting instruction again, for ever. */
bool recurs(const Delivery& delivery) {
  const i32 signal = delivery.signal;
  return delivery.info != nullptr && !delivery.was_sent() &&
         (signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE);
}

}  // namespace

std::optional<sslsshdlrent> offer(sslsshdlrent* entry) {
  if (entry == nullptr) return std::nullopt;
  if (entry->state == SSLSS_ENABLED) return *entry;
  // This is a flag and not a count: three deliveries to a held entry leave one to run later. A
  // disabled entry drops them.
  if (entry->state == SSLSS_HELD) entry->pending = 1;
  return std::nullopt;
}

bool call_handler(const sslsshdlrent& entry, const Delivery& delivery) {
  const auto [signal, info, interrupted] = delivery;
  if (!is_function(entry.handler)) {
    if (is_default(entry.handler)) take_default_action(signal);
    return !recurs(delivery);
  }
  // Only the two fault forms get its address, so an asynchronous handler can never pass its signal
  // on.
  u32 pass_on = 0;
  const bool is_fault = sslssIsSynchSignal(signal) != 0;
  if (is_fault && entry.extended != 0) {
    function_cast<sslsssynchfuncx>(entry.handler)(signal, entry.context, info, interrupted, &pass_on);
  } else if (is_fault) {
    function_cast<sslsssynchfunc>(entry.handler)(signal, entry.context, &pass_on);
  } else if (entry.extended != 0) {
    function_cast<sslssasynchfuncx>(entry.handler)(signal, entry.context, info, interrupted);
  } else {
    function_cast<sslssasynchfunc>(entry.handler)(signal, entry.context);
  }
  return pass_on == 0;
}

Disposition previous_disposition(i32 signal) {
  return {sslssglobuf[signal].previous_handler, sslssglobuf[signal].previous_flags};
}

bool chain(Disposition previous, const Delivery& delivery) {
  if (!is_function(previous.handler)) return false;
  const auto [signal, info, interrupted] = delivery;
  if ((previous.flags & SA_SIGINFO) != 0) {
    function_cast<void (*)(int, siginfo_t*, void*)>(previous.handler)(signal, static_cast<siginfo_t*>(info),
                                                                      interrupted);
  } else {
    function_cast<sighandler_t>(previous.handler)(signal);
  }
  // It may have installed itself again. It keeps the signal only if the last handler has gone in the meantime.
  const sslsssigrec& record = sslssglobuf[signal];
  if (record.previous_handler != nullptr) install_dispatcher(signal, record.action_flags);
  return true;
}

ExclusiveSignals::ExclusiveSignals(const Delivery& delivery) {
  for (i32 signal = 1; signal <= SSLSS_LAST_SIGNAL; ++signal) {
    const sslsssigrec* record = find_record(scope_of(signal), signal);
    if (signal == delivery.signal || record == nullptr || record->exclusive_id == 0) continue;
    sigaddset(&signals_, signal);
    any_ = true;
  }
  if (!any_) return;
  const SavedMask mask{signals_};
  const auto* interrupted = static_cast<const ucontext_t*>(delivery.interrupted);
  // The interrupted context is preferred because the mask in force inside a handler may already
  // hold signals that the system added for its duration.
  const sigset_t& blocked_before = interrupted != nullptr ? interrupted->uc_sigmask : mask.before();
  for (i32 signal = 1; signal <= SSLSS_LAST_SIGNAL; ++signal) {
    // What remains is what unblock() may open. If SIGUSR1 and SIGTERM have exclusive handlers and
    // the interrupted code had blocked SIGTERM, both are blocked now but only SIGUSR1 is opened
    // afterwards.
    if (sigismember(&blocked_before, signal) == 1) sigdelset(&signals_, signal);
  }
}

void ExclusiveSignals::block() const {
  if (any_) pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void ExclusiveSignals::unblock() const {
  if (any_) pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
}

}  // namespace vornik::core
