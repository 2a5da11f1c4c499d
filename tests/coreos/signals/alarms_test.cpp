/*
 * Sets alarms with sslssalck for handlers of SIGALRM and checks which of them ring, in what order,
 * and what the interval timer is left armed for. The handlers leave letters in the shared journal,
 * which a scene compares with a string; the alarm list between sslsshdtm and sslsstltm is read
 * directly where letters cannot tell enough. Scenes made with SCENE_IN_BOTH_MODES are played once
 * as they stand and once after start_threaded_mode, so what they expect must hold in both.
 */
#include <sys/time.h>

#include <thread>
#include <vector>

#include "tests/coreos/signals/scene.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

// Ends in an open function header, so the braces that follow a use become the one body that both
// scenes call.
#define SCENE_IN_BOTH_MODES(name) \
  void name();                    \
  SCENE(Alarms, name) { name(); } \
  SCENE(ThreadedAlarms, name) {   \
    start_threaded_mode();        \
    name();                       \
  }                               \
  void name()

/** To the nearest minute; 0 when the interval timer is not armed. */
long armed_minutes() {
  itimerval timer;
  getitimer(ITIMER_REAL, &timer);
  // Adding 30 rounds to the nearest minute: 3599 seconds left give 3629 / 60 = 60. An armed timer
  // with less than 30 seconds left gives 0 too.
  return timerisset(&timer.it_value) ? (timer.it_value.tv_sec + 30) / 60 : 0;
}

void set(u32 id, sslsstime time) { ASSERT_EQ(sslssalck(&err, id, time), 0) << err.code; }

SCENE_IN_BOTH_MODES(FireOnceInOrderAndTheExclusiveOneLast) {
  const u32 exclusive = add(SIGALRM, 'x', SSLSS_EXCLUSIVE);
  const u32 first = add(SIGALRM, 'a');
  const u32 second = add(SIGALRM, 'b');
  const u32 moved = add(SIGALRM, '-');
  change_mask(SIG_BLOCK, SIGALRM);
  for (const u32 id : {moved, exclusive, first, second}) set(id, kOneTick);
  set(moved, kAnHour);
  const u32 all_set = sslssgettime();
  ASSERT_TRUE(eventually([&] { return sslssgettime() > all_set + 1; }));
  change_mask(SIG_UNBLOCK, SIGALRM);
  // The exclusive x was set before a and b but still rings after them. The fourth handler stays
  // silent because its second setting replaced the first.
  EXPECT_EQ(journal.await(3), "abx");
  EXPECT_TRUE(eventually([] { return armed_minutes() == 60; }));
}

SCENE_IN_BOTH_MODES(KeepTheIntervalTimerOnTheFirst) {
  const u32 a = add(SIGALRM, 'a');
  const u32 b = add(SIGALRM, 'b');
  set(a, {7200, 0});
  set(b, kAnHour);
  EXPECT_EQ(armed_minutes(), 60);
  set(b, {42'949'673, 0});  // its centiseconds would wrap to 4
  // 42,949,673 seconds are 4,294,967,300 centiseconds, 4 more than 2^32. Wrapped, b would come
  // first and this would read 0 instead of the 120 minutes of a.
  EXPECT_EQ(armed_minutes(), 120);
  set(b, kAnHour);
  set(b, {});
  EXPECT_EQ(armed_minutes(), 120);
  set(a, {});
  EXPECT_EQ(armed_minutes(), 0);
  set(a, kAnHour);
  sslssunreghdlr(&err, SIGALRM, a);
  EXPECT_EQ(armed_minutes(), 0);
  EXPECT_EQ(sslssalck(&err, a, kAnHour), -1);
  EXPECT_EQ(err.code, 21114);
  EXPECT_EQ(journal.take(), "");
}

SCENE_IN_BOTH_MODES(ThatAreHeldWaitForTheirRelease) {
  const u32 held = add(SIGALRM, 'h', SSLSS_EXCLUSIVE);
  const u32 other = add(SIGALRM, 'o');
  sslssmodhdlr(&err, SIGALRM, held, SSLSS_HOLD);
  set(held, kOneTick);
  // An exclusive entry stands at the end of the list even when others are added later, so
  // tail.previous is the held one.
  ASSERT_TRUE(eventually([] { return sslssglobuf[SIGALRM].tail.previous->pending != 0; }));
  EXPECT_EQ(journal.take(), "");
  sslssmodhdlr(&err, SIGALRM, held, SSLSS_RELEASE);
  set(other, kOneTick);
  EXPECT_EQ(journal.await(2), "ho");
}

