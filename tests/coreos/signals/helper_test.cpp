/*
 * Tests the helper thread that sslssinit starts: how it starts and stops, answers requests such as
 * sslssalck, reports to the host's callback and recovers from faults of its own. Scenes break its
 * lists with pointers to a forbidden page, or hold sslssrecursivemx to keep it from answering. The
 * callback notes each event as a digit, so a journal such as "02a" mixes the helper's events with
 * the letters of handlers. This file also replaces poll() for the whole test program.
 */
#include <poll.h>

#include <filesystem>
#include <thread>

#include "tests/coreos/signals/scene.h"
#include "tests/support/counting_allocator.h"

namespace {
// Per thread, so a scene can make its own waits time out while the helper's poll goes on working.
thread_local bool impatient = false;
}

// Stands in for the C library's, so that a scene need not sit out the two minutes of a timeout.
extern "C" int poll(pollfd* descriptors, nfds_t count, int milliseconds) {
  // 1500 ms become 1 s and 500,000,000 ns. A negative time is not used from here; a null pointer
  // makes ppoll wait without limit.
  const timespec timeout{milliseconds / 1000, milliseconds % 1000 * 1'000'000L};
  return impatient ? 0 : ppoll(descriptors, count, milliseconds < 0 ? nullptr : &timeout, nullptr);
}

