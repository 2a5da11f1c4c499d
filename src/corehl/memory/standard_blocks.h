// The Standard model's blocks, as its three layers share them: small blocks in large blocks in virtual blocks.
#pragma once

#include "lmm.h"
#include "src/corehl/memory/heap_call.h"

namespace vornik::core {

inline constexpr u8 kLargeInUse = LMM_ST_TAG_LARGE | LMM_ST_TAG_IN_USE;
/** A block's tag lies this far before its data, which is also what a small block costs beyond its data. */
inline constexpr u64 kTagDistance = 9;
/** Large requests are rounded to this, and each bucket covers this many sizes. */
inline constexpr u64 kBucketWidth = 64;
inline constexpr u64 kLeastChunk = 2048;
inline constexpr u64 kVirtualOverhead = sizeof(lmmstlarge) + sizeof(lmmsttrailer);

inline lmmstctx* standard_context(const lmmheap* heap) { return static_cast<lmmstctx*>(heap->model_context); }

inline u8& tag_of(void* data) { return *(static_cast<u8*>(data) - kTagDistance); }

inline lmmstlarge* large_header(void* data) { return static_cast<lmmstlarge*>(data) - 1; }

/** A new virtual block as one large block of at least `size` bytes; null on failure. */
lmmstlarge* add_virtual_block(const HeapCall& call, lmmstctx* model, u64 size);

/** Gives back the virtual block that one large block fills. */
i32 drop_virtual_block(const HeapCall& call, lmmstctx* model, lmmstlarge* block);

i32 free_large(lmmctx* ctx, lmmheap* heap, lmmstlarge* block, u32 flags, u32* mark);

/** Shrinks a large block, or grows it into a free neighbour. False when it would have to move. */
bool resize_large(lmmstctx* model, lmmstlarge* block, u64 size);

}  // namespace vornik::core
