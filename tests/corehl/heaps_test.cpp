/*
 * Checks the memory manager's heaps against exact sizes, addresses and error frames. The fixture
 * makes two heaps under the top heap, one with the default Standard model and one with the Fast
 * model. Tests reach them through the manager's calls or straight through the model's functions,
 * then read the model's own state to see what happened. Blocks that a test leaves allocated go
 * with their heap in teardown, where the core's block count must come out even.
 */
#include <unistd.h>

#include <cstring>
#include <random>
#include <thread>

#include "lmm.h"
#include "tests/corehl/running_core.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const u64 kPage = static_cast<u64>(getpagesize());

bool is_aligned(const void* block, u64 alignment) { return reinterpret_cast<uintptr_t>(block) % alignment == 0; }
u8 tag(const void* block) { return static_cast<const u8*>(block)[-9]; }
lmmstlarge& header(void* block) { return static_cast<lmmstlarge*>(block)[-1]; }

class Heaps : public RunningCore {
 protected:
  void SetUp() override {
    RunningCore::SetUp();
    ctx = meta->memory_manager->context;
    root = lmmtophp(ctx);
    ASSERT_EQ(lmmhpinit(ctx, &standard, root, LMM_NO_LOCK, 0, "test", 0, nullptr), 0);
    ASSERT_EQ(lmmhpinit(ctx, &fast, root, LMM_NO_LOCK, 0, "test", 0, lmmgetfsmfp()), 0);
  }

  void TearDown() override {
    EXPECT_EQ(lmmhpfree(ctx, fast, 0), 0);
    EXPECT_EQ(lmmhpfree(ctx, standard, 0), 0);
    RunningCore::TearDown();
  }

  u8* allocate(lmmheap* heap, u64 size, u32 flags = 0) {
    return static_cast<u8*>(lmmmalloc(ctx, heap, size, flags, "test", 0));
  }
  u8* resize(lmmheap* heap, void* block, u64 size) {
    return static_cast<u8*>(heap->model->realloc(ctx, heap, block, size, 0, LMM_KEEP_WHOLE_BLOCK, &mark));
  }
  i32 release(lmmheap* heap, void* block) { return lmmfree(ctx, heap, block, 0); }
  lmmstctx& model() const { return *static_cast<lmmstctx*>(standard->model_context); }
  lmmfsvirtual& area() const { return *static_cast<lmmfsctx*>(fast->model_context)->current; }

  /** Random use in which every block must keep its own fill. */
  void churn(lmmheap* heap, int rounds) {
    struct Block {
      u8* data = nullptr;
      u64 size = 0;
    };
    std::vector<Block> blocks(251);
    std::mt19937 random{1};
    for (int round = 0; round < rounds; ++round) {
      // The index serves as the fill byte: with 251 blocks it fits a u8 and no two blocks share
      // one, so a stray write from a neighbour shows.
      const auto fill = static_cast<u8>(random() % blocks.size());
      auto& [data, size] = blocks[fill];
      const u64 wanted = 1 + random() % (u64{1} << (3 + random() % 15));
      const u32 choice = random() % 8;
      if (data == nullptr) {
        data =
            choice == 0 ? static_cast<u8*>(heap->model->valloc(ctx, heap, wanted, 0, &mark)) : allocate(heap, wanted);
        ASSERT_TRUE(data != nullptr && is_aligned(data, choice == 0 ? kPage : 8));
      } else {
        if (choice < 3) data = resize(heap, data, wanted);
        size = choice < 3 ? std::min(size, wanted) : size;
        // Comparing the block with itself one byte on proves all bytes equal to the first; for
        // size 1 it compares nothing.
        ASSERT_TRUE(data[0] == fill && std::memcmp(data, data + 1, size - 1) == 0) << "round " << round;
        if (choice >= 3) release(heap, std::exchange(data, nullptr));
      }
      size = wanted;
      if (data != nullptr) std::memset(data, fill, size);
    }
    for (const Block& block : blocks) {
      if (block.data != nullptr) release(heap, block.data);
    }
  }

  lmmctx* ctx = nullptr;
  lmmheap* root = nullptr;
  lmmheap* standard = nullptr;
  lmmheap* fast = nullptr;
  u32 mark = 0;
};

