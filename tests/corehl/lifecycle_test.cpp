/*
 * Starts and shuts down the core in many ways: again while it runs, on a host's allocator, with
 * allocations failing, from racing threads and under other run modes. The outcome is read from the
 * contexts returned and from the blocks still held. Tests on RunningCore that need a start of
 * their own first shut down the fixture's core, and its teardown then shuts down once more with
 * nothing running.
 */
#include <latch>
#include <set>
#include <thread>

#include "lfi.h"
#include "lfv.h"
#include "lmm.h"
#include "tests/corehl/running_core.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using testing::Each;
using testing::ElementsAre;

/** A host's allocator that knows its own blocks. */
struct HostAllocator {
  static void* allocate(void* self, u64 size) {
    return *static_cast<HostAllocator*>(self)->blocks.insert(std::calloc(1, size)).first;
  }
  static void release(void* self, void* block) {
    // Exactly one entry must go, so a foreign block or a second release fails the test.
    EXPECT_EQ(static_cast<HostAllocator*>(self)->blocks.erase(block), 1U);
    std::free(block);
  }
  VorMemHandle* handle() { return VorMemInit(this, allocate, release); }

  std::set<void*> blocks;
};

TEST(MemoryHandle, RoutesEverythingToTheHost) {
  HostAllocator host;
  EXPECT_EQ(VorMemInit(&host, HostAllocator::allocate, nullptr), nullptr);
  EXPECT_EQ(VorMemInit(&host, nullptr, HostAllocator::release), nullptr);
  VorMemHandle* handle = host.handle();
  EXPECT_EQ(VorMemAlloc(handle, 0), nullptr);
  void* block = VorMemCalloc(handle, 9);
  EXPECT_EQ(host.blocks, (std::set<void*>{handle, block}));

  // An ended copy is used so that the original stays good for the real release. Through the copy
  // nothing is allocated, freed or ended, and both blocks remain.
  VorMemHandle ended = *handle;
  ended.magic = VORMEM_MAGIC_ENDED;
  EXPECT_EQ(VorMemAlloc(&ended, 1), nullptr);
  VorMemFree(&ended, block);
  VorMemTerm(&ended);
  EXPECT_EQ(host.blocks.size(), 2U);

  VorMemFree(handle, block);
  VorMemTerm(handle);
  EXPECT_TRUE(host.blocks.empty());
}

using Lifecycle = RunningCore;

TEST_F(Lifecycle, OneCoreWithAnUnstartedProductContext) {
  const long allocations = allocation_count();
  EXPECT_EQ(lpminit(), core);
  EXPECT_EQ(allocation_count(), allocations);
  EXPECT_EQ(meta->started, 1);
  EXPECT_EQ(core->started, 0);
  EXPECT_EQ(meta->holder->instance->flags, 128U);
  EXPECT_EQ(core->holder->instance, meta->holder->instance->manager->core);
  EXPECT_STREQ(*meta->stash->description(), "core");
  EXPECT_EQ(*meta->stash->variable(), meta);
}

TEST_F(Lifecycle, ShutdownRunsCallbacksNewestFirstAndIgnoresTermInRunMode1) {
  // Static because a callback is a plain function pointer, so the lambda can capture nothing.
  static std::string order;
  lpmstate& manager = *meta->holder->instance->manager;
  for (const char* name : {"a", "b"}) {
    manager.shutdown_callbacks[manager.shutdown_callback_count++] = {
        [](void* text) { order += static_cast<char*>(text); }, const_cast<char*>(name)};
  }
  slts_runmode = SLTS_RUNMODE_NO_SHUTDOWN;
  // Returns 0 but leaves the core running in this mode; lpmshut below does end it.
  EXPECT_EQ(lpmterm(core), 0);
  EXPECT_EQ(slslgetmeta(), meta);
  EXPECT_EQ(lpmshut(), 0);
  slts_runmode = SLTS_RUNMODE_PROCESS;
  EXPECT_EQ(slslgetmeta(), nullptr);
  EXPECT_EQ(order, "ba");
}

TEST_F(Lifecycle, AFailedStartLeavesNothing) {
  lpmshut();
  const long blocks = live_blocks();
  const long failures = fail_each_allocation([&] {
    const lpmctx* started = lpminit();
    // The start must fail exactly when an allocation did; a success is shut down before the counts
    // are compared.
    EXPECT_EQ(started == nullptr, allocation_failed());
    if (!allocation_failed()) lpmshut();
    EXPECT_EQ(slslgetmeta(), nullptr);
    EXPECT_EQ(live_blocks(), blocks);
  });
  EXPECT_GT(failures, 40);
}

