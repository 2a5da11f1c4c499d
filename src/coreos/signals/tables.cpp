#include "src/coreos/signals/tables.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "src/support/heap.h"

constinit sslsssigrec sslssglobuf[SSLSS_LAST_SIGNAL + 1]{};
constinit u32 sslssglobuf_init = 0;

namespace vornik::core {
namespace {

constinit std::array<std::atomic<u32>, SSLSS_LAST_SIGNAL + 1> listener_counts{};

// Signal handlers read this, so its first touch in a thread must not allocate.
__attribute__((tls_model("initial-exec"))) constinit thread_local ThreadTable* sslssThreadglobuf_ = nullptr;

template <class T>
T* system_zeroed() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

void link_sentinels(std::span<sslsssigrec> records) {
  for (sslsssigrec& record : records) {
    record.head.next = &record.tail;
    record.tail.previous = &record.head;
  }
}

bool free_at_thread_exit(ThreadTable* table) {
  static constinit pthread_once_t once = PTHREAD_ONCE_INIT;
  static constinit pthread_key_t key = 0;
  static constinit bool has_key = false;
  pthread_once(&once, [] { has_key = pthread_key_create(&key, [](void*) { free_thread_table(); }) == 0; });
  return has_key && pthread_setspecific(key, table) == 0;
}

sigset_t asynchronous_signals_and(i32 signal) {
  sigset_t set = asynchronous_signals();
  sigaddset(&set, signal);
  return set;
}

}  // namespace

ThreadAlarm*& ThreadTable::link_to_alarm(u32 id) {
  ThreadAlarm** link = &alarms;
  while (*link != nullptr && (*link)->id != id) link = &(*link)->next;
  return *link;
}

ThreadTable* thread_table() { return sslssThreadglobuf_; }

ThreadTable* ensure_thread_table() {
  if (sslssThreadglobuf_ != nullptr) return sslssThreadglobuf_;
  auto* table = system_zeroed<ThreadTable>();
  if (table == nullptr || !free_at_thread_exit(table)) {
    std::free(table);
    return nullptr;
  }
  link_sentinels(table->records);
  settle();
  return sslssThreadglobuf_ = table;
}

void free_thread_table() {
  ThreadTable* table = std::exchange(sslssThreadglobuf_, nullptr);
  if (table == nullptr) return;
  settle();
  for (i32 signal = 1; signal <= SSLSS_LAST_SIGNAL; ++signal) {
    sslsssigrec& record = table->records[signal];
    for (sslsshdlrent* entry = record.head.next; entry != &record.tail;) {
      free_entry(Scope::Thread, std::exchange(entry, entry->next));
      count_listener(signal, -1);
    }
  }
  while (table->alarms != nullptr) destroy(std::exchange(table->alarms, table->alarms->next));
  std::free(table);
}

u32 listeners_of(i32 signal) { return listener_counts[signal].load(); }

void count_listener(i32 signal, i32 change) { listener_counts[signal].fetch_add(static_cast<u32>(change)); }

sslsssigrec* find_record(Scope scope, i32 signal) {
  if (scope == Scope::Process) return std::atomic_ref{sslssglobuf_init}.load() != 0 ? &sslssglobuf[signal] : nullptr;
  return thread_table() != nullptr ? &thread_table()->records[signal] : nullptr;
}

sslsssigrec* ensure_record(Scope scope, i32 signal) {
  if (find_record(Scope::Process, signal) == nullptr) {
    link_sentinels(sslssglobuf);
    std::atomic_ref{sslssglobuf_init}.store(1);
  }
  if (scope == Scope::Thread) ensure_thread_table();
  return find_record(scope, signal);
}

sslsshdlrent* find_entry(sslsssigrec* record, u32 id, Trail trail) {
  if (record == nullptr) return nullptr;
  return entries_of(*record).find([&](const sslsshdlrent& entry) { return entry.id == id; }, trail,
                                  SSLSS_AT_NEXT_HANDLER);
}

sslsshdlrent* new_entry(Scope scope, i32 signal) {
  sslsshdlrent* entry = scope == Scope::Thread ? create<sslsshdlrent>() : system_zeroed<sslsshdlrent>();
  if (entry == nullptr || signal != SIGALRM) return entry;
  entry->timer = system_zeroed<sslsstimer>();
  if (entry->timer != nullptr) return entry;
  free_entry(scope, entry);
  return nullptr;
}

void free_entry(Scope scope, sslsshdlrent* entry) {
  std::free(entry->timer);
  if (scope == Scope::Thread) {
    destroy(entry);
  } else {
    std::free(entry);
  }
}

void unlink_entry(sslsssigrec& record, sslsshdlrent& entry) {
  if (record.disposition_count != 0) --record.disposition_count;
  if (record.disposition_count == 0) record.sole = 0;
  if (record.exclusive_id == entry.id) record.exclusive_id = 0;
  entry.previous->next = entry.next;
  entry.next->previous = entry.previous;
}

TableGuard::TableGuard(i32 signal) : mask_(asynchronous_signals_and(signal)), locked_(is_threaded()) {
  if (locked_) sslssrecursivemx_acquire(&sslssrecursivemx);
}

TableGuard::~TableGuard() {
  if (locked_) sslssrecursivemx_release(&sslssrecursivemx);
}

}  // namespace vornik::core
