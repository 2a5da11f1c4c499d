#include "src/coreos/signals/alarm_queue.h"

#include <sys/time.h>

#include <algorithm>

constinit sslsstimer sslsshdtm{.next = &sslsstltm};
constinit sslsstimer sslsstltm{.previous = &sslsshdtm};

namespace vornik::core {
namespace {

constexpr i64 kTicksPerSecond = 100;
constexpr i64 kMicrosecondsPerTick = 10'000;
constexpr i64 kMicrosecondsPerSecond = kTicksPerSecond * kMicrosecondsPerTick;
constexpr i32 kOverdueTicks = 300;

// About 248 days. A later expiry would seem to lie in the past.
constexpr i64 kLongestDelay = INT32_MAX;

/** The time of the clock's first use. */
timeval clock_base(timeval now) {
  static constinit std::atomic<i64> base = 0;
  i64 unset = 0;
  base.compare_exchange_strong(unset, now.tv_sec * kMicrosecondsPerSecond + now.tv_usec);
  return {base / kMicrosecondsPerSecond, base % kMicrosecondsPerSecond};
}

sslsshdlrent* find_alarm_entry(u32 id, Trail trail) {
  return find_entry(find_record(Scope::Process, SIGALRM), id, trail);
}

bool is_nearly_due(const sslsstimer& timer) { return time_until(timer.expiry, sslssgettime()) <= 1; }

}  // namespace

u32 delay_of(sslsstime time) {
  const i64 ticks = time.seconds * kTicksPerSecond + time.microseconds / kMicrosecondsPerTick;
  return std::clamp<i64>(ticks, time.microseconds != 0 ? 1 : 0, kLongestDelay);
}

sslsstimer* AlarmQueue::first() const {
  return process_timers().find([](const sslsstimer&) { return true; }, trail_, SSLSS_AT_NEXT_TIMER);
}

sslsstimer* AlarmQueue::find(u32 id) const {
  return process_timers().find([&](const sslsstimer& timer) { return timer.entry->id == id; }, trail_,
                               SSLSS_AT_TIMER_OWNER);
}

// Each link is followed under the checkpoint that would rebuild it, and a bad one is never copied.
void AlarmQueue::unlink(sslsstimer& timer) const {
  trail_.mark(SSLSS_AT_NEXT_TIMER, &timer);
  touch(timer.next);
  trail_.mark(SSLSS_AT_PREVIOUS_TIMER, &timer);
  timer.previous->next = timer.next;
  trail_.mark(SSLSS_AT_PREVIOUS_TIMER, timer.next);
  timer.next->previous = timer.previous;
  trail_.mark(SSLSS_AT_TIMER_OWNER, &timer);
}

void AlarmQueue::insert(sslsstimer& timer, u32 now) const {
  sslsstimer* before = &sslsshdtm;
  const auto is_later = [&](sslsstimer& other) {
    if (time_until(other.expiry, now) > time_until(timer.expiry, now)) return true;
    before = &other;
    return false;
  };
  process_timers().find(is_later, trail_, SSLSS_AT_NEXT_TIMER);
  link_after(*before, timer);
}

// A time of 0 would disarm the interval timer, so an alarm that is due already gets one tick.
bool AlarmQueue::follow_first(u32 now) const {
  const sslsstimer* timer = first();
  return sslssarm(timer != nullptr ? std::max(1, time_until(timer->expiry, now)) : 0) == 0;
}

AlarmQueue::Outcome AlarmQueue::enqueue(u32 id, u32 delay, u32 owner) const {
  sslsshdlrent* entry = find_alarm_entry(id, trail_);
  if (entry == nullptr) return {SLERR_SIGNAL_NO_SUCH_HANDLER};
  trail_.mark(SSLSS_AT_TIMER_FIELDS, entry);
  const u32 now = sslssgettime();
  sslsstimer& timer = *entry->timer;
  timer = {.expiry = now + delay, .entry = entry, .owner = owner, .exclusive = id == sslssglobuf[SIGALRM].exclusive_id};
  insert(timer, now);
  if (first() != &timer || follow_first(now)) return {.timer = &timer};
  unlink(timer);
  return {SLERR_SIGNAL_ALARM_FAILED};
}

AlarmQueue::Outcome AlarmQueue::set(u32 id, u32 delay, u32 owner, FireOverdue fire_overdue) const {
  if (delay != 0 && find_alarm_entry(id, trail_) == nullptr) return {SLERR_SIGNAL_NO_SUCH_HANDLER};
  const sslsstimer* const armed_for = sslsshdtm.next;
  // The search starts afresh after each overdue alarm, whose handler may have set this one or unregistered it.
  for (;;) {
    if (sslsstimer* replaced = find(id)) {
      unlink(*replaced);
      replaced->owner = kNoThread;
    }
    sslsstimer* overdue = delay != 0 ? take_expired(kOverdueTicks) : nullptr;
    if (overdue == nullptr) break;
    fire_overdue(*overdue);
  }
  const bool needs_arming = sslsshdtm.next != armed_for || (delay == 0 && process_timers().is_empty());
  if (needs_arming && !follow_first(sslssgettime())) return {SLERR_SIGNAL_ALARM_FAILED};
  return delay != 0 ? enqueue(id, delay, owner) : Outcome{};
}

void AlarmQueue::withdraw(u32 id) const {
  sslsstimer* timer = find(id);
  if (timer == nullptr) return;
  const bool was_first = timer == first();
  unlink(*timer);
  timer->owner = kNoThread;
  if (!was_first) return;
  // A signal for this alarm could find the default disposition in place, and end the process.
  follow_first(sslssgettime());
  if (!is_threaded() && process_timers().is_empty() && is_nearly_due(*timer)) discard_pending(SIGALRM);
}

void AlarmQueue::withdraw_all_of(u32 owner) const {
  const auto is_its_own = [&](const sslsstimer& timer) { return timer.owner == owner; };
  while (const sslsstimer* timer = process_timers().find(is_its_own)) withdraw(timer->entry->id);
}

sslsstimer* AlarmQueue::take_expired(i32 centiseconds_ago) const {
  sslsstimer* timer = first();
  if (timer == nullptr || time_until(timer->expiry, sslssgettime()) > -centiseconds_ago) return nullptr;
  unlink(*timer);
  return timer;
}

bool AlarmQueue::came_early(const Delivery& delivery) const {
  const sslsstimer* timer = first();
  return timer != nullptr && delivery.info != nullptr && !delivery.was_sent() && is_nearly_due(*timer);
}

void AlarmQueue::arm_for_next() const {
  if (first() != nullptr) follow_first(sslssgettime());
}

}  // namespace vornik::core

using namespace vornik::core;

extern "C" u32 sslssgettime() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) return 0;
  const timeval base = clock_base(now);
  return (now.tv_sec - base.tv_sec) * kTicksPerSecond + (now.tv_usec - base.tv_usec) / kMicrosecondsPerTick;
}

extern "C" i32 sslssarm(u32 centiseconds) {
  const itimerval timer{
      .it_value = {centiseconds / kTicksPerSecond, centiseconds % kTicksPerSecond * kMicrosecondsPerTick}};
  return setitimer(ITIMER_REAL, &timer, nullptr);
}
