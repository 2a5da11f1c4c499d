#pragma once

// Signal masks and dispositions. All of this is async-signal-safe.

#include <csignal>
#include <cstdint>
#include <optional>

#include "sslss.h"

namespace vornik::core {

/** Passes between a function's own form and sslssfunc. */
template <class To = sslssfunc, class From>
To function_cast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<sslssfunc>(function));
}

inline bool is_default(sslssfunc handler) { return handler == nullptr; }
inline bool is_function(sslssfunc handler) { return !is_default(handler) && handler != function_cast(SIG_IGN); }

inline bool is_valid_signal(i32 signal) { return signal >= 1 && signal <= SSLSS_LAST_SIGNAL; }

struct Disposition {
  sslssfunc handler;
  u32 flags;
};

std::optional<Disposition> current_disposition(i32 signal);

/** Installs a disposition with the service's mask. */
bool install(i32 signal, Disposition disposition);
bool install_dispatcher(i32 signal, u32 flags);

/** Installs a disposition with an empty mask and exactly its flags. */
bool reinstate(i32 signal, Disposition disposition);

/** Does to the process what the signal would if it had no handler. */
void take_default_action(i32 signal);

/** Swallows a blocked signal, if it is pending. */
void discard_pending(i32 signal);

sigset_t no_signals();
sigset_t only_signal(i32 signal);
sigset_t asynchronous_signals();

/** Blocks signals in the calling thread until restore(). It has no destructor, so a jump may cross it. */
class [[nodiscard]] SavedMask {
 public:
  explicit SavedMask(const sigset_t& to_block) { pthread_sigmask(SIG_BLOCK, &to_block, &before_); }

  const sigset_t& before() const { return before_; }
  void restore() const { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

/** The same for a scope in which no handler is called. */
class [[nodiscard]] MaskGuard {
 public:
  explicit MaskGuard(const sigset_t& to_block) : saved_(to_block) {}
  MaskGuard(const MaskGuard&) = delete;
  MaskGuard& operator=(const MaskGuard&) = delete;
  ~MaskGuard() { saved_.restore(); }

 private:
  SavedMask saved_;
};

inline void clear_code(slerr* err) {
  if (err != nullptr) err->code = 0;
}

/** Reports a failure and returns -1. */
inline i32 refuse(slerr* err, const slerr& failure) {
  if (err != nullptr) *err = failure;
  return -1;
}

}  // namespace vornik::core
