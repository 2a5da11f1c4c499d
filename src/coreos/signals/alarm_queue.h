#pragma once

#include "src/coreos/signals/delivery.h"

namespace vornik::core {

/** The delay that an alarm time stands for, in centiseconds; 0 cancels. */
u32 delay_of(sslsstime time);

/** Centiseconds from now, negative for the past. Unlike the expiry itself, this can be compared when the clock wraps.
 */
inline i32 time_until(u32 expiry, u32 now) { return static_cast<i32>(expiry - now); }

inline List<sslsstimer> process_timers() { return {sslsshdtm, sslsstltm}; }

/**
 * The process's alarms, and the interval timer that stands for the first of them. Its user keeps others out: by the
 * service's mutex in threaded mode, else by blocking SIGALRM.
 */
class AlarmQueue {
 public:
  /** Delivers an alarm whose signal has failed to come. */
  using FireOverdue = void (*)(sslsstimer& timer);

  AlarmQueue() = default;
  explicit AlarmQueue(Trail trail) : trail_(trail) {}

  struct Outcome {
    u32 code = 0;                       // of the failure
    const sslsstimer* timer = nullptr;  // of the alarm that is now set
  };

  /** Sets, moves or cancels the alarm of a SIGALRM entry. */
  Outcome set(u32 id, u32 delay, u32 owner, FireOverdue fire_overdue) const;

  /** Remove the alarm of an entry that is going, and those of a thread. */
  void withdraw(u32 id) const;
  void withdraw_all_of(u32 owner) const;

  /** Removes the first timer if it expired at least that long ago; else null. */
  sslsstimer* take_expired(i32 centiseconds_ago = 0) const;

  /** Whether this is the interval timer's own signal, which the clock's rounding makes seem a tick early. */
  bool came_early(const Delivery& delivery) const;

  /** Arms the interval timer for the first alarm, if there is one. */
  void arm_for_next() const;

 private:
  sslsstimer* first() const;
  sslsstimer* find(u32 id) const;
  void unlink(sslsstimer& timer) const;
  void insert(sslsstimer& timer, u32 now) const;
  bool follow_first(u32 now) const;
  Outcome enqueue(u32 id, u32 delay, u32 owner) const;

  Trail trail_;
};

}  // namespace vornik::core