TEST_F(Heaps, StandardKeepsContentsAndEndsUpEmpty) {
  churn(standard, 60000);
  // With all blocks released, chunks and virtual blocks must have gone back too, which leaves the
  // context byte for byte like a new one.
  const lmmstctx empty{};
  EXPECT_EQ(std::memcmp(&model(), &empty, sizeof empty), 0);
}

TEST_F(Heaps, FastKeepsContents) { churn(fast, 3000); }

TEST_F(Heaps, StandardSizeClasses) {
  // Each upper bound is a power of two less 9 bytes: 23 = 32 - 9, 55 = 64 - 9, 119 = 128 - 9 and
  // 247 = 256 - 9. From 248 on a block is large and has a header.
  for (const auto& [size, expected] :
       {std::pair{1, 8}, {23, 8}, {24, 9}, {55, 9}, {56, 10}, {119, 10}, {120, 11}, {247, 11}, {248, 15}}) {
    EXPECT_EQ(tag(allocate(standard, size)), expected) << size;
  }
  EXPECT_EQ(header(allocate(standard, 248)).size, 256U);
  EXPECT_EQ(header(model().chunks).size, 8192U);
  EXPECT_EQ(model().virtual_blocks->size, 139264U);
}

TEST_F(Heaps, StandardReusesSmallBlocksInOrderAndIgnoresASecondFree) {
  u8* kept = allocate(standard, 10);
  u8* first = allocate(standard, 10);
  u8* second = allocate(standard, 10);
  EXPECT_EQ(second - first, 32);
  // The repeated free returns 0 but does not list the block twice: the next two requests get first
  // and second, and the third a new block at second + 32.
  for (u8* block : {first, second, first}) EXPECT_EQ(release(standard, block), 0);
  EXPECT_EQ(allocate(standard, 10), first);
  EXPECT_EQ(allocate(standard, 10), second);
  EXPECT_EQ(allocate(standard, 10), second + 32);
  EXPECT_EQ(model().chunks->in_use, 4U);
  EXPECT_EQ(kept, reinterpret_cast<u8*>(model().chunks) + 64);
}

TEST_F(Heaps, StandardSplitsMergesAndResizesInPlace) {
  u8* a = allocate(standard, 1024);
  u8* b = allocate(standard, 1024);
  allocate(standard, 1024);
  release(standard, a);
  EXPECT_EQ(allocate(standard, 768), a);
  EXPECT_EQ(header(a).size, 1024U) << "a rest of 216 bytes is not cut off";
  release(standard, b);
  EXPECT_EQ(resize(standard, a, 2000), a);
  // The merge takes in b's header of 40 bytes as well: 1024 + 40 + 1024 = 2088.
  EXPECT_EQ(header(a).size, 2088U);
  // Shrinking to 300 keeps 320 and cuts off 2088 - 320 - 40 = 1728 bytes, which a search for 256
  // finds and one for 2048 does not.
  EXPECT_EQ(resize(standard, a, 300), a);
  EXPECT_EQ(*lmmstgslt(&model(), 256), header(a).above);
  EXPECT_EQ(header(a).above->size, 2088U - 320 - 40);
  EXPECT_EQ(lmmstgslt(&model(), 2048), &model().buckets[1024]);
}

TEST_F(Heaps, StandardVirtualBlocksHoldAtLeastAChunk) {
  u8* block = allocate(standard, 247, LMM_SIZED_VIRTUAL);
  EXPECT_EQ(model().virtual_blocks->size, 2120U);
  release(standard, block);
  // The setting is read when a virtual block is made, not when the heap is; 3001 comes out rounded
  // up to 3008.
  ctx->instance->primary->virtual_block_size = 3001;
  allocate(standard, 1);
  EXPECT_EQ(model().virtual_blocks->size, 3008U);
}

