// The error manager: a stack of error frames for each thread (lwem), and the core's error contexts over it (lem).
//
// A thread sees only its own frames; its frame n is its n-th newest. The core's recorders keep to one rule: a failed
// operation leaves a chain of frames of which exactly one, the oldest, is marked.
#pragma once

#include <stdarg.h>

#include "lpm.h"
#include "lwsfd.h"
#include "lx.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

struct lmmheap;
struct lmshnd;

/** A lock that its owner passes without blocking. */
typedef struct lwemlock {
  sltstid owner;
  sltsmx mutex;
} lwemlock;

/** A source of errors. The two names follow the record. */
typedef struct lwemfac {
  u64 user_word;
  const char* product;
  const char* facility;
  u32 internal_error; /**< the error number that needs a sub-code */
  u32 second_error;
  lwemlock lock;
} lwemfac;

enum { LWEM_KIND_RECORDED = 1, LWEM_KIND_ARGUMENTS = 2, LWEM_RECORDED_SIZE = 40, LWEM_CLASS_CORE = 3 };

typedef struct lwemframe {
  char* facility;
  char* product;
  u64 facility_size; /**< with the terminator */
  u64 product_size;
  u32 kind;
  u32 error_class;
  sltstid thread;
  u8 marked;
  u32 depth; /**< 1 for a thread's oldest frame */
  u32 error;
  union {
    lwsfdlist* arguments; /**< LWEM_KIND_ARGUMENTS */
    void* recorded;       /**< LWEM_KIND_RECORDED */
  };
  struct lwemframe* next;
  struct lwemframe* previous;
  u64 thread_serial;  /**< unlike a thread id, never given to a later thread */
  lpmmeta* allocator; /**< whose memory the arguments are in */
} lwemframe;

typedef struct lwemstate {
  lwemframe* head; /**< the sentinel before the oldest frame of any thread */
  lwemframe* tail; /**< the sentinel after the newest */
  u32 frame_count;
  lxobjtab* table; /**< when the instance brought NLS up itself */
  lxhnd* language;
  lxglo own_area;
  lxglo* area;
  char* language_name;
  char language_abbreviation[4];
  lwemlock lock;
  u32 owns_nls;
} lwemstate;

/** An error-manager instance. */
typedef struct lwemctx {
  lpmmeta* owner; /**< set by lempint; arguments are kept in its memory */
  sltsctx* threads;
  lwemstate* state;
  u64 reserved;
} lwemctx;

/** Makes an instance for a language (null: the environment's). Without an area NLS starts on first need, or now. */
lwemctx* lwemist(const char* language, lxglo* area, u32 start_nls_now);
/** Ends an instance with all its frames. 0 or -1. */
i32 lwemdst(lwemctx* instance);
/** Makes the instance's language environment ready. 0 or -1. */
i32 lwemilx(lwemctx* instance);
/** As lwemilx, and describes the environment for capturing arguments. */
i32 lwemsll(lwemctx* instance, lwsfdenv* env);

/** Registers a facility; null for a null or zero argument (but the user word) or when memory is short. */
lwemfac* lwemfaa(lwemctx* instance, u64 user_word, const char* product, const char* facility, i32 internal_error,
                 i32 second_error);
/** Frees a facility. 0 or -1. */
i32 lwemfaf(lwemctx* instance, lwemfac* facility);

/**
 * Pushes a frame with typed arguments, a non-zero sub-code first; or with a copy of a `recorded` error instead.
 * 0, or -1 and no frame. Error 0, class 0 and the internal error without a sub-code are refused.
 */
i32 lwemrev(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode, u32 error_class,
            va_list arguments);
/** lwemrev with the arguments in line. */
i32 lwemrec(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode, u32 error_class, ...);
/** lwemrev with a ready list. It takes the list over when it succeeds, and when it refuses the error number. */
i32 lwemade(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode, u32 error_class,
            lwsfdlist* arguments);
/** Gives a list to a frame, with a non-zero sub-code inserted first as LSFSB4. -1 when that cannot be inserted. */
i32 lwemadp(lwemctx* instance, lwemframe* frame, u32 subcode, lwsfdlist* arguments);

/** How many frames the calling thread has. */
u32 lwemged(lwemctx* instance);
/** Frame |n|, or null. */
lwemframe* lwemgne(lwemctx* instance, i32 n);
/** 0 when frame |n| exists, else -1. */
i32 lwemvep(lwemctx* instance, i32 n);
/** The type of argument k (from 1) of frame n with the address of its value word; 0 without such a frame or list. */
u32 lwemgnp(lwemctx* instance, i32 n, u32 k, void** value);

/** Marks the newest frame. */
void lwemmrk(lwemctx* instance);
/** Marks frame n. */
void lwemnmk(lwemctx* instance, i32 n);
/** 1 when frame n is marked, 0 when it is not, -1 when there is none. */
i32 lwemimk(lwemctx* instance, i32 n);
/** Clears the newest mark. */
void lwemcmk(lwemctx* instance);

