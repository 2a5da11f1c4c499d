#pragma once

#include "src/coreos/signals/tables.h"

namespace vornik::core {

struct Registration {
  i32 signal;
  sslssfunc handler;
  void* context;
  u32 flags;

  bool has(u32 flag) const { return (flags & flag) != 0; }
};

/** sslssreghdlr for a valid signal, in this copy of the service and in the given table. */
i32 register_handler(slerr* err, Scope scope, const Registration& wanted);

/**
 * The same for a handler of this library's own, which serves every thread in either mode. A caller's flags and ids
 * cannot ask for that. Another copy of the service, if it is the master, gets an ordinary registration.
 */
i32 register_for_all_threads(slerr* err, i32 signal, sslssfunc handler, void* context);
i32 unregister_for_all_threads(slerr* err, i32 signal, u32 id);

inline i32 refuse_signal(slerr* err, i32 signal) {
  return refuse(err, {.code = SLERR_SIGNAL_OUT_OF_RANGE, .info = {signal, SSLSS_LAST_SIGNAL}});
}

inline i32 refuse_action(slerr* err, i32 signal) {
  return refuse(err, {.code = SLERR_SIGNAL_ACTION_FAILED, .info = {signal}});
}

/** Whether the signal is ignored because all its handlers are disabled. */
bool is_switched_off(sslsssigrec& record);

}  // namespace vornik::core