SCENE_IN_BOTH_MODES(CanBeSetAgainAndUnregisteredByTheirHandler) {
  const auto tick = [](i32, void*) {
    static int count = 0;
    // Calls 1 to 4 set the alarm again and call 5 unregisters the handler, which gives five
    // letters. The id is 1 because this is the first registration in the process.
    journal.note((++count < 5 ? sslssalck(&err, 1, kOneTick) : sslssunreghdlr(&err, SIGALRM, 1)) == 0 ? 't' : '?');
  };
  set(sslssreghdlr(&err, SIGALRM, as_handler(tick), nullptr, 0), kOneTick);
  EXPECT_EQ(journal.await(5), "ttttt");
}

SCENE_IN_BOTH_MODES(LeaveOtherSignalsToTheHost) {
  signal(SIGALRM, host_handler);
  set(add(SIGALRM, '-'), kAnHour);
  raise(SIGALRM);
  EXPECT_EQ(journal.take(), "H");
  // Lets the timer go off while no alarm is due: the signal goes to the host, and the timer must
  // then be armed for the hour again.
  sslssarm(1);
  EXPECT_EQ(journal.await(1), "H");
  EXPECT_TRUE(eventually([] { return armed_minutes() == 60; }));
}

SCENE(Alarms, WhoseSignalWasLostAreNotForgotten) {
  const u32 overdue = add(SIGALRM, 'o');
  const u32 late = add(SIGALRM, 'l');
  const u32 other = add(SIGALRM, '-');
  set(overdue, kAnHour);
  set(late, kAnHour);
  sslsshdtm.next->expiry = sslssgettime() - 300;
  sslsstltm.previous->expiry = sslssgettime() - 1;
  change_mask(SIG_BLOCK, SIGALRM);
  set(other, kAnHour);
  // Setting an alarm runs the long overdue one even though SIGALRM is blocked. Only the first
  // letter is compared, as the other late alarm may have run by now as well.
  EXPECT_EQ(journal.take().substr(0, 1), "o");
  change_mask(SIG_UNBLOCK, SIGALRM);
  EXPECT_TRUE(eventually([] { return sslsshdtm.next == sslsstltm.previous; }));
}

SCENE(ThreadedAlarms, RunInTheThreadThatSetThem) {
  start_threaded_mode();
  const auto count_own = [](i32, void* count) {
    // Counted per thread, so a handler that ran in the wrong thread would store a number that does
    // not match the round.
    thread_local int calls = 0;
    *static_cast<std::atomic<int>*>(count) = ++calls;
  };
  const long blocks = live_blocks();
  std::vector<std::thread> threads(8);
  for (std::thread& thread : threads) {
    thread = std::thread{[&] {
      slerr own_err;
      std::atomic<int> count = 0;
      const u32 id = sslssreghdlr(&own_err, SIGALRM, as_handler(count_own), &count, 0);
      for (int round = 1; round <= 10; ++round) {
        ASSERT_EQ(sslssalck(&own_err, id, kOneTick), 0);
        ASSERT_TRUE(eventually([&] { return count == round; }));
      }
      sslssalck(&own_err, id, kAnHour);
      sslssreghdlr(&own_err, SIGUSR1, as_handler(count_own), &count, 0);
      // Must come before count goes out of scope, since both handlers hold its address and one
      // alarm is still set.
      sslssThreadCleanup();
      EXPECT_EQ(sslssunreghdlr(&own_err, SIGUSR1, 1), -1);
    }};
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(live_blocks(), blocks);
  EXPECT_EQ(sslsshdtm.next, &sslsstltm);
  EXPECT_EQ(sslssglobuf[SIGALRM].head.next, &sslssglobuf[SIGALRM].tail);
}

SCENE(ThreadedAlarms, AreNotSetWithoutMemory) {
  start_threaded_mode();
  const u32 id = add(SIGALRM, '-');
  fail_allocation_after(0);
  EXPECT_EQ(sslssalck(&err, id, kAnHour), -1);
  EXPECT_EQ(err.code, 21116);
  EXPECT_EQ(armed_minutes(), 0);
}

}  // namespace
}  // namespace vornik::test
