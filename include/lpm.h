// The package manager: starts the core services, makes the instances that use them, and loads packages.
//
// Unless stated otherwise a function returns 0 or -1. Failures are recorded under "VORCORE"/"LPM", but only through a
// context whose started flag is 1. An operation's `errflag` starts at 0 and is set by the first error it records.
#pragma once

#include "slts.h"
#include "vormem.h"
#include "vortypes.h"

VORNIK_API_BEGIN

struct lemblock;
struct lemctx;
struct lfiblock;
struct lfihnd;
struct lmmctx;
struct lmmdesc;
struct lpminst;
struct lpmstate;
struct lwemctx;
struct lwemfac;
struct lxglo;
struct lxhnd;
struct slsldesc;

/** Error numbers of the facility "LPM". */
enum {
  LPM_ERROR_NO_MEMORY = 2,
  LPM_ERROR_INTERNAL = 3,
  LPM_ERROR_STEP_FAILED = 4,
  LPM_ERROR_BAD_ARGUMENT = 6,
  LPM_ERROR_THREADS = 8,
  LPM_ERROR_NOT_FINISHED = 12,
  LPM_ERROR_NO_INSTANCE = 30,
  LPM_ERROR_NO_ENTRY = 31,
  LPM_ERROR_NO_PRIVATE_BLOCK = 32,
  LPM_ERROR_NO_FUNCTIONS = 33,
  LPM_ERROR_NOT_LOADED = 60,
  LPM_ERROR_MEMORY_STATE = 210,
  LPM_ERROR_ERROR_STATE = 211,
  LPM_ERROR_FILE_STATE = 212,
  LPM_ERROR_UNLOAD = 273,
};

/* Contexts */

/** Leads from a context to its instance. */
typedef struct lpmholder {
  struct lpminst* instance;
  u32 reserved;
} lpmholder;

enum { LPM_META_VERSION = 5 };

/** The meta context, through which the core services find each other. */
typedef struct lpmmeta {
  u64 size;
  lpmholder* holder;
  lpmholder* holder_alias; /**< the same cell */
  u32 version;
  struct lmmdesc* memory_manager;
  struct lemblock* error_manager;
  struct lfiblock* file_registry;
  struct slsldesc* stash;
  u8 started; /**< errors are recorded only while this is 1 */
  u8 owns_memory;
  struct lwemctx* errors;
  VorMemHandle* memory;
  struct lxhnd* nls_handle;
  struct lxglo* nls_area;
  u32 use_nls; /**< the services bring NLS up at once where no area or handle is given */
} lpmmeta;
static_assert(sizeof(lpmmeta) == 112, "lpmmeta layout");

/** A product context: an instance's copy of the meta context, with its own holder, service states and started flag. */
typedef lpmmeta lpmctx;

/* The stash */

typedef struct slsldesc {
  u64 reserved;
  u64 version;
  const char* const* (*description)(void);
  lpmmeta** (*variable)(void);
} slsldesc;

typedef struct slslcell {
  slsldesc* descriptor;
} slslcell;

/** The published meta context, outside run mode 2. */
extern lpmmeta* sslslstashp;
/** The product description, "core", and the cell that leads to it. */
extern const char slpmgexedesccore[];
extern const char* const slpmged;

/* Lists */

/** The start of every list element. */
typedef struct __attribute__((may_alias)) lpmlink {
  struct lpmlink* next;
  struct lpmlink* previous;
} lpmlink;

/** A list whose words overlap as two sentinel links, (head, null) and (null, tail). Its users take the mutex. */
typedef struct lpmlist {
  lpmlink* head;
  lpmlink* null;
  lpmlink* tail;
  sltsmx mutex;
} lpmlist;

/** A list with one lpmcselem for each thread. */
typedef lpmlist lpmcsstack;

typedef struct lpmcselem {
  lpmlink link;
  sltstid thread; /**< made by the push, destroyed by the removal */
} lpmcselem;

enum { LPM_MEMBER = 1, LPM_NOT_MEMBER = 2 };

/* Packages */

enum { LPM_ENTRY_START = 1, LPM_ENTRY_FINISH = 2 };

