/*
 * Times the memory manager's heaps beside malloc, and a repeated lfvini2 call beside a lock of one
 * mutex. One list of random requests, made once from a fixed seed, drives both heap rows, so ours
 * and the peer get the same sizes in the same order. The standard row keeps its blocks alive from
 * one timed call to the next, while the fast row builds and frees a whole heap inside each call.
 */
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

#include "bench/harness.h"
#include "lfv.h"
#include "lmm.h"

namespace {

using vornik::bench::keep;

constexpr size_t kRequests = 8192;
constexpr size_t kLiveBlocks = 512;

struct Request {
  u32 slot;
  u32 size;
};

std::vector<Request> small_requests() {
  std::mt19937 random{1};
  std::vector<Request> requests(kRequests);
  for (Request& request : requests) {
    // Slots run from 0 to 511 and sizes from 1 to 247, so no request is for zero bytes.
    request = {static_cast<u32>(random() % kLiveBlocks), static_cast<u32>(1 + random() % 247)};
  }
  return requests;
}

/** A heap without a mutex, for a scope. */
class Heap {
 public:
  explicit Heap(const lmmmodel* model) { lmmhpinit(ctx_, &heap_, lmmtophp(ctx_), LMM_NO_LOCK, 0, "bench", 0, model); }
  ~Heap() { lmmhpfree(ctx_, heap_, 0); }

  void* allocate(u64 size) const { return lmmmalloc(ctx_, heap_, size, 0, "bench", 0); }
  void release(void* block) const { lmmfree(ctx_, heap_, block, 0); }

 private:
  lmmctx* ctx_ = lpminit()->memory_manager->context;
  lmmheap* heap_ = nullptr;
};

void compare_standard(const vornik::bench::Table& table, const std::vector<Request>& requests) {
  const Heap heap{lmmgetstmfp()};
  std::vector<void*> ours(kLiveBlocks);
  std::vector<void*> theirs(kLiveBlocks);
  // The timed loop releases a slot before it fills it, so each slot needs a block first. theirs
  // can start as null, which std::free ignores.
  for (void*& block : ours) block = heap.allocate(1);
  table.compare(
      {.name = "Standard heap, free + malloc", .peer = "glibc", .goal = 2.0, .operations = kRequests},
      [&] {
        for (const auto [slot, size] : requests) {
          heap.release(ours[slot]);
          ours[slot] = heap.allocate(size);
        }
      },
      [&] {
        for (const auto [slot, size] : requests) {
          std::free(theirs[slot]);
          theirs[slot] = std::malloc(size);
        }
      });
  for (void* block : theirs) std::free(block);
}

/** Both sides also pay for getting rid of their blocks. */
void compare_fast(const vornik::bench::Table& table, const std::vector<Request>& requests) {
  std::vector<void*> blocks(kLiveBlocks);
  table.compare(
      {.name = "Fast heap, malloc", .peer = "glibc", .goal = 1.0, .operations = kLiveBlocks},
      [&] {
        // The heap's constructor and destructor are part of the timed work: our blocks go with the
        // heap at once, the peer's one by one.
        const Heap heap{lmmgetfsmfp()};
        for (size_t i = 0; i < kLiveBlocks; ++i) blocks[i] = heap.allocate(requests[i].size);
      },
      [&] {
        for (size_t i = 0; i < kLiveBlocks; ++i) blocks[i] = std::malloc(requests[i].size);
        for (void* block : blocks) std::free(block);
      });
}

}  // namespace

VORNIK_BENCHMARKS(core_services) {
  const std::vector<Request> requests = small_requests();
  compare_standard(table, requests);
  compare_fast(table, requests);

  std::mutex mutex;
  // With no goal the row only informs. The stopwatch runs the work once before it measures, so the
  // cost of a first lookup is not in the result.
  table.compare(
      {.name = "lfvini2, repeated", .peer = "one mutex", .operations = kRequests},
      [] {
        for (size_t i = 0; i < kRequests; ++i) {
          keep(lfvini2(LFV_MODE_PACKAGE, "nls", "xalei", nullptr, nullptr, LFV_PREFER_DEFAULT));
        }
      },
      [&] {
        for (size_t i = 0; i < kRequests; ++i) const std::lock_guard guard{mutex};
      });
}
