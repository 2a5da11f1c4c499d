#pragma once

// Where registrations are kept: the process's table and, in threaded mode, one for each thread.

#include <array>
#include <atomic>

#include "src/coreos/signals/actions.h"
#include "src/coreos/signals/lists.h"

namespace vornik::core {

/** A registration flag that only the library itself sets: the handler serves every thread in either mode. */
inline constexpr u32 kForAllThreads = 1U << 31;

/** The `thread` of such an entry, and the `owner` of a timer that nobody awaits. */
inline constexpr u32 kNoThread = 0;

inline bool is_threaded() { return std::atomic_ref{sslssthreaded}.load() != 0; }

/** An alarm that a thread has set. It names its entry by id, since any thread may unregister that. */
struct ThreadAlarm {
  u32 id;
  u32 expiry;
  bool active;
  ThreadAlarm* next;
};

struct ThreadTable {
  u64 alarm_requests;
  ThreadAlarm* alarms;  // oldest first
  std::array<sslsssigrec, SSLSS_LAST_SIGNAL + 1> records;

  /** The link that leads to the alarm of an entry, or the null link at the end of the list. */
  ThreadAlarm*& link_to_alarm(u32 id);
};

/** The calling thread's table, or null when it has none. */
ThreadTable* thread_table();

/** Makes it on demand; null without memory. It is freed when the thread ends. */
ThreadTable* ensure_thread_table();

/** Frees it now, with all that it holds. */
void free_thread_table();

enum class Scope { Process, Thread };

/** Whose record the calling thread uses for a signal. */
inline Scope scope_of(i32 signal) { return is_threaded() && signal != SIGALRM ? Scope::Thread : Scope::Process; }

/** Null while its table has not been set up. Async-signal-safe. */
sslsssigrec* find_record(Scope scope, i32 signal);

/** Sets tables up as needed; null without memory. */
sslsssigrec* ensure_record(Scope scope, i32 signal);

inline List<sslsshdlrent> entries_of(sslsssigrec& record) { return {record.head, record.tail}; }

/** Null when there is no such entry, or no record. */
sslsshdlrent* find_entry(sslsssigrec* record, u32 id, Trail trail = {});

/** A blank entry, with a timer for SIGALRM; null without memory. */
sslsshdlrent* new_entry(Scope scope, i32 signal);
void free_entry(Scope scope, sslsshdlrent* entry);

/**
 * How many entries a signal has in all tables of the process. Registration counts them in and out, and so does the end
 * of a thread. Async-signal-safe.
 */
u32 listeners_of(i32 signal);
void count_listener(i32 signal, i32 change);

/** Takes an entry, and its claims on the signal, out of its record. */
void unlink_entry(sslsssigrec& record, sslsshdlrent& entry);

/**
 * Makes a scope safe for changing the tables. No asynchronous handler can interrupt it, so a handler never meets half
 * a change of its own thread and never waits for a mutex that its own thread is taking.
 */
class [[nodiscard]] TableGuard {
 public:
  explicit TableGuard(i32 signal);
  TableGuard(const TableGuard&) = delete;
  TableGuard& operator=(const TableGuard&) = delete;
  ~TableGuard();

 private:
  MaskGuard mask_;
  bool locked_;
};

}  // namespace vornik::core