/** A package's entry. LPM_ENTRY_START must call lpmmkpri and lpmarrfuncs. Returns 0 for success. */
typedef i32 (*lpmpkgentry)(lpmctx* ctx, void* private_block, i32 mode, u64 reserved1, u64 reserved2);
typedef void (*lpmfn)(void);

/** Flags of lpmpkgdesc. */
enum {
  LPM_DESC_STATIC = 0x1,
  LPM_DESC_LIBRARY = 0x8,
  LPM_DESC_BESIDE_CLIENT = 0x10, /**< otherwise a versioned library under VORNIK_HOME */
  LPM_DESC_END = 0x8000,
};

/** Tells where a package's entry is. */
typedef struct lpmpkgdesc {
  const char* name;
  u64 name_length;
  const char* library;
  u64 library_length;
  const char* symbol;
  u64 symbol_length;
  lpmpkgentry entry;
  u16 flags;
} lpmpkgdesc;
static_assert(sizeof(lpmpkgdesc) == 64, "lpmpkgdesc layout");

enum { LPM_MAX_DESCRIPTORS = 100, LPM_DESC_DUPLICATE = -2, LPM_DESC_TABLE_FULL = -3 };

/** What a package publishes. C++ has no flexible array member, so the whole declaration is marked for GCC and Clang. */
__extension__ typedef struct lpmpkgfns {
  void* private_block;
  u32 count;
  lpmfn functions[];
} lpmpkgfns;
static_assert(sizeof(lpmpkgfns) == 16 && offsetof(lpmpkgfns, functions) == 16, "lpmpkgfns layout");

/** The operating-system side of the package manager. The mutex of the list also guards the descriptors. */
typedef struct slpmblock {
  lpmlist registrations;
  const lpmpkgdesc* source;
  lpmmeta* meta;
  lpmholder* holder;
  u32 descriptor_count;
  lpmpkgdesc descriptors[LPM_MAX_DESCRIPTORS];
} slpmblock;

/** The operating-system side of an instance. */
typedef struct slpmnode {
  lpmlink link;
  slpmblock* block;
  struct lpminst* instance;
} slpmnode;

/** The operating-system side of a package. */
typedef struct slpmpkg {
  slpmblock* table;
  void* library;
} slpmpkg;

/** Flags of lpmpkg. */
enum { LPM_PKG_CREATED = 0x2, LPM_PKG_LOCATED = 0x4, LPM_PKG_PUBLISHED = 0x8, LPM_PKG_ENTRY_RAN = 0x10 };

typedef struct lpmpkg {
  lpmlink link;
  u32 flags;
  lpmpkgentry entry;
  const char* name;
  u64 name_length;
  lpmpkgfns* functions;
  i32 references;
  slpmpkg os;
} lpmpkg;

/* Instances */

/** Flags of lpminst. */
enum { LPM_INST_META = 0x80, LPM_INST_LOADED = 0x800 };

/** A product or a package in use. */
typedef struct lpminst {
  u32 references;
  u32 flags;
  lpmctx* context;
  void* private_block;
  struct lmmctx* memory;
  struct lemctx* errors;
  struct lfihnd* files;
  slpmnode node;
  lpmpkg* package; /**< null for a product */
  sltsmx mutex;    /**< held while the package's entry starts */
  struct lpmstate* manager;
  lpmlink link; /**< a package instance's place in the instance list */
} lpminst;

enum { LPM_MAX_SHUTDOWN_CALLBACKS = 10 };

typedef struct lpmcallback {
  void (*function)(void* argument);
  void* argument;
} lpmcallback;

/** The package manager. Whoever needs both list mutexes takes the instance list's first. */
typedef struct lpmstate {
  lpmlist packages;
  lpmlist instances;
  lpmmeta* meta;
  struct lwemfac* facility;
  slpmblock os;
  lpmcsstack contexts;
  lpmlist spare;
  sltsctx* threads;
  lpminst* core;
  lpmcallback shutdown_callbacks[LPM_MAX_SHUTDOWN_CALLBACKS];
  u8 shutdown_callback_count;
} lpmstate;

/* Start-up and shutdown */

enum { LPM_SERVICE_START = 0, LPM_SERVICE_STOP = 1 };

