// The Standard model's operations, and its small blocks.
#include <array>

#include "src/corehl/intrusive_list.h"
#include "src/corehl/memory/standard_blocks.h"

// With its tag and its node, a small block fills 32, 64, 128 or 256 bytes. The last entry only closes the table.
extern "C" constexpr u64 lmmstszsm[LMM_ST_SMALL_CLASSES] = {23, 55, 119, 247, 247};

// The table's address also identifies the model: lmmoreallocblklist compares against it to choose
// how to read a block.
extern "C" constexpr lmmmodel lmmgstand = {lmmsthinit,  lmmsthfree,   lmmstmalloc, lmmstfree,
                                           lmmstcalloc, lmmstrealloc, lmmstvalloc};

namespace vornik::core {
namespace {

constexpr u64 kLargestSmall = lmmstszsm[LMM_ST_SMALL_CLASSES - 1];
// Strips the in-use bit, leaving the class or kind.
constexpr u8 kClassMask = LMM_ST_TAG_IN_USE - 1;
/** An aligned block has its tag and its distance from the enclosing block before it. */
constexpr u64 kAlignedHeader = 16;

// Sizes 0 to 23 give class 0, 24 to 55 class 1, 56 to 119 class 2 and 120 to 247 class 3. The last
// entry repeats 247, so the step to class 4 is not taken.
constexpr auto kClassOfSize = [] {
  std::array<u8, kLargestSmall + 1> classes{};
  u8 size_class = 0;
  for (u64 size = 0; size < classes.size(); ++size) {
    if (size > lmmstszsm[size_class]) ++size_class;
    classes[size] = size_class;
  }
  return classes;
}();

// The distance fills the eight bytes before the data, and the tag is the byte before that.
u64& aligned_distance(void* data) { return *(static_cast<u64*>(data) - 1); }

void* enclosing_block(void* data) { return static_cast<u8*>(data) - aligned_distance(data); }

// Expects the node to be in no free list and its chunk pointer to be set. The count kept here is
// what later tells lmmstfree that a chunk is empty.
void* hand_out(lmmstsmall* node, u32 size_class) {
  ++node->chunk->in_use;
  tag_of(node + 1) = static_cast<u8>(size_class | LMM_ST_TAG_IN_USE);
  return node + 1;
}

/** What lmmstmalloc does when no freed small block is at hand. */
[[gnu::noinline]] void* allocate_new(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  lmmstctx* model = standard_context(heap);
  void* block = nullptr;
  if (size > kLargestSmall) {
    if (lmmstlrg(ctx, heap, model, &block, size, flags, mark) == 0) return block;
    return HeapCall{ctx, heap, flags, mark}.fail_null(standard_failure::kMallocLarge);
  }
  const u32 size_class = kClassOfSize[size];
  if (lmmstsml(ctx, heap, model, &block, lmmstszsm[size_class], size_class, flags, mark) == 0) return block;
  return HeapCall{ctx, heap, flags, mark}.fail_null(standard_failure::kMallocSmall);
}

[[gnu::noinline]] i32 release_chunk(lmmctx* ctx, lmmheap* heap, lmmstchunk* chunk, u32 flags, u32* mark) {
  if (lmmstfchnk(ctx, heap, standard_context(heap), chunk, flags, mark) == 0) return 0;
  return HeapCall{ctx, heap, flags, mark}.fail(standard_failure::kFreeChunk);
}

/** What lmmstfree does with anything but a small block in use. */
[[gnu::noinline]] i32 free_other(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark) {
  const u8 tag = tag_of(block);
  // An aligned block has no memory of its own, so the block around it is freed instead.
  if (tag == LMM_ST_TAG_ALIGNED) return lmmstfree(ctx, heap, enclosing_block(block), flags, mark);
  // A block already marked free is left alone and reported as success. The tag that lmmstmrg
  // leaves on an absorbed block relies on this.
  if ((tag & LMM_ST_TAG_IN_USE) == 0) return 0;
  if (tag == kLargeInUse) return free_large(ctx, heap, large_header(block), flags, mark);
  HeapCall{ctx, heap, flags, mark}.refuse(LMM_ERROR_BAD_ARGUMENT, "lmmfree");
  return -1;
}

}  // namespace

BlockShape standard_block_shape(void* block) {
  const u8 kind = tag_of(block) & kClassMask;
  if (kind == LMM_ST_TAG_ALIGNED) {
    // The recursion ends after one step, because the enclosing block comes from lmmstmalloc and
    // carries a small or large tag.
    return {standard_block_shape(enclosing_block(block)).usable - aligned_distance(block), true};
  }
  if (kind == LMM_ST_TAG_LARGE) return {large_header(block)->size, false};
  // An unknown kind has 0 usable bytes, so nothing is copied from it.
  return {kind < LMM_ST_SMALL_CLASSES ? lmmstszsm[kind] : 0, false};
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" const lmmmodel* lmmgetstmfp() { return &lmmgstand; }

extern "C" i32 lmmstsml(lmmctx* ctx, lmmheap* heap, lmmstctx* model, void** block, u64 class_size, u32 size_class,
                        u32 flags, u32* mark) {
  // The footprint of class 1 is 55 + 9 = 64 bytes.
  const u64 footprint = class_size + kTagDistance;
  // Only the newest chunk is carved. What is left at the end of an older one stays unused until
  // that chunk is released.
  lmmstchunk* chunk = headed_list::tail(model->chunks);
  if (chunk == nullptr || chunk->free_bytes < footprint) {
    u64 size = 0;
    if (lmmstchnk(ctx, heap, model, &chunk, &size, flags, mark) != 0) {
      return HeapCall{ctx, heap, flags, mark}.fail(standard_failure::kSmallChunk);
    }
    *chunk = {nullptr, nullptr, size - sizeof(lmmstchunk), 0, reinterpret_cast<u8*>(chunk + 1), {}};
    headed_list::append(model->chunks, chunk);
  }
  auto* node = reinterpret_cast<lmmstsmall*>(chunk->cursor);
  node->chunk = chunk;
  chunk->cursor += footprint;
  chunk->free_bytes -= footprint;
  *block = hand_out(node, size_class);
  return 0;
}

// Walks the blocks from the chunk's start to its cursor, taking each step from the class in the
// tag. Tags must therefore keep their class after a block is freed.
extern "C" i32 lmmstfchnk(lmmctx* ctx, lmmheap* heap, lmmstctx* model, lmmstchunk* chunk, u32 flags, u32* mark) {
  for (auto* place = reinterpret_cast<u8*>(chunk + 1); place < chunk->cursor;) {
    auto* node = reinterpret_cast<lmmstsmall*>(place);
    const u8 tag = tag_of(node + 1);
    // Freed blocks still hang in the lists by class and must leave them before their memory goes.
    // Without the in-use bit the tag is the class itself.
    if ((tag & LMM_ST_TAG_IN_USE) == 0) headed_list::remove(model->small[tag], node);
    place += lmmstszsm[tag & kClassMask] + kTagDistance;
  }
  headed_list::remove(model->chunks, chunk);
  // A chunk is the data of a large block, so this call ends in free_large.
  if (lmmstfree(ctx, heap, chunk, flags | kParentFlags | LMM_CHUNK, mark) == 0) return 0;
  return HeapCall{ctx, heap, flags, mark}.fail(standard_failure::kChunkRelease);
}

extern "C" void* lmmstmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  if (size <= kLargestSmall) [[likely]] {
    const u32 size_class = kClassOfSize[size];
    // Blocks are freed to the tail and taken from the head, so the one freed longest ago is reused
    // first.
    lmmstsmall*& freed = standard_context(heap)->small[size_class];
    if (lmmstsmall* node = freed) [[likely]] {
      headed_list::remove(freed, node);
      return hand_out(node, size_class);
    }
  }
  return allocate_new(ctx, heap, size, flags, mark);
}

extern "C" i32 lmmstfree(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark) {
  // For a small block in use the exclusive or leaves just its class. Other tags give a number
  // beyond the classes, so one comparison separates them.
  const u8 size_class = tag_of(block) ^ LMM_ST_TAG_IN_USE;
  if (size_class >= LMM_ST_SMALL_CLASSES) [[unlikely]] {
    return free_other(ctx, heap, block, flags, mark);
  }
  lmmstsmall* node = static_cast<lmmstsmall*>(block) - 1;
  headed_list::append(standard_context(heap)->small[size_class], node);
  // The tag must be set and the block listed before the count is lowered, because releasing the
  // chunk reads the tags and unlinks each freed block.
  tag_of(block) = size_class;
  return --node->chunk->in_use != 0 ? 0 : release_chunk(ctx, heap, node->chunk, flags, mark);
}

// If count times size overflows, the call fails without reaching lmmstmalloc.
extern "C" void* lmmstcalloc(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark) {
  return HeapCall{ctx, heap, flags, mark}.allocate_zeroed(lmmstmalloc, count, size, standard_failure::kCalloc);
}

extern "C" void* lmmstvalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark) {
  auto* enclosing =
      static_cast<u8*>(lmmstmalloc(ctx, heap, with_page_slack(size), flags | LMM_ALIGNED | LMM_NESTED, mark));
  if (enclosing == nullptr) return HeapCall{ctx, heap, flags, mark}.fail_null(standard_failure::kValloc);
  // With 4096-byte pages and an enclosing block 8 bytes short of a boundary, the padding is 4088
  // and the distance 4104, which is exactly the slack of 4096 + 8 that was added to the request.
  const u64 distance = kAlignedHeader + padding(enclosing + kAlignedHeader, page_size());
  u8* block = enclosing + distance;
  tag_of(block) = LMM_ST_TAG_ALIGNED;
  aligned_distance(block) = distance;
  return block;
}

