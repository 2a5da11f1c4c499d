// The blocks that a heap takes straight from the operating system, past its model.
#include "lmm.h"
#include "src/corehl/intrusive_list.h"
#include "src/corehl/memory/heap_call.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

// The limit covers the slack as well as the request: with 4096-byte pages, 61432 bytes is the
// largest aligned request, since 61432 + 4096 + 8 = 65536.
constexpr u64 kMaxAlignedBlock = 65536;
/** A block that shrinks by no more than this stays where it is. */
constexpr u64 kShrinkTolerance = 2048;

bool is_aligned(const lmmoblk& record) { return (record.flags & LMM_ALIGNED) != 0; }

// Matches both the address the system gave and the aligned address handed out inside it. The two
// are the same while the offset is 0. Null when the block is not in the list.
lmmoblk* find_record(const lmmheap& heap, const void* block) {
  lmmoblk* record = heap.os_blocks;
  while (record != nullptr && block != record->address && block != record->address + record->offset) {
    record = record->next;
  }
  return record;
}

bool may_align(const HeapCall& call, u64 size) {
  if (with_page_slack(size) <= kMaxAlignedBlock) return true;
  call.refuse(LMM_ERROR_TOO_LARGE, "lmmvallocblklist");
  return false;
}

/** Where a block lives: in the OS block list or in the model. */
struct Home {
  HeapCall::Allocate allocate;
  HeapCall::Allocate allocate_aligned;
  i32 (*release)(lmmctx*, lmmheap*, void*, u32, u32*);
};

constexpr Home kOsList{lmmomallocblklist, lmmovallocblklist, lmmofreeblklist};

Home model_home(const lmmheap& heap) { return {heap.model->malloc, heap.model->valloc, heap.model->free}; }

// The two failures belong to the pair of homes, so that move_block can report each kind of move
// under its own code.
struct Route {
  Home from;
  Home to;
  Failure not_allocated;
  Failure not_freed;
};

// The new block is allocated before the old one is released, so a failed allocation leaves the old
// block and its contents untouched.
void* move_block(const HeapCall& call, const Route& route, void* block, BlockShape shape, u64 new_size, u64 old_size) {
  const auto& [ctx, heap, flags, mark] = call;
  void* moved = (shape.aligned ? route.to.allocate_aligned : route.to.allocate)(ctx, heap, new_size, flags, mark);
  if (moved == nullptr) return call.fail_null(route.not_allocated);
  std::memcpy(moved, block, call.bytes_kept(shape.usable, new_size, old_size));
  if (route.from.release(ctx, heap, block, flags, mark) == 0) return moved;
  call.fail(route.not_freed);
  // The caller gets null and would have no pointer to the new block, so it is released here.
  route.to.release(ctx, heap, moved, flags, mark);
  return nullptr;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" void* lmmomallocblklist(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  sltsctx* threads = call.primary().threads;
  // The size goes in by address, and the record keeps whatever value it holds after the call.
  auto* address = static_cast<u8*>(size < kImpossibleSize ? slwmmgetmem(threads, &size, flags) : nullptr);
  if (address == nullptr) return call.fail_null(os_block_failure::kMalloc);
  auto* record = static_cast<lmmoblk*>(call.take(sizeof(lmmoblk), "blk structure", 0));
  if (record == nullptr) {
    slwmmputmem(threads, address, flags);
    return call.fail_null(os_block_failure::kMallocRecord);
  }
  *record = {nullptr, nullptr, size, 0, address, flags};
  // lmmovallocblklist finds its record at the tail, so new records must go there.
  headed_list::append(heap->os_blocks, record);
  return address;
}

extern "C" void* lmmocallocblklist(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark) {
  return HeapCall{ctx, heap, flags, mark}.allocate_zeroed(lmmomallocblklist, count, size, os_block_failure::kCalloc);
}

// With 4096-byte pages, 5000 bytes become a request for 9104. If the address lies 16 bytes past a
// page boundary, the offset is 4080, and the 5024 bytes after it still hold the 5000.
extern "C" void* lmmovallocblklist(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  if (!may_align(call, size)) return nullptr;
  if (lmmomallocblklist(ctx, heap, with_page_slack(size), flags | LMM_ALIGNED, mark) == nullptr) {
    return call.fail_null(os_block_failure::kValloc);
  }
  lmmoblk* record = headed_list::tail(heap->os_blocks);
  record->offset = padding(record->address, page_size());
  return record->address + record->offset;
}

// A null result has two meanings. With handled left as it was, the block is not in the list and is
// not wanted there; with handled set to 1, the move was refused or failed.
extern "C" void* lmmoreallocblklist(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags,
                                    u8* handled, u8 to_os_list, u32* mark) {
  using namespace os_block_failure;
  const HeapCall call{ctx, heap, flags, mark};
  const lmmoblk* record = find_record(*heap, block);
  if (record == nullptr && to_os_list == 0) return nullptr;
  *handled = 1;
  if (record == nullptr) {
    // The layout before a model's block depends on the model, which is recognised by the address
    // of its operation table.
    const BlockShape shape = heap->model == &lmmgstand ? standard_block_shape(block) : fast_block_shape(block);
    return move_block(call, {model_home(*heap), kOsList, kAdoptMalloc, kAdoptFree}, block, shape, new_size, old_size);
  }

  const BlockShape shape{record->size - record->offset, is_aligned(*record)};
  const bool grows = new_size > shape.usable;
  // This comes before the choice of a new home, so a block may stay in the list even when
  // to_os_list is 0. Going from 10000 usable bytes to 8000 leaves 2000 over and stays; going to
  // 7900 leaves 2100 and moves.
  if (!grows && shape.usable - new_size <= kShrinkTolerance) return block;
  // Checked here so that a refusal records one error, without move_block adding another.
  if (to_os_list != 0 && shape.aligned && !may_align(call, new_size)) return nullptr;
  const Route route = to_os_list != 0 && grows
                          ? Route{kOsList, kOsList, kGrowMalloc, kGrowFree}
                          : Route{kOsList, to_os_list != 0 ? kOsList : model_home(*heap), kMoveMalloc, kMoveFree};
  return move_block(call, route, block, shape, new_size, old_size);
}

// A block that is not in the list gives LMM_NOT_OS_BLOCK and records no error, so a caller can
// tell it from a failure.
extern "C" i32 lmmofreeblklist(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark) {
  lmmoblk* record = find_record(*heap, block);
  if (record == nullptr) return LMM_NOT_OS_BLOCK;
  const HeapCall call{ctx, heap, flags, mark};
  headed_list::remove(heap->os_blocks, record);
  // The recorded address is passed on, since an aligned block's own pointer may lie inside the
  // memory.
  if (slwmmputmem(call.primary().threads, record->address, flags) != 0) return call.fail(os_block_failure::kFree);
  return call.give_back(record, flags) == 0 ? 0 : call.fail(os_block_failure::kFreeRecord);
}

// A failure is remembered but does not end the loop. The loop still finishes, because
// lmmofreeblklist unlinks the record before the steps that can fail.
extern "C" i32 lmmohfreeblklist(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark) {
  i32 result = 0;
  while (heap->os_blocks != nullptr) {
    if (lmmofreeblklist(ctx, heap, heap->os_blocks->address, flags & ~u32{LMM_ALIGNED}, mark) != 0) {
      result = HeapCall{ctx, heap, flags, mark}.fail(os_block_failure::kFreeAll);
    }
  }
  return result;
}