/** Starts or stops one core service. */
typedef i32 (*lpminitentry)(lpmmeta* meta, slslcell* stash, i32 mode);

/** The core services in starting order, ended by null. */
extern const lpminitentry lpmiftfs[5];

/** The core product's context; the first call starts the core. Null on failure, with nothing left behind. */
lpmctx* lpminit(void);
/** lpminit with the caller's allocator (or null), the heaps' virtual-block size (or 0) and the services' NLS. */
lpmctx* lpminitm(VorMemHandle* memory, u64 virtual_block_size, struct lxhnd* nls_handle, struct lxglo* nls_area,
                 u32 use_nls);
/** Shuts the core down, if it runs. Loaded packages stay loaded, since their data may still be served. */
i32 lpmshut(void);
/** lpmshut, except in run modes 1 and 2, where it does nothing. */
i32 lpmterm(lpmctx* unused);
/** The package manager's own init entry. */
i32 lpmrist(lpmmeta* meta, slslcell* stash, i32 mode);

/** Allocates a meta context of `size` bytes together with its stash cell. */
i32 slslameta(u64 size, lpmmeta** meta, slslcell** cell);
/** Frees what slslameta allocated. */
void slslfmeta(lpmmeta* meta, slslcell* cell);
/** Fills the cell's descriptor and links the meta context to it. */
i32 slslini(slslcell* cell, lpmmeta* meta);
/** Fills a descriptor and points the cell at it. */
i32 sslslini(slslcell* cell, slsldesc* descriptor);
/** The published meta context, or null. */
lpmmeta* slslgetmeta(void);
/** The address of the stash variable: the process's, or the calling thread's in run mode 2. */
lpmmeta** sslslgmp(void);
/** The cell of the product description. */
const char* const* sslslged(void);
/** Stores `value` in the stash variable of the block's meta context and returns the variable's address. */
lpmmeta** slpmstor(slpmblock* block, lpmmeta* value);
/** Publishes a meta context; null withdraws it. */
void lpmpistoremeta(lpmmeta* meta);

/**
 * Creates an instance: a product's when `package` is null, else one of the package `name`, which is created if need
 * be. With `extended`, a pointer to `meta` follows the new context. A failure undoes everything.
 */
i32 lpmpali(lpmmeta* meta, lpmstate* manager, lpminst** instance, lpmpkg** package, const char* name, u64 name_length,
            u8* errflag, u32 extended, u64 virtual_block_size);
/** Finishes an instance, or drops one of a loaded package's references. The package list must not be locked. */
i32 lpmpfin(lpmctx* ctx, lpmstate* manager, lpminst* instance, u8* errflag);

/* Loading packages */

/**
 * Adds copies of `count` descriptors, or with 0 of those before the LPM_DESC_END row: all or none. Besides 0 and -1:
 * LPM_DESC_TABLE_FULL, and LPM_DESC_DUPLICATE with the row's index in `bad_index` (names are compared case-blind).
 */
i32 lpmapd(lpmctx* ctx, const lpmpkgdesc* descriptors, u32 count, u32* bad_index, u64 unused);
/** Loads a package, or adds a reference to a loaded one, and returns its functions; null on failure. */
lpmpkgfns* lpmloadpkg(lpmctx* ctx, const char* name);
/** Undoes one lpmloadpkg; the last one unloads the package. */
i32 lpmdelete(lpmctx* ctx, const char* name);
/** For a package's entry: gives the instance its private block. Null when it has one or memory is short. */
void* lpmmkpri(lpmctx* ctx, u64 size);
/** For a package's entry: publishes its functions, unless it has done so. Returns the array, or null. */
lpmpkgfns* lpmarrfuncs(lpmctx* ctx, void* private_block, i32 count, const lpmfn* functions);
/** Creates a package record without references in the package list, which the caller has locked. */
i32 lpmpapb(lpmctx* ctx, lpmstate* manager, lpmpkg** package, const char* name, u64 name_length, u8* errflag);
/** Drops a reference under the caller's lock of the package list; the last finishes and frees the package. */
i32 lpmpfpb(lpmctx* ctx, lpmstate* manager, lpmpkg* package, lpminst* instance, u32* remaining, u8* errflag);

