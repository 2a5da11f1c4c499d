#pragma once

// The steps that all kinds of delivery share. A handler may unregister any entry, jump away or end its thread, so
// nothing here has a destructor and no pointer to an entry is kept across a call.

#include <optional>

#include "src/coreos/signals/tables.h"

namespace vornik::core {

struct Delivery {
  i32 signal;
  void* info = nullptr;
  void* interrupted = nullptr;

  /** Whether it comes from kill, raise or the like, not from the system. */
  bool was_sent() const { return info != nullptr && static_cast<siginfo_t*>(info)->si_code <= 0; }
};

/** Offers a delivery to an entry, which may be null: an enabled one gives a copy to call, a held one remembers it. */
std::optional<sslsshdlrent> offer(sslsshdlrent* entry);

/** Calls a handler in its form. False when it passes a fault on. */
bool call_handler(const sslsshdlrent& entry, const Delivery& delivery);

/** What the service displaced, as it stands now. */
Disposition previous_disposition(i32 signal);

/** Calls that, if it is a function, and then takes the signal back. False when it is none. */
bool chain(Disposition previous, const Delivery& delivery);

/** The other signals that have an exclusive handler. One of those may never return, so they wait for a walk to end. */
class ExclusiveSignals {
 public:
  /** Blocks them. */
  explicit ExclusiveSignals(const Delivery& delivery);

  void block() const;

  /** Those that the interrupted code had blocked stay so. */
  void unblock() const;

 private:
  sigset_t signals_ = no_signals();
  bool any_ = false;
};

}  // namespace vornik::core
