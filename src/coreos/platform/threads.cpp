#include "src/coreos/platform/threads.h"

#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "src/support/locks.h"
#include "src/support/scope_exit.h"

namespace vornik::platform {
namespace {

// Signal handlers read this, so its first touch in a thread must not allocate.
__attribute__((tls_model("initial-exec"))) constinit thread_local ThreadId cached_id = 0;

/** What is known of a thread that awaits its join or has been given a priority. Its memory is the system's own. */
struct ThreadRecord {
  ThreadId id;
  bool joinable;
  pthread_t handle;
  int priority;
  ThreadRecord* next;
};

constinit pthread_mutex_t records_mutex = PTHREAD_MUTEX_INITIALIZER;
constinit ThreadRecord* records = nullptr;  // newest first, since the kernel reuses ids

ThreadRecord* new_record() { return static_cast<ThreadRecord*>(std::calloc(1, sizeof(ThreadRecord))); }

void add_record(ThreadRecord* record, ThreadId id) {
  record->id = id;
  record->next = records;
  records = record;
}

/** The link that leads to a thread's record, or the null link at the end of the list. */
ThreadRecord*& link_to(ThreadId id) {
  ThreadRecord** link = &records;
  while (*link != nullptr && (*link)->id != id) link = &(*link)->next;
  return *link;
}

void remove_record(ThreadRecord*& link) { std::free(std::exchange(link, link->next)); }

bool is_alive(ThreadId id) { return signal_thread(id, 0) == 0; }

void forget_ended_threads() {
  for (ThreadRecord** link = &records; *link != nullptr;) {
    if ((*link)->joinable || is_alive((*link)->id)) {
      link = &(*link)->next;
    } else {
      remove_record(*link);
    }
  }
}

/** Lives on the creator's stack until the new thread has told its id. */
struct Launch {
  void* (*start)(void*);
  void* argument;
  ThreadRecord* record;  // null for a detached thread
  ThreadId id;
  sem_t started;
};

void* run_thread(void* argument) {
  auto& launch = *static_cast<Launch*>(argument);
  const auto start = launch.start;
  void* const start_argument = launch.argument;
  launch.id = current_thread();
  if (launch.record != nullptr) {
    const LockGuard guard{records_mutex};
    launch.record->joinable = true;
    launch.record->handle = pthread_self();
    add_record(launch.record, launch.id);
  }
  sem_post(&launch.started);
  return start(start_argument);
}

int launch_thread(Launch& launch, ThreadOptions options) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  const ScopeExit cleanup{[&] { pthread_attr_destroy(&attributes); }};
  if (options.detached) pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (options.stack_size != 0) {
    pthread_attr_setstacksize(&attributes, std::max<size_t>(options.stack_size, PTHREAD_STACK_MIN));
  }
  pthread_t handle;
  return pthread_create(&handle, &attributes, run_thread, &launch);
}

}  // namespace

ThreadId current_thread() {
  if (cached_id == 0) {
    static constinit pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(nullptr, nullptr, [] { cached_id = 0; }); });
    cached_id = gettid();
  }
  return cached_id;
}

int start_thread(void* (*start)(void*), void* argument, ThreadOptions options, ThreadId& id) {
  Launch launch{.start = start, .argument = argument, .record = options.detached ? nullptr : new_record()};
  if (!options.detached && launch.record == nullptr) return ENOMEM;
  sem_init(&launch.started, 0, 0);
  const int error = launch_thread(launch, options);
  if (error == 0) {
    while (sem_wait(&launch.started) != 0) continue;
    id = launch.id;
  } else {
    std::free(launch.record);
  }
  sem_destroy(&launch.started);
  return error;
}

int join_thread(ThreadId id) {
  if (id == current_thread()) return EDEADLK;
  pthread_t handle;
  {
    const LockGuard guard{records_mutex};
    ThreadRecord*& link = link_to(id);
    if (link == nullptr || !link->joinable) return ESRCH;
    handle = link->handle;
    remove_record(link);
  }
  return pthread_join(handle, nullptr);
}

int signal_thread(ThreadId id, int signal) {
  if (static_cast<pid_t>(id) <= 0) return ESRCH;
  return tgkill(getpid(), static_cast<pid_t>(id), signal) == 0 ? 0 : errno;
}

void prepare_for_thread_exit() {
  void* frame = nullptr;
  backtrace(&frame, 1);
}

int get_priority(ThreadId id, int& priority) {
  const LockGuard guard{records_mutex};
  forget_ended_threads();
  const ThreadRecord* record = link_to(id);
  if (record == nullptr && !is_alive(id)) return ESRCH;
  priority = record == nullptr ? 0 : record->priority;
  return 0;
}

int set_priority(ThreadId id, int priority) {
  const LockGuard guard{records_mutex};
  forget_ended_threads();
  ThreadRecord* record = link_to(id);
  if (record == nullptr) {
    if (!is_alive(id)) return ESRCH;
    record = new_record();
    if (record == nullptr) return ENOMEM;
    add_record(record, id);
  }
  record->priority = priority;
  return 0;
}

}  // namespace vornik::platform
