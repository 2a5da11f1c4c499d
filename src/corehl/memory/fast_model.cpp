// The Fast model: a bump allocator whose memory goes back only with the heap.
#include <numeric>

#include "lmm.h"
#include "src/corehl/memory/heap_call.h"

// The order is that of lmmmodel's fields. lmmfsmemalign has no slot and is reached through
// lmmfsvalloc and lmmfsrealloc.
extern "C" constexpr lmmmodel lmmgfast = {lmmfshinit,  lmmfshfree,   lmmfsmalloc, lmmfsfree,
                                          lmmfscalloc, lmmfsrealloc, lmmfsvalloc};

namespace vornik::core {
namespace {

constexpr u64 kHeader = sizeof(lmmfsblock);
/** A new virtual block has room for this many blocks like the one that needs it. */
constexpr u64 kGrowthFactor = 5;
constexpr u64 kLeastVirtual = 8192;

lmmfsctx* fast_context(const lmmheap* heap) { return static_cast<lmmfsctx*>(heap->model_context); }

lmmfsblock* header_of(void* data) { return static_cast<lmmfsblock*>(data) - 1; }

/** Never 0, since that size word marks a place holder. */
constexpr u64 data_size(u64 request) { return round_up(std::max(capped(request), u64{1}), kBlockAlignment); }

// A positive size word is a block: the next header lies behind its header and data, so 32 means
// kHeader + 32 bytes on. Zero or less is a place holder with no header to add: -16 means 16 bytes
// on, and the 0 of a fresh area means the cursor itself.
lmmfsblock* next_header(const lmmfsvirtual& area) {
  const i64 size = area.cursor->size;
  return at_offset<lmmfsblock>(area.cursor, size > 0 ? kHeader + static_cast<u64>(size) : static_cast<u64>(-size));
}

/** Places a header, or just the size word of a gap, and accounts for its `footprint`. */
lmmfsblock* advance(lmmfsvirtual& area, i64 size_word, u64 footprint) {
  lmmfsblock* header = next_header(area);
  header->size = size_word;
  area.cursor = header;
  area.remaining -= footprint;
  ++area.count;
  return header;
}

void* place(lmmfsvirtual& area, u64 size, u64 alignment) {
  lmmfsblock* header = advance(area, static_cast<i64>(size), kHeader + size);
  // 0 marks an ordinary block; fast_block_shape reports the others as aligned, and lmmfsrealloc
  // keeps their alignment when it moves them.
  header->alignment = alignment;
  return header + 1;
}

/** A new virtual block for `needed` bytes: a generous one if that can be had. */
lmmfsvirtual* grow(const HeapCall& call, u64 needed) {
  // A need of 1000 gives 5000, raised to 8192; a need of 2000 gives 10000. If that exceeds
  // LMM_MAX_REQUEST or cannot be had, the exact size is tried.
  const u64 generous = std::max(needed * kGrowthFactor, kLeastVirtual);
  lmmfsvirtual* area =
      generous <= LMM_MAX_REQUEST ? lmmfsvrt(call.ctx, call.heap, generous, call.flags, call.mark) : nullptr;
  return area != nullptr ? area : lmmfsvrt(call.ctx, call.heap, needed, call.flags, call.mark);
}

[[gnu::noinline]] void* place_in_new_area(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  lmmfsvirtual* area = grow(call, kHeader + size);
  return area != nullptr ? place(*area, size, 0) : call.fail_null(fast_failure::kMalloc);
}

// It is the data behind the header that must be aligned, hence the + 1.
u64 gap_before_data(const lmmfsvirtual& area, u64 alignment) { return padding(next_header(area) + 1, alignment); }

/** The least common multiple of `alignment` and the alignment of every block. */
u64 with_block_alignment(u64 alignment) { return std::lcm(capped(alignment), kBlockAlignment); }

}  // namespace

BlockShape fast_block_shape(void* block) {
  const lmmfsblock* header = header_of(block);
  return {static_cast<u64>(header->size), header->alignment != 0};
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" const lmmmodel* lmmgetfsmfp() { return &lmmgfast; }

extern "C" lmmfsvirtual* lmmfsvrt(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  auto* area = static_cast<lmmfsvirtual*>(call.take(sizeof(lmmfsvirtual) + capped(size), "lmmfsvr"));
  if (area == nullptr) return call.fail_null(fast_failure::kVirtual);
  lmmfsctx* model = fast_context(heap);
  *area = {model->current, reinterpret_cast<lmmfsblock*>(area + 1), size, 0};
  // lmmfshinit asks for an area of size 0, which has no room for this word. It is not read there:
  // with remaining at 0, an allocation moves to a new area first.
  if (size >= sizeof(lmmfsblock::size)) area->cursor->size = 0;
  // Allocations look only at the current area, so what remains in the older one stays unused until
  // the heap ends.
  model->current = area;
  return area;
}

extern "C" i32 lmmfshinit(lmmctx* ctx, lmmheap* heap, void** model_context, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  auto* model = static_cast<lmmfsctx*>(call.take(sizeof(lmmfsctx), "lmmfshi"));
  if (model == nullptr) return call.fail(fast_failure::kInitContext);
  model->current = nullptr;
  *model_context = model;
  // The empty area keeps current from being null, so lmmfsmalloc and the others can dereference it
  // unchecked. The model context has to be stored by now, because lmmfsvrt finds it through the
  // heap.
  if (lmmfsvrt(ctx, heap, 0, flags, mark) != nullptr) return 0;
  *model_context = nullptr;
  call.give_back(model);
  return call.fail(fast_failure::kInitVirtual);
}

extern "C" i32 lmmfshfree(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  lmmfsctx* model = fast_context(heap);
  while (lmmfsvirtual* area = model->current) {
    // Unlinked before the release, as the link lies inside the block being given back.
    model->current = area->older;
    if (const i32 result = call.give_back(area); result != 0) return call.fail(fast_failure::kEndVirtual, result);
  }
  const i32 result = call.give_back(model);
  return result == 0 ? 0 : call.fail(fast_failure::kEndContext, result);
}

extern "C" void* lmmfsmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  size = data_size(size);
  lmmfsvirtual& area = *fast_context(heap)->current;
  return area.remaining >= kHeader + size ? place(area, size, 0) : place_in_new_area(ctx, heap, size, flags, mark);
}

extern "C" void* lmmfsmemalign(lmmctx* ctx, lmmheap* heap, u64 alignment, u64 size, u32 flags, u32* mark) {
  size = data_size(size);
  alignment = alignment > kBlockAlignment ? with_block_alignment(alignment) : kBlockAlignment;
  const u64 footprint = kHeader + size;
  lmmfsvirtual* area = fast_context(heap)->current;
  // Split into two tests so that the subtraction cannot wrap; the first also keeps next_header
  // from reading an area of size 0.
  if (area->remaining < footprint || area->remaining - footprint < gap_before_data(*area, alignment)) {
    const HeapCall call{ctx, heap, flags, mark};
    // The gap is smaller than the alignment, so this much suffices wherever the new area begins.
    area = grow(call, footprint + alignment);
    if (area == nullptr) return call.fail_null(fast_failure::kMemalign);
  }
  // The gap becomes a place holder with a negative size word, which next_header steps over to
  // reach the spot for the header.
  if (const u64 gap = gap_before_data(*area, alignment); gap != 0) advance(*area, -static_cast<i64>(gap), gap);
  return place(*area, size, alignment);
}

extern "C" void* lmmfsvalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  return lmmfsmemalign(ctx, heap, page_size(), size, flags, mark);
}