/** The descriptors of the packages that are linked in, and the cell that leads to them. */
extern const lpmpkgdesc slpmgprodstabcore[2];
extern const lpmpkgdesc* const slpmgpr;
/** The address of slpmgpr. */
const lpmpkgdesc* const* slpmggpt(void);
/** The value of slpmgpr. */
const lpmpkgdesc* slpmgpt(void);

enum { SLPM_VERSION_NONE = 0, SLPM_VERSION_OTHER = 1, SLPM_VERSION_FOUND = 2 };

/** Starts the block with the linked-in descriptors (LPM_SERVICE_START) or ends it (LPM_SERVICE_STOP). */
i32 slpmini(lpmctx* ctx, slpmblock* block, lpmholder* holder, i32 mode);
/** The worker of lpmapd. With `add` 0 it empties the table instead. */
i32 slpmadp(lpmctx* ctx, slpmblock* table, const lpmpkgdesc* descriptors, u32 count, u32* bad_index, u64 unused,
            i8 check_duplicates, i8 add);
/** Registers an instance in the block. */
i32 slpmali(lpmctx* ctx, slpmnode* node, lpminst* instance, u8* errflag);
/** Undoes slpmali. */
i32 slpmfin(lpmctx* ctx, slpmnode* node, u8* errflag);
/** Sets up the operating-system side of a new package. */
i32 slpmapb(lpmctx* ctx, slpmpkg* package, u8* errflag);
/** Closes the package's library, if it has one. */
i32 slpmfpb(lpmctx* ctx, slpmpkg* package, u8* errflag);
/** Finds the entry of the package `name`, opening its library if need be. Records no error. */
i32 slpmloc(lpmctx* ctx, slpmpkg* package, const char* name, u64 name_length, lpmpkgentry* entry);
/** Opens a library beside the client libraries, whose directory becomes the virtual files' home if they lack one. */
void* slpmloclfv(const lpmpkgdesc* descriptor);
/** Finds the highest minor version of `file` ("libx.so.3") in a directory; writes its path for SLPM_VERSION_FOUND. */
i32 slpmlocfver(const char* directory, const char* file, char* path, u64 path_size);

/* Lists and context stacks */

/** Makes a list empty and creates its mutex. */
i32 lpmllil(lpmctx* ctx, lpmlist* list, u8* errflag);
/** Appends an element. */
i32 lpmllae(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag);
/** Unlinks an element; fails when it is not a member. */
i32 lpmllre(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag);
/** Stores the element after `element` (the first for null) in `next`; null at the end. */
i32 lpmllne(lpmctx* ctx, lpmlist* list, lpmlink* element, lpmlink** next, u8* errflag);
/** LPM_MEMBER, LPM_NOT_MEMBER or -1. */
i32 lpmllmem(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag);

/** Makes a stack empty and creates its mutex. */
i32 lpmcsin(lpmctx* ctx, lpmcsstack* stack, u8* errflag);
/** Ends a stack, which must be empty. */
i32 lpmcste(lpmctx* ctx, lpmcsstack* stack, u8* errflag);
/** Pushes an element as the calling thread's. */
i32 lpmcspu(lpmctx* ctx, lpmcsstack* stack, lpmcselem* element, u8* errflag);
/** Finds the calling thread's element and, when `remove` is 1, unlinks it; fails when there is none. */
i32 lpmcspo(lpmctx* ctx, lpmcsstack* stack, lpmcselem** element, u8 remove, u8* errflag);
/** LPM_MEMBER with the calling thread's element, LPM_NOT_MEMBER or -1. */
i32 lpmcsmem(lpmctx* ctx, lpmcsstack* stack, lpmcselem** element, u8* errflag);

/* Errors */

/** Records an error with typed arguments (lwsfd.h); the operation's first error is marked. */
void lpmprec(lpmctx* ctx, struct lwemfac* facility, u8* errflag, i32 error, i32 subcode, ...);
/** For a context that is not started: deletes the calling thread's frames down to the newest mark. */
void lpmpce(lpmctx* ctx);
/** For a started context: makes the frames above `depth_before` part of the operation's chain, with a single mark. */
void lpmpchex(lpmctx* ctx, u32 depth_before, u8* errflag);

VORNIK_API_END
