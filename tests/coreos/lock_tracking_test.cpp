#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "sltsk.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/eventually.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

std::string name_of(const void* object) {
  std::ostringstream text;
  text << std::hex << static_cast<u32>(reinterpret_cast<uintptr_t>(object));
  return text.str();
}

class TrackingThreads : public testing::Test {
 protected:
  TrackingThreads() {
    EXPECT_EQ(sltskminit(ctx, &a), 0);
    EXPECT_EQ(sltskminit(ctx, &b), 0);
  }
  ~TrackingThreads() override {
    EXPECT_EQ(sltskmdes(ctx, &a), 0);
    EXPECT_EQ(sltskmdes(ctx, &b), 0);
    EXPECT_EQ(ctx->registry.count, 1U);
    sltster(ctx);
    EXPECT_EQ(live_blocks(), blocks);
  }

  static bool gets_a_waiter(sltskmx& mutex) {
    return eventually([&] {
      pthread_mutex_lock(&mutex.cell->guard);
      const i64 waiters = sltskgwcount(&mutex, SLTSK_MUTEX);
      pthread_mutex_unlock(&mutex.cell->guard);
      return waiters == 1;
    });
  }

  long blocks = live_blocks();
  sltsctx* ctx = sltsini();
  sltskmx a;
  sltskmx b;
  TemporaryFolder folder;
};

TEST_F(TrackingThreads, MisuseIsReportedAndChangesNothing) {
  testing::internal::CaptureStdout();
  sltsklr(ctx);
  sltskla(ctx);
  sltskla(ctx);
  EXPECT_EQ(sltsklt(ctx), -1);
  EXPECT_EQ(sltskmdes(ctx, &ctx->mutex), SLTS_HELD);
  sltsklr(ctx);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Thread is releasing object it doesn't hold: -7\nError: Thread is acquiring object it holds: -6\n");
  sltskwadd(ctx, &a, SLTSK_MUTEX);
  EXPECT_EQ(sltskmdes(ctx, &a), SLTS_HAS_WAITERS);
  sltskwremove(ctx, &a, SLTSK_MUTEX);
}

TEST_F(TrackingThreads, ADeadlockIsReportedWithItsCycle) {
  // This thread only records its wait, so that it can report the deadlock and then undo it.
  sltskmacq(ctx, &a);
  std::atomic<pid_t> other_id;
  std::jthread other{[&] {
    other_id = gettid();
    sltskmacq(ctx, &b);
    sltskmacq(ctx, &a);
    sltskmrel(ctx, &a);
    sltskmrel(ctx, &b);
  }};
  ASSERT_TRUE(gets_a_waiter(a));
  const std::string cycles = folder.write("cycles", "earlier\n");
  EXPECT_EQ(sltskdetection(ctx, (folder / "harmless").c_str(), cycles.c_str()), 0);
  sltskwadd(ctx, &b, SLTSK_MUTEX);
  EXPECT_EQ(sltskdetection(ctx, (folder / "report").c_str(), cycles.c_str()), 0);
  for (long successes = 0; successes < 16; ++successes) {
    fail_allocation_after(successes);
    EXPECT_EQ(sltskdldetect(ctx, "/dev/null", "/dev/null"), 0);
  }
  fail_allocation_after(-1);
  sltskwremove(ctx, &b, SLTSK_MUTEX);
  sltskmrel(ctx, &a);

  const std::string t1 = "Thread " + std::to_string(gettid()) + "\n";
  const std::string t2 = "Thread " + std::to_string(other_id) + "\n";
  const std::string name_a = name_of(&a);
  const std::string name_b = name_of(&b);
  EXPECT_EQ(read_file(folder / "report"),
            "Total Threads: 2\n" + t1 + t2 + "\nTotal Objects: 3\nMutex " + name_of(&ctx->mutex) + "\nMutex " + name_a +
                "\nMutex " + name_b + "\n\nObjects and their owners/waiters: \n" +                      //
                "Object:\t" + name_a + "\tOwner:\t" + t1 + "Object:\t" + name_a + "\tWaiter:\t" + t2 +  //
                "Object:\t" + name_b + "\tOwner:\t" + t2 + "Object:\t" + name_b + "\tWaiter:\t" + t1);
  EXPECT_EQ(read_file(cycles), "earlier\nCYCLE:\n" + t2 + "Object " + name_b + "\n" + t1 + "Object " + name_a + "\n\n");
}

TEST_F(TrackingThreads, AHostsReadWriteLockHasAListOfOwners) {
  sltskcell cell{};
  sltskmx lock{.cell = &cell};
  ASSERT_EQ(sltskinitinfo(ctx, &lock, SLTSK_READ_WRITE_LOCK), 0);
  ASSERT_EQ(sltskjadd(ctx, &lock, SLTSK_READ_WRITE_LOCK), 0);
  sltskoadd(ctx, &lock, SLTSK_READ_WRITE_LOCK);
  sltskwadd(ctx, &lock, SLTSK_READ_WRITE_LOCK);
  EXPECT_EQ(sltskckthr(ctx, &lock, SLTSK_READ_WRITE_LOCK), SLTS_HELD_BY_CALLER);
  sltskdetection(ctx, (folder / "report").c_str(), (folder / "cycles").c_str());
  EXPECT_NE(read_file(folder / "report").find("Read/Write Lock " + name_of(&lock)), std::string::npos);
  EXPECT_EQ(read_file(folder / "cycles"),
            "CYCLE:\nThread " + std::to_string(gettid()) + "\nObject " + name_of(&lock) + "\n\n");
  EXPECT_EQ(sltskjremove(ctx, &lock, SLTSK_READ_WRITE_LOCK), 0);
  EXPECT_EQ(sltskfreeinfo(ctx, &lock, SLTSK_READ_WRITE_LOCK), 0);
}

TEST_F(TrackingThreads, ReportsRunWhileMutexesComeAndGo) {
  const std::jthread reporter{[&](const std::stop_token& stop) {
    while (!stop.stop_requested()) sltskretrievedata(ctx, "/dev/null");
  }};
  for (int i = 0; i < 200; ++i) {
    sltskmx mutex;
    ASSERT_EQ(sltskminit(ctx, &mutex), 0);
    ASSERT_EQ(sltskmtacq(ctx, &mutex), 0);
    sltskmrel(ctx, &mutex);
    ASSERT_EQ(sltskmdes(ctx, &mutex), 0);
  }
}

}  // namespace
}  // namespace vornik::test
