// The Standard model's dealings with its parent heap: its context and its virtual blocks.
#include "src/corehl/intrusive_list.h"
#include "src/corehl/memory/standard_blocks.h"

namespace vornik::core {
namespace {

constexpr u64 kVirtualUnit = 8192;
// Tells a failure of the parent heap from one of the operating system, which gives -1.
constexpr i32 kParentFailed = -3;

// A size in the call's flags wins over the configured one, and the platform's value is used when
// neither is given. A unit count of 4 means 32768 bytes.
u64 least_virtual_size(const HeapCall& call) {
  if ((call.flags & LMM_SIZED_VIRTUAL) != 0) return (call.flags & LMM_VIRTUAL_UNITS) * kVirtualUnit;
  const u64 configured = call.primary().virtual_block_size;
  return configured != 0 ? configured : slmmstmsr();
}

// Takes the first spare that is large enough. Following the link instead of the block lets the
// head and later entries be unlinked alike; a size of 0 matches whatever comes first.
lmmstspare* take_spare_block(lmmstctx* model, u64 size) {
  for (lmmstspare** link = &model->spare_blocks; *link != nullptr; link = &(*link)->next) {
    lmmstspare* spare = *link;
    if (spare->size >= size) {
      *link = spare->next;
      return spare;
    }
  }
  return nullptr;
}

// Stops at the first failure and returns the code of give_back. Spares not reached yet stay listed
// for lmmstvrt or the next attempt.
i32 give_back_spare_blocks(const HeapCall& call, lmmstctx* model, const Failure& failure) {
  while (lmmstspare* spare = take_spare_block(model, 0)) {
    if (const i32 result = call.give_back(spare); result != 0) return call.fail(failure, result);
  }
  return 0;
}

const Failure& giving_back_failure(const lmmheap* heap) {
  return heap->parent != nullptr ? standard_failure::kVirtualToParent : standard_failure::kVirtualToSystem;
}

}  // namespace

lmmstlarge* add_virtual_block(const HeapCall& call, lmmstctx* model, u64 size) {
  void* start = nullptr;
  // lmmstvrt may raise the total, and the surplus becomes part of the one large block. That block
  // starts in use and unlisted, ready for lmmstcutlrg.
  u64 total = size + kVirtualOverhead;
  if (lmmstvrt(call.ctx, call.heap, &start, &total, call.flags, call.mark) != 0) return nullptr;
  auto* block = static_cast<lmmstlarge*>(start);
  *block = {nullptr, nullptr, total - kVirtualOverhead, {}, kLargeInUse, &model->buckets[LMM_ST_OVERFLOW_BUCKET]};
  auto* trailer = at_offset<lmmsttrailer>(block + 1, block->size);
  *trailer = {block, nullptr, nullptr, total};
  headed_list::append(model->virtual_blocks, trailer);
  return block;
}

i32 drop_virtual_block(const HeapCall& call, lmmstctx* model, lmmstlarge* block) {
  // The trailer is found through the block's size, which is right only when merging has made the
  // block fill its virtual block again.
  auto* trailer = at_offset<lmmsttrailer>(block + 1, block->size);
  headed_list::remove(model->virtual_blocks, trailer);
  return lmmstfvrt(call.ctx, model, call.heap, block, trailer->size, call.flags, call.mark);
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lmmstvrt(lmmctx* ctx, lmmheap* heap, void** block, u64* size, u32 flags, u32* mark) {
  // A spare may be larger than the request, so its real size is reported back.
  if (lmmstspare* spare = take_spare_block(standard_context(heap), *size)) {
    *block = spare;
    *size = spare->size;
    return 0;
  }
  const HeapCall call{ctx, heap, flags, mark};
  // However small the request, the block has room for a least chunk besides its header and
  // trailer.
  const u64 wanted = std::max({*size, least_virtual_size(call), kLeastChunk + kVirtualOverhead});
  *size = round_up(capped(wanted), kBlockAlignment);
  *block = call.take(*size, "lmmstvr");
  if (*block != nullptr) return 0;
  *size = 0;
  return heap->parent != nullptr ? call.fail(standard_failure::kVirtualFromParent, kParentFailed)
                                 : call.fail(standard_failure::kVirtualFromSystem);
}

extern "C" i32 lmmstfvrt(lmmctx* ctx, lmmstctx* model, lmmheap* heap, void* block, u64 size, u32 flags, u32* mark) {
  // The list entry is written into the block itself, over its old header, so the size must be
  // passed in separately.
  auto* spare = static_cast<lmmstspare*>(block);
  *spare = {model->spare_blocks, size};
  model->spare_blocks = spare;
  return give_back_spare_blocks({ctx, heap, flags, mark}, model, giving_back_failure(heap));
}

// Has no result: a failure is recorded but not returned. The heap and its model context must still
// exist.
extern "C" void lmmfrthp(lmmctx* ctx) {
  lmmheap* top = lmmtophp(ctx);
  u32 mark = 0;
  give_back_spare_blocks({ctx, top, 0, &mark}, standard_context(top), giving_back_failure(top));
}

extern "C" i32 lmmsthinit(lmmctx* ctx, lmmheap* heap, void** model_context, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  *model_context = call.take(sizeof(lmmstctx), "lmmsthi");
  if (*model_context == nullptr) return call.fail(standard_failure::kInitContext);
  // Zeroed memory is a valid empty model, with no chunks, free blocks or virtual blocks.
  std::memset(*model_context, 0, sizeof(lmmstctx));
  return 0;
}

extern "C" i32 lmmsthfree(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark) {
  if ((flags & LMM_RELEASE_NOTHING) != 0) return 0;
  const HeapCall call{ctx, heap, flags, mark};
  lmmstctx* model = standard_context(heap);
  // Virtual blocks go back whole, whether or not blocks inside them are in use. The trailer lies
  // inside the memory being returned, so it is unlinked first.
  while (lmmsttrailer* trailer = model->virtual_blocks) {
    headed_list::remove(model->virtual_blocks, trailer);
    if (const i32 result = call.give_back(trailer->start); result != 0) {
      return call.fail(standard_failure::kEndUsedBlock, result);
    }
  }
  if (const i32 result = give_back_spare_blocks(call, model, standard_failure::kEndSpareBlock); result != 0) {
    return result;
  }
  // The context goes last because it holds the lists walked above.
  const i32 result = call.give_back(model);
  return result == 0 ? 0 : call.fail(standard_failure::kEndContext, result);
}