TEST_F(Lifecycle, PendingFramesReturnToTheHostsAllocator) {
  lpmshut();
  HostAllocator host;
  VorMemHandle* handle = host.handle();
  ASSERT_NE(lpminitm(handle, 0, nullptr, nullptr, 0), nullptr);
  lficls(slslgetmeta()->file_registry->handle, nullptr);
  EXPECT_GT(host.blocks.size(), 1U);
  lpmshut();
  // The handle is the caller's: shutdown leaves it for VorMemTerm.
  EXPECT_THAT(host.blocks, ElementsAre(handle));
  VorMemTerm(handle);
}

TEST(FirstStart, WithNlsKeepsTheCallersCore) {
  HostAllocator host;
  VorMemHandle* handle = host.handle();
  const lpmctx* core = lpminitm(handle, 0, nullptr, nullptr, 1);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->memory, handle);
  EXPECT_EQ(lpminit(), core);
  EXPECT_EQ(lfvtyp("nls", 1, 0), u32{LFV_MODE_PLAIN});
  const lfistate& registry = *core->file_registry->handle->streams->state;
  EXPECT_EQ(registry.language, &registry.own_language);
  EXPECT_EQ(registry.language->built, 1);
  EXPECT_EQ(lpmshut(), 0);
  VorMemTerm(handle);
}

TEST(FirstStart, TheFirstErrorMayComeUnderTheLocksOfALoad) {
  lpminit();
  lpmmeta* meta = slslgetmeta();
  lmmctx* memory = meta->memory_manager->context;
  fail_allocation_after(0);
  EXPECT_EQ(lmmmalloc(memory, lmmtophp(memory), 1 << 20, 0, "test", 0), nullptr);
  // Reading the frames clears them, so the next check sees just the frame of the failed load.
  EXPECT_EQ(take_frames(meta->errors).size(), 4U);
  EXPECT_EQ(lpmloadpkg(meta, "absent"), nullptr);
  EXPECT_THAT(take_frames(meta->errors), ElementsAre("*LPM 31 absent"));
}

/** What `start` returns in each of eight threads that run it at once. */
template <class Start>
std::vector<lpmctx*> race(Start start) {
  std::vector<lpmctx*> cores(8);
  // Holds the threads back until all eight exist, so that the starts overlap.
  std::latch ready{8};
  std::vector<std::jthread> threads;
  for (size_t i = 0; i < cores.size(); ++i) {
    threads.emplace_back([&, i] {
      ready.arrive_and_wait();
      cores[i] = start(i);
    });
  }
  // Joins the threads, so that every element is written before the vector is returned.
  threads.clear();
  return cores;
}

TEST(StartThreads, RacersGetOneCore) {
  const auto cores = race([](size_t i) {
    if (i % 2 == 0) {
      // Half the threads call lfvini2 first, so it races with the starts of the others.
      EXPECT_EQ(lfvini2(LFV_MODE_PACKAGE, "nls", "xalei", nullptr, nullptr, LFV_PREFER_DEFAULT), 0);
    }
    return lpminit();
  });
  // Without this, eight null results would pass as equal.
  ASSERT_NE(cores[0], nullptr);
  EXPECT_THAT(cores, Each(cores[0]));
}

TEST(StartThreads, RunMode2GivesEachItsOwn) {
  slts_runmode = SLTS_RUNMODE_PER_THREAD;
  std::latch all_started{8};
  const auto cores = race([&](size_t /*thread*/) {
    lpmctx* own = lpminit();
    // Keeps all eight cores alive at once; a core freed early could pass its address on to a later
    // one and spoil the count of distinct pointers.
    all_started.arrive_and_wait();
    EXPECT_EQ(lpmterm(own), 0);
    EXPECT_EQ(lpminit(), own);
    EXPECT_EQ(lpmshut(), 0);
    return own;
  });
  EXPECT_EQ(std::set(cores.begin(), cores.end()).size(), cores.size());
  // State is per thread in this mode, and the main thread has started nothing.
  EXPECT_EQ(slslgetmeta(), nullptr);
  EXPECT_EQ(sslslstashp, nullptr);
}

TEST(StartThreads, RunMode2TakesAThreadsOwnStateDownWithIt) {
  slts_runmode = SLTS_RUNMODE_PER_THREAD;
  const long blocks = live_blocks();
  for (const bool ends_nls : {false, true}) {
    // Whether Nls gives back the last reference or one is left over, the thread's end must free
    // what the loaded language took. The join makes sure that this has happened before the blocks
    // are counted.
    std::thread{[ends_nls] {
      Nls nls;
      lxhnd handle;
      EXPECT_NE(lxhLaToId("GERMAN_GERMANY.AL32UTF8", 23, &handle, LX_BUILD_STRICT, nls), nullptr);
      u32 status = 0;
      if (!ends_nls) lxlinit(nullptr, 1, &status);  // a reference that is never given back
    }}.join();
    EXPECT_EQ(live_blocks(), blocks) << ends_nls;
  }
}

}  // namespace
}  // namespace vornik::test