// Even the last block's bytes are not taken back here; lmmfsrealloc alone returns some to the
// area, when it shrinks that block.
extern "C" i32 lmmfsfree(lmmctx* /*ctx*/, lmmheap* /*heap*/, void* /*block*/, u32 /*flags*/, u32* /*mark*/) {
  return 0;
}

extern "C" void* lmmfscalloc(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark) {
  return HeapCall{ctx, heap, flags, mark}.allocate_zeroed(lmmfsmalloc, count, size, fast_failure::kCalloc);
}

extern "C" void* lmmfsrealloc(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags,
                              u32* mark) {
  const u64 size = data_size(new_size);
  const BlockShape shape = fast_block_shape(block);
  lmmfsblock* header = header_of(block);
  lmmfsvirtual& area = *fast_context(heap)->current;
  const bool is_last = header == area.cursor;
  // The last block can grow into the free rest: with 64 usable, 96 remaining and 128 wanted, 128
  // <= 160 holds and 32 remain. A block further back has only its own bytes, and those it gives up
  // are not reused.
  if (size <= shape.usable + (is_last ? area.remaining : 0)) {
    if (is_last) area.remaining = area.remaining + shape.usable - size;
    header->size = static_cast<i64>(size);
    return block;
  }
  const HeapCall call{ctx, heap, flags, mark};
  void* moved = shape.aligned ? lmmfsmemalign(ctx, heap, header->alignment, size, flags, mark)
                              : lmmfsmalloc(ctx, heap, size, flags, mark);
  // On failure the old block is untouched and still the caller's.
  if (moved == nullptr) {
    return call.fail_null(shape.aligned ? fast_failure::kReallocAligned : fast_failure::kReallocMalloc);
  }
  return std::memcpy(moved, block, call.bytes_kept(shape.usable, size, old_size));
}