// Large blocks are resized in place where possible. Small and aligned ones stay put while the new
// size fits, and give nothing back when they shrink; a new size of 0 does not free the block.
extern "C" void* lmmstrealloc(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags,
                              u32* mark) {
  const BlockShape shape = standard_block_shape(block);
  const bool stays = tag_of(block) == kLargeInUse ? resize_large(standard_context(heap), large_header(block), new_size)
                                                  : new_size <= shape.usable;
  if (stays) return block;

  const HeapCall call{ctx, heap, flags, mark};
  // An aligned block must stay aligned after the move.
  void* moved = (shape.aligned ? lmmstvalloc : lmmstmalloc)(ctx, heap, new_size, flags, mark);
  if (moved == nullptr) {
    return call.fail_null(shape.aligned ? standard_failure::kReallocAligned : standard_failure::kReallocMalloc);
  }
  // A block with 55 usable bytes, growing to 100 with an old size of 40, has 40 bytes copied, or
  // 55 with LMM_KEEP_WHOLE_BLOCK.
  std::memcpy(moved, block, call.bytes_kept(shape.usable, new_size, old_size));
  if (lmmstfree(ctx, heap, block, flags, mark) == 0) return moved;
  call.fail(standard_failure::kReallocFree);
  // The caller gets null, so the copy must not be left allocated.
  lmmstfree(ctx, heap, moved, flags, mark);
  return nullptr;
}