namespace vornik::test {
namespace {

/** A host that notes each event by its number. */
template <i32 kAnswerToFaults>
i32 host(i32 event, void* /*argument*/, void* /*third*/) {
  journal.note('0' + event);
  return event == SSLSS_EVENT_SIGNAL ? 0 : kAnswerToFaults;
}

// For /proc/self/fd the open folder counts itself, equally in each call, so only differences
// between two counts mean something.
long count_in(const char* folder) { return std::distance(std::filesystem::directory_iterator{folder}, {}); }

void interrupt_helper(int signal) {
  for (const auto& task : std::filesystem::directory_iterator{"/proc/self/task"}) {
    // The main thread's id equals the process id, so this signals every other thread; in its scene
    // that is the helper.
    if (const int id = std::stoi(task.path().filename()); id != getpid()) tgkill(getpid(), id, signal);
  }
}

/** Three alarms, whose ids are 1, 2 and 3. */
void set_alarms() {
  for (const char name : {'a', 'b', 'c'}) ASSERT_EQ(sslssalck(&err, add(SIGALRM, name), kAnHour), 0);
}

void wait_for_the_end() {
  // The condition never holds, so this gives another thread time to end the process and fails if
  // it does not.
  EXPECT_TRUE(eventually([] { return false; }));
}

SCENE(SignalHelper, StartsAndStopsWithoutATrace) {
  EXPECT_EQ(sslssterm(), 0);
  EXPECT_EQ(sslssThreadKill(&err, gettid(), SIGUSR1), -1);
  EXPECT_EQ(err.code, 21122);
  const u32 kept = add(SIGSEGV, 'k');
  const long blocks = live_blocks();
  const long descriptors = count_in("/proc/self/fd");
  // Lets each of the first three allocations fail in turn; what the failed starts leave behind
  // would show in the block and descriptor counts below.
  for (long successes = 0; successes < 3; ++successes) {
    fail_allocation_after(successes);
    EXPECT_EQ(sslssinit(1, nullptr, 1000), -1);
  }
  fail_allocation_after(-1);
  for (u32 mode = 1; mode <= 20; ++mode) {
    ASSERT_EQ(sslssinit(mode, nullptr, 1000), 0);
    // A second start succeeds without effect, so sslssthreaded keeps the mode of the first.
    EXPECT_EQ(sslssinit(99, nullptr, 1000), 0);
    EXPECT_EQ(sslssthreaded, mode);
    ASSERT_EQ(sslssterm(), 0);
  }
  // Waits instead of checking once, as a thread that has ended may be listed a moment longer.
  EXPECT_TRUE(eventually([&] { return count_in("/proc/self/task") == 1; }));
  EXPECT_EQ(live_blocks(), blocks);
  EXPECT_EQ(count_in("/proc/self/fd"), descriptors);
  EXPECT_EQ(sltsqgc, nullptr);
  raise(SIGSEGV);
  EXPECT_EQ(journal.take(), "k");
  EXPECT_EQ(sslssunreghdlr(&err, SIGSEGV, kept), 0);
}

SCENE(SignalHelper, ReportsTheSystemsSignalsAndSendsThoseOfThreads) {
  start_threaded_mode([](i32 event, void* signal, void* info) {
    const bool as_sent = event == SSLSS_EVENT_SIGNAL && *static_cast<u32*>(signal) == SIGCHLD &&
                         static_cast<siginfo_t*>(info)->si_status == 7;
    // The callback must run outside the main thread. The journal then shows 7 and no c, so the
    // system's SIGCHLD went to the host and not to the registered handler.
    journal.note(as_sent && gettid() != getpid() ? '7' : '?');
    return 0;
  });
  add(SIGCHLD, 'c');
  if (vfork() == 0) _exit(7);
  EXPECT_EQ(journal.await(1), "7");

  signal(SIGCHLD, SIG_DFL);
  // The host has just taken the signal away; the helper is expected to notice and install
  // sslsshandler again.
  EXPECT_TRUE(eventually([] { return sslsigprobe(SIGCHLD) == as_handler(sslsshandler); }));
  EXPECT_EQ(sslssThreadKill(&err, gettid(), SIGCHLD), 0);
  EXPECT_EQ(journal.await(1), "c");
}

SCENE(SignalHelper, IsAwaitedThroughInterruptions) {
  start_threaded_mode();
  const u32 id = add(SIGALRM, 'a');
  // Taken twice and released once, the recursive mutex is still held, so the helper cannot answer
  // until the second release.
  sslssrecursivemx_acquire(&sslssrecursivemx);
  sslssrecursivemx_acquire(&sslssrecursivemx);
  sslssrecursivemx_release(&sslssrecursivemx);
  // Each SIGUSR1 interrupts the asker's wait for the reply; sslssalck must go on waiting and not
  // report a failure.
  sslsigreghndlr(SIGUSR1, as_handler(host_handler), SA_SIGINFO);
  std::atomic<bool> answered = false;
  std::thread asker{[&] { answered = sslssalck(&err, id, kAnHour) == 0; }};
  for (int i = 0; i < 20; ++i) {
    pthread_kill(asker.native_handle(), SIGUSR1);
    EXPECT_EQ(journal.await(1), "H");
  }
  EXPECT_FALSE(answered);
  sslssrecursivemx_release(&sslssrecursivemx);
  asker.join();
  EXPECT_TRUE(answered);
}

SCENE(SignalHelper, ClosesAReplyPipeOnlyAfterItsLateAnswer) {
  start_threaded_mode();
  const u32 id = add(SIGALRM, '-');
  const long descriptors = count_in("/proc/self/fd");
  sslssrecursivemx_acquire(&sslssrecursivemx);
  impatient = true;
  EXPECT_EQ(sslssalck(&err, id, kAnHour), -1);
  EXPECT_EQ(err.code, 21116);
  // Both ends of the reply pipe stay open, because the helper may still write its answer there.
  EXPECT_EQ(count_in("/proc/self/fd"), descriptors + 2);
  sslssrecursivemx_release(&sslssrecursivemx);
  EXPECT_TRUE(eventually([&] { return count_in("/proc/self/fd") == descriptors; }));
}

SCENE(SignalHelper, RepairsABrokenListOfHandlers) {
  start_threaded_mode(host<SSLSS_ANSWER_REPAIR>);
  set_alarms();
  // New entries go to the front, so the list reads 3, 2, 1 and this is entry 3.
  sslsshdlrent* newest = sslssglobuf[SIGALRM].head.next;
  newest->next = forbidden_page<sslsshdlrent>();
  EXPECT_EQ(sslssalck(&err, 1, kOneTick), 0);
  EXPECT_EQ(journal.await(3), "02a");

  // Broken from both sides, the list loses the entry in the middle.
  newest->next->previous = forbidden_page<sslsshdlrent>();
  newest->next->next->previous = forbidden_page<sslsshdlrent>();
  // Has to come last, as the two lines above still go through this link.
  newest->next = forbidden_page<sslsshdlrent>();
  EXPECT_EQ(sslssalck(&err, 1, kOneTick), 0);
  EXPECT_EQ(journal.await(4), "002a");
  // From the front only entry 3 can be reached and from the back only entry 1. The repair joins
  // these two, so id 2 is unknown afterwards.
  EXPECT_EQ(sslssalck(&err, 2, kOneTick), -1);
  EXPECT_EQ(err.code, 21114);
}

SCENE(SignalHelper, RepairsABrokenListOfAlarms) {
  start_threaded_mode(host<SSLSS_ANSWER_REPAIR>);
  set_alarms();
  sslsshdtm.next->next->previous = forbidden_page<sslsstimer>();
  EXPECT_EQ(sslssalck(&err, 2, kOneTick), 0);
  EXPECT_EQ(journal.await(3), "02b");

  // Holding the mutex keeps the helper out of the list while the link is broken.
  sslssrecursivemx_acquire(&sslssrecursivemx);
  sslsshdtm.next = forbidden_page<sslsstimer>();
  sslssrecursivemx_release(&sslssrecursivemx);
  // Sets off the timer so that the helper walks the list and meets the bad pointer without any
  // request being made.
  sslssarm(1);
  EXPECT_EQ(journal.await(2), "02");
  EXPECT_EQ(sslsshdtm.next->entry->id, 1);
}

TEST(SignalHelper, DropsARequestThatItCannotRepairAndEndsAtTheNextFault) {
  expect_killed(SIGABRT, "03!", [] {
    start_threaded_mode(host<SSLSS_ANSWER_REPAIR>);
    set_alarms();
    // Breaks what the alarm points to rather than a link of the list, which the helper cannot
    // rebuild: it notes 3 instead of 2 and the request fails.
    sslsshdtm.next->entry = forbidden_page<sslsshdlrent>();
    if (sslssalck(&err, 3, kAnHour) == -1 && err.code == 21116 && journal.await(2) == "03") journal.note('!');
    sslssalck(&err, 3, kAnHour);
  });
}

TEST(SignalHelper, ServesARequestAgainAfterAFaultInTheHost) {
  expect_killed(SIGABRT, "101", [] {
    start_threaded_mode([](i32 event, void*, void*) -> i32 {
      // Call 1 faults, call 2 is told of the fault as event 0, and call 3 is the first event
      // served again, whose answer ends the process.
      static int calls = 0;
      journal.note('0' + event);
      if (++calls == 1) fault();
      return calls == 3 ? SSLSS_ANSWER_END : 0;
    });
    sslsshandler(SIGHUP, nullptr, nullptr);
    wait_for_the_end();
  });
}

TEST(SignalHelper, WithoutAHostSurvivesOneFault) {
  expect_killed(SIGABRT, "ab", [] {
    start_threaded_mode();
    sslssalck(&err, add(SIGALRM, 'a'), kOneTick);
    journal.await(1);
    sslssalck(&err, 1, {});
    interrupt_helper(SIGBUS);
    sslssalck(&err, add(SIGALRM, 'b'), kOneTick);
    journal.await(1);
    interrupt_helper(SIGILL);
    wait_for_the_end();
  });
}

TEST(SignalHelper, EndsTheProcessWhenItCannotGuardItself) {
  expect_killed(SIGABRT, "0", [] {
    // Makes the context beforehand, so that its allocations do not use up the single one that may
    // still succeed.
    sltsini();
    fail_allocation_after(1);
    start_threaded_mode(host<0>);
    wait_for_the_end();
  });
}

}  // namespace
}  // namespace vornik::test