TEST_F(Heaps, FastBumpsAndLeavesPlaceHolders) {
  EXPECT_EQ(area().remaining, 0U);
  u8* first = allocate(fast, 1);
  // A block takes a 16-byte header and its size rounded up to 8, here 24 bytes.
  EXPECT_EQ(area().remaining, 8192U - 24);
  release(fast, first);
  // The released block is not reused, and a request for zero bytes takes 24 bytes as well, so each
  // pointer lies 24 after the one before.
  auto* empty = static_cast<u8*>(lmmfscalloc(ctx, fast, 0, 0, 0, &mark));
  u8* last = allocate(fast, 8);
  EXPECT_EQ(empty, first + 24);
  EXPECT_EQ(last, first + 48);
  EXPECT_EQ(resize(fast, last, 100), last);
  auto* aligned = static_cast<u8*>(lmmfsmemalign(ctx, fast, 1024, 8, 0, &mark));
  EXPECT_TRUE(is_aligned(aligned, 1024));
  EXPECT_EQ(area().remaining, 8192U - static_cast<u64>(aligned + 8 - (first - 16)));
  allocate(fast, 10000);
  // A request too big for the area gets a new one of five times its need: 5 * 10016, less the
  // 10016 taken.
  EXPECT_EQ(area().remaining, 4 * 10016U);
}

TEST_F(Heaps, SizesThatWouldWrapFail) {
  for (lmmheap* heap : {standard, fast, root}) {
    // Sizes for which a later sum or product would wrap: adding 8 to the second gives 0, and five
    // times the last, the factor by which the Fast model sizes an area, gives 2^64 + 4.
    for (const u64 size : {~u64{0}, ~u64{0} - 7, ~u64{0} - kPage, ~u64{0} / 5 + 1}) {
      u8* block = allocate(heap, 300);
      EXPECT_EQ(heap->model->valloc(ctx, heap, size, 0, &mark), nullptr);
      EXPECT_EQ(heap->model->calloc(ctx, heap, 1, size, 0, &mark), nullptr);
      EXPECT_EQ(heap->model->calloc(ctx, heap, 16, size, 0, &mark), nullptr);
      // A failed resize leaves the block with the caller, who still has to release it.
      EXPECT_EQ(resize(heap, block, size), nullptr);
      EXPECT_EQ(lmmovallocblklist(ctx, heap, size, 0, &mark), nullptr);
      release(heap, block);
    }
  }
}

TEST_F(Heaps, BadArgumentsAreRecordedAsFlagsAndOwnerAllow) {
  EXPECT_EQ(allocate(standard, 0), nullptr);
  EXPECT_EQ(allocate(standard, 0x7FFFD8F0), nullptr);
  EXPECT_EQ(lmmfree(ctx, standard, nullptr, LMM_NO_MARK), -1);
  EXPECT_EQ(lmmhpfree(ctx, nullptr, LMM_SILENT), -1);
  // Leaves no frame, like the silent call before it, because the core's context is not started. So
  // six failures give four frames.
  EXPECT_EQ(lmmhpfree(core->memory_manager->context, nullptr, 0), -1);
  EXPECT_EQ(lmmhpinit(ctx, nullptr, root, 0, 0, "test", 0, nullptr), -1);
  EXPECT_THAT(frames(), ElementsAre("*LMM 33 lmmmalloc", "*LMM 34 lmmmalloc", "LMM 33 lmmfree", "*LMM 33 lmmhpinit"));
}

TEST_F(Heaps, AFailureAcrossParentsMarksOnlyItsOldestFrame) {
  fail_allocation_after(0);
  EXPECT_EQ(allocate(standard, 1 << 20), nullptr);
  // The failure begins in the top heap: its three frames follow the marked one, then come 430 and
  // the same three for the heap that asked.
  EXPECT_THAT(frames(), ElementsAre("*LMM 3 340 Call to slwmmgetmem failed in lmmstvrt", StartsWith("LMM 3 412"),
                                    StartsWith("LMM 3 361"), StartsWith("LMM 3 120"), StartsWith("LMM 3 430"),
                                    StartsWith("LMM 3 412"), StartsWith("LMM 3 361"), StartsWith("LMM 3 120")));
  fail_allocation_after(0);
  EXPECT_EQ(allocate(standard, 1 << 20, LMM_SILENT), nullptr);
  EXPECT_THAT(frames(), IsEmpty());

  // The Fast model asks its parent twice.
  EXPECT_EQ(lmmfsmemalign(ctx, fast, u64{1} << 32, 8, 0, &mark), nullptr);
  // The same mark is passed again, so this second failure comes without a '*'.
  EXPECT_EQ(lmmfsmalloc(ctx, fast, u64{1} << 32, 0, &mark), nullptr);
  EXPECT_THAT(frames(), ElementsAre("*LMM 34 lmmmalloc", StartsWith("LMM 3 630"), StartsWith("LMM 3 625"),
                                    "LMM 34 lmmmalloc", StartsWith("LMM 3 630"), StartsWith("LMM 3 610")));
}

