// The memory manager: a tree of heaps, each carving its blocks out of "virtual blocks" taken from its parent.
//
// Blocks are 8-aligned. Unless stated otherwise a function returns 0 or a pointer, and -1 or null on failure, which it
// records under "VORCORE"/"LMM". `mark` is the mark state of the operation in progress: 0 until it records an error.
// Only lmmmalloc and lmmfree take a heap's mutex.
#pragma once

#include "lpm.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** Allocation flags. */
enum {
  LMM_NO_LOCK = 0x1,          /**< at creation: the heap serves one thread at a time */
  LMM_KEEP_WHOLE_BLOCK = 0x1, /**< at reallocation: ignore the caller's old size */
  LMM_VIRTUAL_UNITS = 0x1F,   /**< with LMM_SIZED_VIRTUAL: the least size of a virtual block, in units of 8192 */
  LMM_SIZED_VIRTUAL = 0x20,
  LMM_SILENT = 0x10000,          /**< record no error */
  LMM_NESTED = 0x20000,          /**< informative: the request of a heap or a model */
  LMM_RELEASE_NOTHING = 0x80000, /**< at destruction of a Standard heap */
  LMM_ALIGNED = 0x100000,
  LMM_NO_MARK = 0x200000,     /**< record errors without marking any */
  LMM_BOOKKEEPING = 0x400000, /**< informative: the memory manager's own block */
  LMM_CHUNK = 0x1000000,      /**< informative: a chunk of small blocks */
};

/** Error numbers of the facility "LMM". */
enum {
  LMM_ERROR_INTERNAL = 3,
  LMM_ERROR_BAD_ARGUMENT = 33,
  LMM_ERROR_TOO_LARGE = 34,
  LMM_ERROR_THREADS_START = 35,
  LMM_ERROR_THREADS_END = 36,
};

enum { LMM_MAX_REQUEST = 0x7FFFD8EF, LMM_NOT_OS_BLOCK = 1 };

typedef struct lmmctx lmmctx;
typedef struct lmmheap lmmheap;

