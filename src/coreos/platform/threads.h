#pragma once

// Threads named by a 32-bit id, with priorities. A pthread_t does not fit 32 bits, so the id is the kernel's.
// Failures are error numbers, and 0 is success.

#include "vortypes.h"

namespace vornik::platform {

using ThreadId = u32;

struct ThreadOptions {
  size_t stack_size = 0;  // 0: the system's default
  bool detached = false;
};

ThreadId current_thread();

int start_thread(void* (*start)(void*), void* argument, ThreadOptions options, ThreadId& id);

/** Only threads of start_thread() can be joined. */
int join_thread(ThreadId id);

/** Async-signal-safe. */
int signal_thread(ThreadId id, int signal);

/** Loads the unwinder that pthread_exit needs, so that a signal handler can end its thread without loading it. */
void prepare_for_thread_exit();

/** Linux refuses priorities under normal scheduling, so they are only remembered. A thread starts with 0. */
int get_priority(ThreadId id, int& priority);
int set_priority(ThreadId id, int priority);

}  // namespace vornik::platform
