// The Standard model's large blocks: buckets of free blocks under a two-level bitmap, splitting and merging.
#include <bit>

#include "src/corehl/intrusive_list.h"
#include "src/corehl/memory/standard_blocks.h"

namespace vornik::core {
namespace {

constexpr u32 kWordBits = 32;
// The least size of a cut block and also of the free rest behind it; a smaller rest stays part of
// the block.
constexpr u64 kLeastLargeBlock = 256;
constexpr u64 kUsualChunk = 8192;
// A free block up to this size becomes a chunk whole; a larger one is cut to the usual size.
constexpr u64 kLargestChunk = 16384;

// 300 becomes 320. A request for 0 stays 0 here and is raised to the least size by lmmstcutlrg.
constexpr u64 rounded_request(u64 size) { return round_up(capped(size), kBucketWidth); }

// Bucket 4 holds sizes from 256 to 319. The overflow bucket takes what lies beyond the ordinary
// ones, so only there can sizes differ by more than a bucket's width.
lmmstlarge** bucket_for(lmmstctx* model, u64 size) {
  return &model->buckets[std::min<u64>(size / kBucketWidth, LMM_ST_OVERFLOW_BUCKET)];
}

u32 index_of(lmmstctx* model, lmmstlarge** bucket) { return static_cast<u32>(bucket - model->buckets); }

// Null counts as not free, so the ends of a virtual block need no test of their own.
bool is_free(const lmmstlarge* block) { return block != nullptr && (block->tag & LMM_ST_TAG_IN_USE) == 0; }

// Must not be used on a block that is in a bucket: the stored bucket is what lmmstrmlrg uses to
// unlink it.
void set_size(lmmstctx* model, lmmstlarge* block, u64 size) {
  block->size = size;
  block->bucket = bucket_for(model, size);
}

// Above means the neighbour at the higher address. Both directions are set together, and null
// marks the top of the virtual block.
void set_above(lmmstlarge* block, lmmstlarge* above) {
  block->above = above;
  if (above != nullptr) above->below = block;
}

/** Makes the bitmap show whether the bucket is empty. */
void note_bucket(lmmstctx* model, lmmstlarge** bucket) {
  // The overflow bucket has no bit; lmmstgslt falls back to it when no bit fits.
  if (index_of(model, bucket) != LMM_ST_OVERFLOW_BUCKET) lmmstbitcg(model, bucket, *bucket != nullptr ? 1 : 0);
}

// The block must be in no bucket yet, and its size must be final, since the size decides where it
// goes.
void make_free(lmmstctx* model, lmmstlarge* block) {
  block->tag = LMM_ST_TAG_LARGE;
  block->bucket = bucket_for(model, block->size);
  headed_list::append(*block->bucket, block);
  note_bucket(model, block->bucket);
}

/** The first free block of at least `size` bytes, a multiple of the bucket width, or else a new one. Not cut yet. */
lmmstlarge* take_block(const HeapCall& call, lmmstctx* model, u64 size) {
  // In an ordinary bucket the first block already fits, because a multiple of the width is the
  // least size of its bucket. The walk matters for the overflow bucket, where sizes vary.
  lmmstlarge* block = *lmmstgslt(model, size);
  while (block != nullptr && block->size < size) block = headed_list::links(block).next;
  if (block == nullptr) return add_virtual_block(call, model, size);
  // Must come before the tag changes, because lmmstrmlrg ignores a block that is in use.
  lmmstrmlrg(model, block);
  block->tag = kLargeInUse;
  return block;
}

}  // namespace

// Merging on both sides keeps two free blocks from lying next to each other. Each merge moves the
// pointer to the lower header, so the second one sees the joined block.
i32 free_large(lmmctx* ctx, lmmheap* heap, lmmstlarge* block, u32 flags, u32* mark) {
  lmmstctx* model = standard_context(heap);
  lmmstmrg(model, &block, block->below);
  lmmstmrg(model, &block, block->above);
  // A neighbour that is left must be in use. With none, the block fills its virtual block, which
  // can go back.
  if (block->below != nullptr || block->above != nullptr) {
    make_free(model, block);
    return 0;
  }
  block->tag = LMM_ST_TAG_LARGE;
  const HeapCall call{ctx, heap, flags, mark};
  return drop_virtual_block(call, model, block) == 0 ? 0 : call.fail(standard_failure::kFreeVirtual);
}

// Grows only upwards, because growing downwards would move the data.
bool resize_large(lmmstctx* model, lmmstlarge* block, u64 size) {
  if (size > block->size) {
    if (!is_free(block->above) || size > block->size + sizeof(lmmstlarge) + block->above->size) return false;
    lmmstmrg(model, &block, block->above);
  }
  u64 kept = 0;
  // If rounding takes the request beyond the block, nothing is cut and the whole block is kept; it
  // was already found large enough for the unrounded size.
  lmmstcutlrg(model, block, rounded_request(size), &kept);
  // The rest cut off may now touch a free block above it. The merge leaves the pair marked in use
  // and unlisted, hence the make_free.
  if (lmmstlarge* rest = block->above; is_free(rest) && is_free(rest->above)) {
    lmmstmrg(model, &rest, rest->above);
    make_free(model, rest);
  }
  return true;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

// Index 37 is bit 5 of word 1. The summary bit for a word is set while that word has a bit set, so
// it is derived after the word has changed.
extern "C" void lmmstbitcg(lmmstctx* model, lmmstlarge** bucket, i32 set) {
  const auto assign_bit = [](u32& word, u32 bit, bool value) {
    word = (word & ~(1U << bit)) | (static_cast<u32>(value) << bit);
  };
  const u32 index = index_of(model, bucket);
  u32& word = model->bitmap[index / kWordBits];
  assign_bit(word, index % kWordBits, set != 0);
  assign_bit(model->summary, index / kWordBits, word != 0);
}

extern "C" lmmstlarge** lmmstgslt(lmmstctx* model, u64 size) {
  lmmstlarge** overflow = &model->buckets[LMM_ST_OVERFLOW_BUCKET];
  const u32 index = index_of(model, bucket_for(model, size));
  if (index == LMM_ST_OVERFLOW_BUCKET) return overflow;
  u32 word = index / kWordBits;
  // Drops the buckets below the wanted one, whose blocks are too small.
  u32 candidates = model->bitmap[word] & (~0U << (index % kWordBits));
  if (candidates == 0) {
    // Keeps the words after this one. Shifting ~1U by the word number also works for word 31,
    // where shifting ~0U by one more would be undefined.
    const u32 later_words = model->summary & (~1U << word);
    if (later_words == 0) return overflow;
    word = static_cast<u32>(std::countr_zero(later_words));
    // The summary bit promises a bit in this word, so the count of trailing zeros below stays
    // under 32.
    candidates = model->bitmap[word];
  }
  return &model->buckets[word * kWordBits + static_cast<u32>(std::countr_zero(candidates))];
}

extern "C" void lmmstrmlrg(lmmstctx* model, lmmstlarge* block) {
  if (!is_free(block)) return;
  headed_list::remove(*block->bucket, block);
  note_bucket(model, block->bucket);
}

// The lower block absorbs the upper one, header included. The result is marked in use and is in no
// bucket, so the caller must either keep it or call make_free.
extern "C" void lmmstmrg(lmmstctx* model, lmmstlarge** block, lmmstlarge* neighbour) {
  if (!is_free(neighbour)) return;
  // Both must leave their buckets before set_size overwrites the bucket that the lower one was
  // listed under.
  lmmstrmlrg(model, *block);
  lmmstrmlrg(model, neighbour);
  lmmstlarge* lower = std::min(*block, neighbour);
  lmmstlarge* upper = std::max(*block, neighbour);
  set_size(model, lower, lower->size + sizeof(lmmstlarge) + upper->size);
  set_above(lower, upper->above);
  lower->tag = kLargeInUse;
  upper->tag = LMM_ST_TAG_LARGE;  // so that freeing the absorbed block again does nothing
  *block = lower;
}

// The block must be in no bucket. It is cut only if the rest can hold a header and 256 bytes; size
// receives what the block really has, which can exceed the request.
extern "C" i32 lmmstcutlrg(lmmstctx* model, lmmstlarge* block, u64 want, u64* size) {
  want = std::max(capped(want), kLeastLargeBlock);
  if (block->size >= want + sizeof(lmmstlarge) + kLeastLargeBlock) {
    auto* rest = at_offset<lmmstlarge>(block + 1, want);
    rest->size = block->size - want - sizeof(lmmstlarge);
    // The rest must take over the old upper neighbour before the next line replaces it.
    set_above(rest, block->above);
    set_above(block, rest);
    set_size(model, block, want);
    block->tag = kLargeInUse;
    make_free(model, rest);
  }
  *size = block->size;
  return 0;
}

extern "C" i32 lmmstlrg(lmmctx* ctx, lmmheap* heap, lmmstctx* model, void** block, u64 size, u32 flags, u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  size = rounded_request(size);
  lmmstlarge* taken = take_block(call, model, size);
  if (taken == nullptr) return call.fail(standard_failure::kLargeVirtual);
  *block = taken + 1;
  return lmmstcutlrg(model, taken, size, &size);
}

extern "C" i32 lmmstchnk(lmmctx* ctx, lmmheap* heap, lmmstctx* model, lmmstchunk** chunk, u64* size, u32 flags,
                         u32* mark) {
  const HeapCall call{ctx, heap, flags, mark};
  lmmstlarge* taken = take_block(call, model, kLeastChunk);
  if (taken == nullptr) return call.fail(standard_failure::kChunkVirtual);
  *chunk = reinterpret_cast<lmmstchunk*>(taken + 1);
  // A block of 12000 bytes is used whole, while one of 20000 is cut to 8192 and the rest stays
  // free.
  return lmmstcutlrg(model, taken, taken->size > kLargestChunk ? kUsualChunk : taken->size, size);
}
