#include "src/coreos/signals/actions.h"

#include <fpu_control.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

constinit const i32 sslsssynchsigs[9]{SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGTRAP, SIGXCPU, SIGXFSZ, SIGABRT};

namespace vornik::core {
namespace {

/** Faults and the requests to end or suspend a thread may interrupt a handler. */
sigset_t blocked_in_handlers() {
  sigset_t set = asynchronous_signals();
  for (const int signal : {SIGUSR2, SIGTERM, SIGRTMIN}) sigdelset(&set, signal);
  return set;
}

/** Returns the disposition that was in force; a null `wanted` only asks for it. */
std::optional<Disposition> exchange_disposition(i32 signal, const Disposition* wanted, const sigset_t& mask) {
  struct sigaction action {};
  struct sigaction before {};
  if (wanted != nullptr) {
    action.sa_handler = function_cast<sighandler_t>(wanted->handler);
    action.sa_flags = static_cast<int>(wanted->flags);
    action.sa_mask = mask;
  }
  if (sigaction(signal, wanted != nullptr ? &action : nullptr, &before) != 0) return std::nullopt;
  return Disposition{function_cast(before.sa_handler), static_cast<u32>(before.sa_flags)};
}

enum StackStep { kInstallStack = 1, kQueryStack = 2, kCompareStack = 3, kRemoveStack = 4 };

i32 change_stack(slerr* err, StackStep step, const stack_t* wanted, stack_t* before) {
  return sigaltstack(wanted, before) == 0 ? 0 : refuse(err, {SLERR_SIGNAL_ACTION_FAILED, errno, {step}});
}

}  // namespace

std::optional<Disposition> current_disposition(i32 signal) {
  return exchange_disposition(signal, nullptr, no_signals());
}

bool install(i32 signal, Disposition disposition) {
  return sslsigreghndlr(signal, disposition.handler, disposition.flags) != function_cast(SIG_ERR);
}

bool install_dispatcher(i32 signal, u32 flags) { return install(signal, {function_cast(sslsshandler), flags}); }

bool reinstate(i32 signal, Disposition disposition) {
  return exchange_disposition(signal, &disposition, no_signals()).has_value();
}

void take_default_action(i32 signal) {
  const Disposition by_default{};
  const auto before = exchange_disposition(signal, &by_default, no_signals());
  if (!before) return;
  const sigset_t set = only_signal(signal);
  const SavedMask mask{set};
  raise(signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  mask.restore();
  install(signal, *before);
}

void discard_pending(i32 signal) {
  const sigset_t set = only_signal(signal);
  const timespec no_time{};
  sigtimedwait(&set, nullptr, &no_time);
}

sigset_t no_signals() {
  sigset_t set;
  sigemptyset(&set);
  return set;
}

sigset_t only_signal(i32 signal) {
  sigset_t set = no_signals();
  sigaddset(&set, signal);
  return set;
}

sigset_t asynchronous_signals() {
  sigset_t set;
  sigfillset(&set);
  for (const i32 signal : sslsssynchsigs) sigdelset(&set, signal);
  return set;
}

}  // namespace vornik::core

using namespace vornik::core;

extern "C" i32 sslssIsSynchSignal(i32 signal) { return std::ranges::count(sslsssynchsigs, signal) != 0; }
extern "C" i32 sslssisthrsig(i32 signal) { return sslssIsSynchSignal(signal); }

extern "C" i32 sslssBlockAsynchSignals() {
  const sigset_t set = asynchronous_signals();
  return pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

extern "C" sslssfunc sslsigprh(i32 signal, sslssfunc handler, u32 flags, u32* previous_flags) {
  const Disposition wanted{handler, flags != 0 ? flags : SA_SIGINFO | SA_RESTART};
  const auto before = exchange_disposition(signal, &wanted, blocked_in_handlers());
  if (!before) return function_cast(SIG_ERR);
  if (previous_flags != nullptr) *previous_flags = before->flags;
  return before->handler;
}

extern "C" sslssfunc sslsigreghndlr(i32 signal, sslssfunc handler, u32 flags) {
  return sslsigprh(signal, handler, flags, nullptr);
}

extern "C" sslssfunc sslsigprobe(i32 signal) {
  const auto current = current_disposition(signal);
  return current ? current->handler : function_cast(SIG_ERR);
}

extern "C" i32 sslsigaltstack(slerr* err, void* base, u64 size, u32 flags) {
  stack_t stack{.ss_sp = base, .ss_size = size};
  if ((flags & SSLSS_REMOVE_STACK) == 0) return change_stack(err, kInstallStack, &stack, nullptr);

  if (change_stack(err, kQueryStack, nullptr, &stack) != 0) return -1;
  if (stack.ss_sp != base || stack.ss_size != size) {
    return refuse(err, {.code = SLERR_SIGNAL_ACTION_FAILED,
                        .info = {reinterpret_cast<i64>(stack.ss_sp), static_cast<i64>(stack.ss_size), kCompareStack}});
  }
  stack.ss_flags = SS_DISABLE;
  return change_stack(err, kRemoveStack, &stack, nullptr);
}

extern "C" void sslsscrash() {
  install(SIGABRT, {});
  raise(SIGABRT);
  std::exit(1);
}

extern "C" i32 sslsetprec(u32 precision) {
  constexpr u32 kPrecisionBits = _FPU_EXTENDED;
  fpu_control_t control = 0;
  _FPU_GETCW(control);
  control = (control & ~kPrecisionBits) | (precision & kPrecisionBits);
  _FPU_SETCW(control);
  return 0;
}
