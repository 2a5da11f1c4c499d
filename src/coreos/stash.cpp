// The stash: where the running core's meta context is published.
#include <algorithm>
#include <cstring>

#include "lpm.h"
#include "src/support/published.h"
#include "src/support/run_mode.h"
#include "ssmem.h"

extern "C" {
constinit lpmmeta* sslslstashp = nullptr;
constexpr char slpmgexedesccore[] = "core";
constexpr const char* slpmged = slpmgexedesccore;
}

namespace vornik::core {
namespace {

constexpr u64 kDescriptorVersion = 4;

constinit thread_local lpmmeta* sslslstasht_ = nullptr;

/** What follows a meta context in its block. */
struct StashBlock {
  slsldesc descriptor;
  slslcell cell;
};

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 slslameta(u64 size, lpmmeta** meta, slslcell** cell) {
  // Refusing sizes above UINT32_MAX also keeps the 64-bit rounding sum below from overflowing.
  if (size > UINT32_MAX) return -1;
  // Rounds up so that the StashBlock placed after the meta context is aligned. The maximum leaves
  // space for a whole lpmmeta even when a smaller size is asked for. If lpmmeta takes at most 100
  // bytes and the alignment is 8, a size of 100 gives 107 & ~7 = 104.
  const u64 room = (std::max(size, sizeof(lpmmeta)) + alignof(StashBlock) - 1) & ~(alignof(StashBlock) - 1);
  auto* block = static_cast<u8*>(ssMemMalloc(room + sizeof(StashBlock)));
  if (block == nullptr) return -1;
  *meta = static_cast<lpmmeta*>(std::memset(block, 0, room));
  (*meta)->size = size;
  auto* stash = reinterpret_cast<StashBlock*>(block + room);
  // Ties the cell to its descriptor only. The meta context's own stash pointer stays null until
  // slslini sets it, which must happen before slpmstor goes through it.
  sslslini(&stash->cell, &stash->descriptor);
  *cell = &stash->cell;
  return 0;
}

// Context, descriptor and cell share one allocation that starts at the context, so this one call
// frees them together and the cell needs no release.
extern "C" void slslfmeta(lpmmeta* meta, slslcell* /*cell*/) { ssMemFree(meta); }

extern "C" i32 slslini(slslcell* cell, lpmmeta* meta) {
  if (cell == nullptr || meta == nullptr) return -1;
  meta->stash = cell->descriptor;
  return sslslini(cell, cell->descriptor);
}

extern "C" i32 sslslini(slslcell* cell, slsldesc* descriptor) {
  *descriptor = {0, kDescriptorVersion, sslslged, sslslgmp};
  cell->descriptor = descriptor;
  return 0;
}

extern "C" lpmmeta* slslgetmeta() { return acquire(*sslslgmp()); }

extern "C" lpmmeta** sslslgmp() { return &process_or_thread(sslslstashp, sslslstasht_); }

extern "C" const char* const* sslslged() { return &slpmged; }

extern "C" lpmmeta** slpmstor(slpmblock* block, lpmmeta* value) {
  lpmmeta** variable = block->meta->stash->variable();
  publish(*variable, value);
  return variable;
}

extern "C" void lpmpistoremeta(lpmmeta* meta) { publish(*sslslgmp(), meta); }
