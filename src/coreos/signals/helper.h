#pragma once

// The helper thread leaves a fault by siglongjmp, so nothing that it runs under survives() may have a destructor.

#include <semaphore.h>

#include <csetjmp>

#include "src/coreos/signals/lists.h"

struct sslssfault {
  u32 armed;
  sigjmp_buf resume;
  u32 mode;  // the answer that stands for the next fault
  sslsshelper* helper;
};

namespace vornik::core {

/** Posted when the helper has tried to register its fault handlers. */
extern sem_t helper_started;

/** Runs an action in the helper; false when a fault cut it short. */
template <class Action>
__attribute__((noinline)) bool survives(sslssfault& fault, Action action) {
  if (sigsetjmp(fault.resume, 1) != 0) return false;
  fault.armed = 1;
  settle();
  action();
  settle();
  fault.armed = 0;
  return true;
}

/** Tells the host of an event, and ends the process if it says so. */
void ask_host(sslsshelper& helper, i32 event, void* argument, void* third);

/** Forgets the current request. A thread that waits for it learns that it has failed. */
void abandon_request(sslsshelper& helper);

}  // namespace vornik::core