/** The operations of a heap model. */
typedef struct lmmmodel {
  i32 (*hinit)(lmmctx* ctx, lmmheap* heap, void** model_context, u32 flags, u32* mark);
  i32 (*hfree)(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark);
  void* (*malloc)(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
  i32 (*free)(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark);
  void* (*calloc)(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark);
  void* (*realloc)(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags, u32* mark);
  void* (*valloc)(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
} lmmmodel;

/** A block that a heap took straight from the operating system. As in every list here, the head's previous is the tail.
 */
typedef struct lmmoblk {
  struct lmmoblk* next;
  struct lmmoblk* previous;
  u64 size;
  u64 offset; /**< with LMM_ALIGNED: from `address` to the caller's pointer */
  u8* address;
  u32 flags;
} lmmoblk;
static_assert(sizeof(lmmoblk) == 48, "lmmoblk layout");

struct lmmheap {
  lmmheap* parent; /**< null for the root heap */
  void* model_context;
  const lmmmodel* model;
  u32 caller_supplied;
  sltsmx mutex;
  lmmoblk* os_blocks;
  u32 locking;
};
static_assert(sizeof(lmmheap) == 72, "lmmheap layout");

/** What all contexts of a core share. */
typedef struct lmmprimary {
  lpmmeta* meta;
  lmmheap* root;
  struct lwemfac* facility;
  sltsctx* threads;
  u64 virtual_block_size; /**< 0: the default */
} lmmprimary;

typedef struct lmminst {
  lmmprimary* primary;
  lmmheap* top;
  u64 reserved;
} lmminst;

struct lmmctx {
  lpmctx* owner; /**< errors are recorded only while it is started */
  lmminst* instance;
};

enum { LMM_PRODUCT_DESCRIPTOR = 9 };

/** The memory manager's slot of a meta or product context. */
typedef struct lmmdesc {
  lmmctx* context;
  u64 kind;
  u64 reserved[9];
} lmmdesc;

/* Heaps */

/** Creates a heap, in *heap when that is not null, else in the parent's memory. A null model is the Standard one. */
i32 lmmhpinit(lmmctx* ctx, lmmheap** heap, lmmheap* parent, u32 flags, u64 reserved, const char* file, u32 line,
              const lmmmodel* model);
/** Destroys a heap with all its blocks. */
i32 lmmhpfree(lmmctx* ctx, lmmheap* heap, u32 flags);
/** A block of 1 to LMM_MAX_REQUEST bytes. `file` and `line` only name the caller. */
void* lmmmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, const char* file, u32 line);
/** Frees a block of the heap's model or of its OS block list. */
i32 lmmfree(lmmctx* ctx, lmmheap* heap, void* block, u32 flags);
/** The context's top heap; the root heap for the meta context's. */
lmmheap* lmmtophp(lmmctx* ctx);
/** Gives back the virtual blocks that wait on the top heap's free list. */
void lmmfrthp(lmmctx* ctx);

/** The memory manager's init entry. */
i32 lmmrist(lpmmeta* meta, slslcell* stash, i32 mode);
/** Gives a product its context and top heap. A non-zero size becomes the virtual-block size of the whole core. */
i32 lmmcis(lpmmeta* meta, lmmctx** state, lpmctx* product, u64 virtual_block_size);
/** Undoes lmmcis. */
i32 lmmcit(lpmmeta* meta, lmmctx* state, lpmctx* product);
/** Records an error with typed arguments, as `flags` allow. A null meta or facility is taken from `ctx`. */
void lmmorec(lpmmeta* meta, struct lwemfac* facility, lmmctx* ctx, u32 error, u32 subcode, const void* recorded,
             u32* mark, u32 flags, ...);

/** The platform's hook before the memory manager starts; there is nothing to do here. */
void slmmpreinit(lpmmeta* meta);
/** The default size of a Standard heap's virtual blocks. */
u64 slmmstmsr(void);

/* The OS block list */

/** A block from the operating system that the heap keeps track of. */
void* lmmomallocblklist(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
/** The same, zeroed. */
void* lmmocallocblklist(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark);
/** The same, page-aligned; size + page size + 8 may be at most 65536. */
void* lmmovallocblklist(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
/**
 * Resizes a block that is in the list or, with `to_os_list`, is to end up there; sets *handled to 1 for those. A block
 * that moves goes to the list with `to_os_list`, else to the model.
 */
void* lmmoreallocblklist(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags, u8* handled,
                         u8 to_os_list, u32* mark);
/** Frees a block of the list; LMM_NOT_OS_BLOCK for any other pointer. */
i32 lmmofreeblklist(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark);
/** Frees every block of the list. */
i32 lmmohfreeblklist(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark);

/* The Standard model: size classes in chunks for small blocks, first fit with splitting and merging for large ones */

/** The tag, which lies 9 bytes before every block. Below LMM_ST_SMALL_CLASSES it is a size class. */
enum { LMM_ST_SMALL_CLASSES = 5, LMM_ST_TAG_ALIGNED = 6, LMM_ST_TAG_LARGE = 7, LMM_ST_TAG_IN_USE = 8 };
enum { LMM_ST_OVERFLOW_BUCKET = 1024 };

/** The header of a large block. The data of a free block, large or small, begins with its previous and next link. */
typedef struct lmmstlarge {
  struct lmmstlarge* below; /**< the neighbours in the virtual block, or null */
  struct lmmstlarge* above;
  u64 size; /**< of the data */
  u8 reserved[7];
  u8 tag;
  struct lmmstlarge** bucket;
} lmmstlarge;
static_assert(sizeof(lmmstlarge) == 40, "lmmstlarge layout");

/** A large block that is cut into small ones. */
typedef struct lmmstchunk {
  struct lmmstchunk* next;
  struct lmmstchunk* previous;
  u64 free_bytes;
  u32 in_use;
  u8* cursor;      /**< the node of the next new block */
  u8 reserved[16]; /**< ends in the first block's tag */
} lmmstchunk;
static_assert(sizeof(lmmstchunk) == 56, "lmmstchunk layout");

/** The node of a small block, between its tag and its data. */
typedef struct lmmstsmall {
  lmmstchunk* chunk;
} lmmstsmall;

/** The end of a virtual block in use. */
typedef struct lmmsttrailer {
  lmmstlarge* start;
  struct lmmsttrailer* previous;
  struct lmmsttrailer* next;
  u64 size;
} lmmsttrailer;

/** The start of a virtual block on its way back to the parent. */
typedef struct lmmstspare {
  struct lmmstspare* next;
  u64 size;
} lmmstspare;

typedef struct lmmstctx {
  lmmstchunk* chunks;
  lmmsttrailer* virtual_blocks;
  lmmstspare* spare_blocks;
  u32 summary;    /**< a bit for each word of the bitmap that is not 0 */
  u32 bitmap[32]; /**< a bit for each bucket that is not empty */
  lmmstsmall* small[LMM_ST_SMALL_CLASSES];
  lmmstlarge* buckets[LMM_ST_OVERFLOW_BUCKET + 1]; /**< free large blocks by size / 64 */
} lmmstctx;
static_assert(sizeof(lmmstctx) == 8400, "lmmstctx layout");

extern const lmmmodel lmmgstand;
/** The largest request of each size class. */
extern const u64 lmmstszsm[LMM_ST_SMALL_CLASSES];
/** The address of lmmgstand. */
const lmmmodel* lmmgetstmfp(void);

/** The slots of lmmgstand. */
i32 lmmsthinit(lmmctx* ctx, lmmheap* heap, void** model_context, u32 flags, u32* mark);
i32 lmmsthfree(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark);
void* lmmstmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
i32 lmmstfree(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark);
void* lmmstcalloc(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark);
void* lmmstrealloc(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags, u32* mark);
void* lmmstvalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);

/** Cuts a new small block from the newest chunk, or from a new one. */
i32 lmmstsml(lmmctx* ctx, lmmheap* heap, lmmstctx* model, void** block, u64 class_size, u32 size_class, u32 flags,
             u32* mark);
/** Takes the memory for a chunk. */
i32 lmmstchnk(lmmctx* ctx, lmmheap* heap, lmmstctx* model, lmmstchunk** chunk, u64* size, u32 flags, u32* mark);
/** Releases a chunk that is no longer in use. */
i32 lmmstfchnk(lmmctx* ctx, lmmheap* heap, lmmstctx* model, lmmstchunk* chunk, u32 flags, u32* mark);
/** Takes a large block of `size` rounded up to a multiple of 64. */
i32 lmmstlrg(lmmctx* ctx, lmmheap* heap, lmmstctx* model, void** block, u64 size, u32 flags, u32* mark);
/** The first bucket from that of `size` on that is not empty; failing that, the overflow bucket. */
lmmstlarge** lmmstgslt(lmmstctx* model, u64 size);
/** Cuts a block down to `want` (at least 256) bytes, if 256 are left for a free block. Stores its size; returns 0. */
i32 lmmstcutlrg(lmmstctx* model, lmmstlarge* block, u64 want, u64* size);
/** When `neighbour` exists and is free, merges the two into *block, which is then in use. */
void lmmstmrg(lmmstctx* model, lmmstlarge** block, lmmstlarge* neighbour);
/** Takes a free block out of its bucket; ignores one in use. */
void lmmstrmlrg(lmmstctx* model, lmmstlarge* block);
/** Sets or clears the bit of a bucket other than the overflow bucket. */
void lmmstbitcg(lmmstctx* model, lmmstlarge** bucket, i32 set);
/** Takes a virtual block of at least *size bytes and stores its size. Fails with -3 in the parent, -1 in the system. */
i32 lmmstvrt(lmmctx* ctx, lmmheap* heap, void** block, u64* size, u32 flags, u32* mark);
/** Gives a virtual block back, along with any that wait. */
i32 lmmstfvrt(lmmctx* ctx, lmmstctx* model, lmmheap* heap, void* block, u64 size, u32 flags, u32* mark);

/* The Fast model: blocks are laid one after the other and live as long as the heap */

/** The header of a block, or of a gap. */
typedef struct lmmfsblock {
  i64 size;      /**< of the data; 0 or less: the next header lies that far from this one */
  u64 alignment; /**< 0 for a plain block */
} lmmfsblock;

/** The header of a virtual block. */
typedef struct lmmfsvirtual {
  struct lmmfsvirtual* older;
  lmmfsblock* cursor; /**< the last header placed */
  u64 remaining;
  u32 count;
} lmmfsvirtual;
static_assert(sizeof(lmmfsvirtual) == 32, "lmmfsvirtual layout");

typedef struct lmmfsctx {
  lmmfsvirtual* current;
} lmmfsctx;

extern const lmmmodel lmmgfast;
/** The address of lmmgfast. */
const lmmmodel* lmmgetfsmfp(void);

/** The slots of lmmgfast. A size of 0 counts as 8. */
i32 lmmfshinit(lmmctx* ctx, lmmheap* heap, void** model_context, u32 flags, u32* mark);
i32 lmmfshfree(lmmctx* ctx, lmmheap* heap, u32 flags, u32* mark);
void* lmmfsmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);
i32 lmmfsfree(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark);
void* lmmfscalloc(lmmctx* ctx, lmmheap* heap, u64 count, u64 size, u32 flags, u32* mark);
void* lmmfsrealloc(lmmctx* ctx, lmmheap* heap, void* block, u64 new_size, u64 old_size, u32 flags, u32* mark);
void* lmmfsvalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);

/** A block whose address is a multiple of `alignment` and of 8. */
void* lmmfsmemalign(lmmctx* ctx, lmmheap* heap, u64 alignment, u64 size, u32 flags, u32* mark);
/** Starts a new virtual block with room for `size` bytes. */
lmmfsvirtual* lmmfsvrt(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, u32* mark);

VORNIK_API_END