/** Deletes frame n. */
void lwemdec(lwemctx* instance, i32 n);
/** Deletes frames down to and including the newest marked one; all of them when none is marked. */
void lwemdtm(lwemctx* instance);
/** Deletes all the calling thread's frames. */
void lwemces(lwemctx* instance);

/** Creates the mutex of an owner lock and clears its owner, whose cell the caller has made. 0 or -1. */
i32 lwemmxi(sltsctx* threads, sltsmx* mutex, sltstid* owner);
/** Takes an owner lock and answers 1; answers 0 at once when the calling thread owns it. */
i32 lwemmxa(sltsctx* threads, sltsmx* mutex, sltstid* owner);
/** Gives an owner lock back, when `taken`, the answer of lwemmxa, is 1. */
void lwemmxr(sltsctx* threads, sltsmx* mutex, sltstid* owner, i32 taken);

/* Error contexts */

/** Error numbers of the facility "LEM". */
enum { LEM_ERROR_NULL_POINTER = 30, LEM_ERROR_INTERNAL = 900 };

/** Flags of lemprivate: what the context made itself, and so ends. */
enum { LEM_OWNS_USER_BLOCK = 0x1, LEM_OWNS_SHARED = 0x2, LEM_OWNS_INSTANCE = 0x8 };

enum { LEM_USER_BLOCK_SIZE = 32, LEM_MAX_MESSAGES = 24 };

/** A message file kept open by a renderer. Its blocks and its handle come from ssMemMalloc. */
typedef struct lemmessage {
  void* blocks[2];
  u64 reserved1;
  struct lmshnd* handle;
  void* optional_block;
  u64 reserved2;
} lemmessage;
static_assert(sizeof(lemmessage) == 48, "lemmessage layout");

/** The error manager's slot of a meta or product context. */
typedef struct lemblock {
  struct lemctx* context;
  u64 reserved[101];
} lemblock;
static_assert(sizeof(lemblock) == 816, "lemblock layout");

/** What all error contexts of a core share. */
typedef struct lemshared {
  lpmmeta* meta;
  lemblock* block;
  u64 formatter_package; /**< not 0 once "lsf" was loaded for messages */
  struct lmmheap* heap;
  lwemfac* facility;
  u8 message_count;
  lemmessage messages[LEM_MAX_MESSAGES];
  lwemlock lock;
} lemshared;

typedef struct lemprivate {
  lpmmeta* meta;
  u64 user_value;
  lwemctx* instance;
  struct lsfhnd* formatter; /**< may be attached by the user; ended with the context */
  lxhnd own_language;
  lxhnd* language;
  lxglo own_area;
  lxglo* area;
  u32 flags;
  sltsctx* threads;
  lwemlock lock;
} lemprivate;

typedef struct lemfreerec {
  u64 reserved[2];
  struct lemctx* context;
} lemfreerec;

/** An error context, in its user's memory. */
typedef struct lemctx {
  lemfreerec* free_record;
  void* user_block;
  lemprivate* state;
  lemshared* shared;
  lemblock* block;
  u64 reserved;
} lemctx;
static_assert(sizeof(lemctx) == 48, "lemctx layout");

/** Begins an error context; a null user block, instance or area is provided for. Returns `ctx`, or null. */
lemctx* lempint(lemctx* ctx, lpmmeta* meta, void* user_block, u64 user_value, const char* language, lwemctx* instance,
                lxglo* area);
/** Ends an error context; null is ignored. */
void lemfre(lemctx* ctx);
/** Initialises a shared block. Returns it, or null. */
lemshared* lempin(lemshared* shared, lpmmeta* meta);
/** Fills a free-record for the context. */
void lemfri(lemctx* ctx, lemfreerec* record);
/** lwemfaa on the context's instance. */
lwemfac* lemfaa(lemctx* ctx, u64 user_word, const char* product, const char* facility, u32 internal_error,
                u32 second_error);
/** lwemfaf on the context's instance. */
void lemfaf(lemctx* ctx, lwemfac* facility);
/** lwemged on the context's instance. */
u32 lemged(lemctx* ctx);
/** lwemces on the context's instance. */
void lemces(lemctx* ctx);
/** Records an error with typed arguments once the core is started; marks it and sets `mark` when that is 0. */
void lemprc(lemctx* ctx, lwemfac* facility, u32 error, u32 subcode, const void* recorded, u32* mark, ...);

/** The error manager's init entry. */
i32 lemrist(lpmmeta* meta, slslcell* stash, i32 mode);
/** Gives a product its error state, which is the core's context. 0 or -1. */
i32 lemcis(lpmmeta* meta, lemctx** state, lpmctx* product);
/** Undoes lemcis. */
i32 lemcit(lpmmeta* meta, lemctx* state, lpmctx* product);

VORNIK_API_END
