/*
 * Backs the ssMem functions with the C heap while counting live blocks and requests, and can
 * refuse one chosen request.
 */
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "ssmem.h"

namespace {

std::atomic<long> live{0};
std::atomic<long> requests{0};
std::atomic<long> failing_request{-1};

// The counter's old value numbers the requests from 0, so -1 matches none.
bool refuses() { return requests++ == failing_request; }

void* counted(void* block) {
  if (block != nullptr) ++live;
  return block;
}

}  // namespace

extern "C" void* ssMemMalloc(u64 size) { return refuses() ? nullptr : counted(std::malloc(size)); }

extern "C" void* ssMemCalloc(u64 count, u64 size) { return refuses() ? nullptr : counted(std::calloc(count, size)); }

extern "C" void* ssMemRealloc(void* block, u64 size) {
  if (block == nullptr) return ssMemMalloc(size);
  // A size of 0 becomes 1, since realloc might otherwise free the block and return null, leaving
  // `live` one too high.
  return refuses() ? nullptr : std::realloc(block, size == 0 ? 1 : size);
}

extern "C" char* ssMemStrdup(const char* text) {
  return refuses() ? nullptr : static_cast<char*>(counted(strdup(text)));
}

extern "C" void ssMemFree(void* block) {
  if (block != nullptr) --live;
  std::free(block);
}

namespace vornik::test {

long live_blocks() { return live; }

long allocation_count() { return requests; }

// After 10 requests, 2 successes set 12: numbers 10 and 11 pass, 12 fails and later ones pass
// again.
void fail_allocation_after(long successes) { failing_request = successes < 0 ? -1 : requests + successes; }

bool allocation_failed() { return failing_request >= 0 && requests > failing_request; }

}  // namespace vornik::test