TEST_F(Heaps, OsBlocksAreFoundByTheCallersPointer) {
  for (lmmheap* heap : {standard, root}) {
    void* aligned = lmmovallocblklist(ctx, heap, 65536 - kPage - 8, 0, &mark);
    EXPECT_TRUE(aligned != nullptr && is_aligned(aligned, kPage));
    EXPECT_EQ(lmmofreeblklist(ctx, heap, &mark, 0, &mark), LMM_NOT_OS_BLOCK);
    EXPECT_EQ(release(heap, aligned), 0);
    EXPECT_EQ(heap->os_blocks, nullptr);
  }
  EXPECT_EQ(static_cast<u8*>(lmmocallocblklist(ctx, standard, 3, 5, 0, &mark))[14], 0);  // goes with the heap
  EXPECT_EQ(lmmovallocblklist(ctx, standard, 65536 - kPage - 7, 0, &mark), nullptr);
  EXPECT_THAT(frames(), ElementsAre("*LMM 34 lmmvallocblklist"));
}

TEST_F(Heaps, BlocksMoveBetweenModelAndOsList) {
  for (lmmheap* heap : {standard, fast}) {
    u8 handled = 0;
    const auto move = [&](void* block, u64 size, u8 to_os_list) {
      return lmmoreallocblklist(ctx, heap, block, size, 0, LMM_KEEP_WHOLE_BLOCK, &handled, to_os_list, &mark);
    };
    void* block = std::strcpy(static_cast<char*>(heap->model->valloc(ctx, heap, 8, 0, &mark)), "content");
    // Without a wish for the OS list, a block of the model is left alone: null with handled at 0
    // means that nothing was done and the block stays valid.
    EXPECT_EQ(move(block, 100, 0), nullptr);
    EXPECT_EQ(handled, 0);
    block = move(block, 9000, 1);
    EXPECT_EQ(handled, 1);
    const u64 usable = heap->os_blocks->size - heap->os_blocks->offset;
    // Shrinking by 2048 stays in place, one byte above the usable size has to move, and a resize
    // to 100 with 0 brings the block back to the model.
    EXPECT_EQ(move(block, usable - 2048, 1), block);
    void* grown = move(block, usable + 1, 1);
    EXPECT_NE(grown, block);
    block = move(grown, 100, 0);
    EXPECT_EQ(heap->os_blocks, nullptr);
    EXPECT_TRUE(is_aligned(block, kPage));
    EXPECT_STREQ(static_cast<char*>(block), "content");
  }
}

TEST_F(Heaps, AHeapThatCannotBeMadeLeavesNothing) {
  ctx->instance->primary->virtual_block_size = 1;
  const long blocks = live_blocks();
  lmmheap* parent = lmmtophp(core->memory_manager->context);
  fail_each_allocation([&] {
    lmmheap* heap = nullptr;
    if (lmmhpinit(ctx, &heap, parent, 0, 0, "test", 0, nullptr) == 0) {
      lmmhpfree(ctx, heap, 0);
    } else {
      EXPECT_THAT(frames(), testing::Contains(StartsWith("*")).Times(1));
    }
    EXPECT_EQ(static_cast<lmmstctx*>(parent->model_context)->virtual_blocks, nullptr);
    EXPECT_EQ(live_blocks(), blocks);
  });
}

using HeapThreads = Heaps;

TEST_F(HeapThreads, ShareALockingHeap) {
  // The fixture's own heaps are made without a lock, so the threads use the core's top heap. Sizes
  // 1 to 2999 cross from the small classes to large blocks at 248.
  lmmheap* shared = lmmtophp(core->memory_manager->context);
  std::vector<std::jthread> threads;
  for (u8 fill = 0; fill < 4; ++fill) {
    threads.emplace_back([=, this] {
      for (u64 size = 1; size < 3000; ++size) {
        auto* block = static_cast<u8*>(std::memset(allocate(shared, size), fill, size));
        EXPECT_EQ(block[size / 2], fill);
        release(shared, block);
      }
    });
  }
}

}  // namespace
}  // namespace vornik::test
