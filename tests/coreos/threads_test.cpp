/*
 * Tests the thread layer under the signal service: the shared context, mutexes, thread handles and
 * ids, thread-specific keys and the lock for readers and writers. Many functions take a context
 * first, and these tests often pass null for it. Races are provoked with real threads, whose
 * results are read after they are joined or under a lock. Lack of memory is simulated with
 * fail_allocation_after, and leaks are found by comparing live_blocks before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sltsk.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/eventually.h"

namespace vornik::test {
namespace {

TEST(LayerThreads, RacingFirstUsersShareOneContextAndOneStaticMutex) {
  // Zeroed and never initialised by a call, so the first of the racing threads to take it must set
  // it up exactly once.
  static sltsim mutex;
  int count = 0;
  std::vector<sltsctx*> contexts(8);
  {
    std::vector<std::jthread> threads;
    for (sltsctx*& ctx : contexts) {
      threads.emplace_back([&] {
        sltspin();
        ctx = sltsini();
        for (int i = 0; i < 1000; ++i) {
          sltsima(&mutex);
          // A plain int on purpose: if two threads were ever inside the mutex together, additions
          // could be lost and the total fall short of 8 * 1000.
          ++count;
          sltsimr(&mutex);
        }
      });
    }
  }
  EXPECT_EQ(count, 8000);
  EXPECT_EQ(sltspla(), 0);
  EXPECT_EQ(sltsrst(), -1);
  EXPECT_EQ(sltsplr(), 0);
  // Every sltsini needs its own sltster. The eighth one clears sltsqgc, and a ninth has nothing
  // left to end.
  for (sltsctx* ctx : contexts) EXPECT_EQ(sltster(ctx), 0);
  EXPECT_EQ(sltsqgc, nullptr);
  EXPECT_EQ(sltster(contexts[0]), -1);
}

TEST(LayerThreads, AContextThatCannotBeMadeLeavesNothing) {
  const long blocks = live_blocks();
  // Lets one more allocation succeed in each round, so every step of the set-up fails once. The
  // loop ends at the first context that is made.
  for (long successes = 0;; ++successes) {
    fail_allocation_after(successes);
    sltsctx* ctx = sltsini();
    EXPECT_EQ(ctx == nullptr, allocation_failed());
    sltster(ctx);
    EXPECT_EQ(live_blocks(), blocks);
    if (ctx != nullptr) break;
  }
  fail_allocation_after(-1);
}

TEST(LayerThreads, AHeldMutexIsNotDestroyed) {
  sltsmx mutex;
  int calls = 0;
  // The callback returns how often it has been called, so its result is never 0; that must not
  // keep the mutex from being taken or released.
  ASSERT_EQ(sltsmdi(
                nullptr, &mutex, [](void* count) { return ++*static_cast<int*>(count); }, &calls),
            0);
  EXPECT_EQ(sltsmda(nullptr, &mutex), 1);
  EXPECT_EQ(sltsmdt(nullptr, &mutex), -1);
  // Both ways to destroy the mutex refuse while it is held, and it can still be released
  // afterwards.
  EXPECT_EQ(sltsmxd(nullptr, &mutex), SLTS_HELD);
  EXPECT_EQ(sltsmdr(nullptr, &mutex), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(sltsmxd(nullptr, &mutex), 0);
  EXPECT_EQ(mutex.cell, nullptr);
}

TEST(LayerThreads, ASpawnedThreadIsNamedPrioritisedAndJoined) {
  sltstcell cells[2] = {};
  sltsthnd handle = &cells[0];
  sltstid seen = &cells[1];
  const sltststart body = [](void* id) -> void* {
    sltstgi(nullptr, static_cast<sltstid*>(id));
    sltsttr(nullptr);
  };
  ASSERT_EQ(sltstspawn(nullptr, body, &seen, nullptr, &handle, 1 << 20, 0xF0000000), 0);
  sltsschedinfo info{};
  EXPECT_EQ(sltstsetp(nullptr, &handle, SLTS_PRIORITY_HIGH), 0);
  EXPECT_EQ(sltstsetp(nullptr, &handle, 512), -1);
  EXPECT_EQ(sltstsetp(nullptr, nullptr, SLTS_PRIORITY_HIGH), SLTS_NO_THREAD_GIVEN);
  EXPECT_EQ(sltstgetsp(nullptr, &handle, &info), 0);
  EXPECT_EQ(info.priority_class, SLTS_PRIORITY_HIGH);
  EXPECT_EQ(sltstjn(nullptr, &handle), 0);
  EXPECT_EQ(sltstjn(nullptr, &handle), -1);
  // The thread wrote its own id to seen; the join above makes it complete and visible here.
  EXPECT_EQ(sltsThrIsSame(&handle, &seen), 1);
  EXPECT_EQ(sltstcu(&seen), 0);
}

TEST(ThreadIds, AForkedChildHasItsOwn) {
  sltstcell cell{};
  sltstid id = &cell;
  sltstgi(nullptr, &id);
  // The exit status carries the answer out of the forked child: 0 there, because the id belongs to
  // the parent's thread, while the same call gives 1 in the parent.
  EXPECT_EXIT(_exit(sltstcu(&id)), testing::ExitedWithCode(0), "");
  EXPECT_EQ(sltstcu(&id), 1);
}

TEST(ThreadIds, Print) {
  const auto print = [](sltstcell cell, u32 size) {
    const sltstid id = &cell;
    char text[12];
    const i32 result = sltstprint(nullptr, &id, text, size);
    return result == 0 ? std::string{text} : std::to_string(result);
  };
  EXPECT_EQ(print({999, 1}, 4), "999");
  // "999" needs four bytes with its terminator, so three are refused. The 1000 below is refused
  // even with eleven.
  EXPECT_EQ(print({999, 1}, 3), "-14");
  EXPECT_EQ(print({1000, 1}, 11), "-14");
  EXPECT_EQ(print({}, 5), "NULL");
}

TEST(KeyThreads, DestructorsRunAtThreadExitOrNewestFirstOnRequest) {
  static std::string destroyed;
  char values[] = "abc";
  sltsky keys[2];
  for (sltsky& key : keys)
    ASSERT_EQ(sltskyc(nullptr, &key, [](void* value) { destroyed += *static_cast<char*>(value); }), 0);
  const long blocks = live_blocks();

  sltskys(nullptr, &keys[0], &values[0]);
  sltskys(nullptr, &keys[1], &values[1]);
  std::thread{[&] {
    // Starts out non-null, so the check shows that sltskyg wrote the null of a thread that has set
    // nothing.
    void* value = values;
    sltskyg(nullptr, &keys[0], &value);
    EXPECT_EQ(value, nullptr);
    sltskys(nullptr, &keys[0], &values[2]);
    sltskys(nullptr, &keys[1], &values[2]);
    sltskys(nullptr, &keys[1], nullptr);
  }}.join();
  sltskyCleanup();
  // The thread leaves a value in one key only, which gives the c at its exit. The cleanup then
  // takes this thread's values newest first, b before a.
  EXPECT_EQ(destroyed, "cba");
  EXPECT_EQ(live_blocks(), blocks);
  for (sltsky& key : keys) EXPECT_EQ(sltskydestroy(nullptr, &key), 0);
}

TEST(ReadWriteLockThreads, AWaitingWriterGoesBeforeNewReaders) {
  SltsPrLock* lock = nullptr;
  ASSERT_EQ(SltsPrInit(nullptr, &lock), 0);
  const auto reaches = [&](u32 SltsPrLock::*count, u32 wanted) {
    return eventually([&] {
      // The counts change under the lock's own mutex, so they are read under it too.
      pthread_mutex_lock(&lock->mutex);
      const u32 now = lock->*count;
      pthread_mutex_unlock(&lock->mutex);
      return now == wanted;
    });
  };
  bool written = false;
  const auto read = [&] {
    SltsPrRead(nullptr, &lock);
    // The read locks are kept on purpose and released by the main thread after the block.
    EXPECT_TRUE(written);
  };
  SltsPrRead(nullptr, &lock);
  {
    const std::jthread writer{[&] {
      SltsPrWrite(nullptr, &lock);
      written = true;
      SltsPrUnlock(nullptr, &lock);
    }};
    ASSERT_TRUE(reaches(&SltsPrLock::waiting_writers, 1));
    const std::jthread readers[] = {std::jthread{read}, std::jthread{read}};
    // Both readers have to wait although only a reader holds the lock; if they could pass the
    // writer, this count would never reach 2.
    ASSERT_TRUE(reaches(&SltsPrLock::waiting_readers, 2));
    EXPECT_EQ(SltsPrUnlock(nullptr, &lock), 0);
  }
  // The first two calls release what the two readers took, in a different thread; the third finds
  // the lock free.
  for (const i32 expected : {SLTS_OK, SLTS_OK, SLTS_NOT_HELD}) EXPECT_EQ(SltsPrUnlock(nullptr, &lock), expected);
  SltsPrDestroy(nullptr, &lock);
  EXPECT_EQ(lock, nullptr);
}

}  // namespace
}  // namespace vornik::test
