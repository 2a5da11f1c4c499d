// The file registry: the core's open files, file names and paths, and the standard streams.
//
// Unless stated otherwise a function returns 0 or LFI_FAILURE and records why under "VORCORE"/"LFI". Objects and
// everything they own come from ssMemMalloc. Of a `mark` state, which starts at 0, only the low byte is used.
#pragma once

#include <stdio.h>

#include "lpm.h"
#include "lx.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

enum { LFI_FAILURE = -2, LFI_MEMBER = 1, LFI_NOT_MEMBER = 2 };

/** Error numbers of the facility "LFI". The last three carry the system's error number first. */
enum {
  LFI_ERROR_NO_MEMORY = 2,
  LFI_ERROR_INTERNAL = 3,
  LFI_ERROR_STEP_FAILED = 4,
  LFI_ERROR_NULL_ARGUMENT = 6,
  LFI_ERROR_MUTEX = 8,
  LFI_ERROR_CLOSING = 116,
  LFI_ERROR_NO_COPY = 1500,
  LFI_ERROR_CLOSE_STREAM = 1505,
  LFI_ERROR_REMOVE = 1511,
  LFI_ERROR_CLOSE_DESCRIPTOR = 1520,
};

struct lfihnd;

/** The start of every list element. */
typedef lpmlink lfilink;

/** A list between two sentinels, newest element first. Its operations take the mutex. */
typedef struct lfilist {
  lfilink start;
  lfilink end;
  sltsmx mutex;
} lfilist;

/** An open file of the operating system. */
typedef struct slfifile {
  FILE* stream;
  u32 descriptor;
  u8 is_stream;
  u64 reserved1;
  void* owned_block;
  u32 reserved2;
} slfifile;

/** A file name of the operating system. */
typedef struct slfiname {
  char* name;
} slfiname;

/** A link in a chain of directory names. */
typedef struct slfipath {
  char* name;
  struct slfipath* next;
} slfipath;

enum { LFI_BUFFER_OPEN = 0x2, LFI_BUFFER_CLOSED = 0x4 };

/** The buffer record of a file. It stays its maker's. */
typedef struct lfibuffer {
  slfiname* final_name;
  u16 state;
} lfibuffer;

/** What writes a buffer out. It stays its maker's. */
typedef struct lfiflusher {
  u64 reserved[3];
  i32 (*flush)(struct lfihnd* registry, struct lfiflusher* flusher, u32* mark, struct lfiflusher* again);
} lfiflusher;

/** Flags of lfifile and lfistream. */
enum { LFI_FILE_BUFFERED = 0x1, LFI_FILE_STANDARD = 0x2 };
/** Mode flag of lfifile: written under a temporary name, which closing changes to the final one. */
enum { LFI_MODE_TEMPORARY = 0x8 };

typedef struct lfifile {
  lfilink link;
  u16 flags;
  lfibuffer* buffer;
  lfiflusher* flusher;
  slfifile* os_file;
  u16 mode;
  slfiname* temporary_name;
  sltsmx mutex;
} lfifile;

enum { LFI_STDIN = 1, LFI_STDOUT = 2, LFI_STDERR = 3 };
enum { LFI_ACCESS_READ = 1, LFI_ACCESS_WRITE = 2, LFI_OPEN_INPUT = 4, LFI_OPEN_OUTPUT = 36 };

/** A standard stream. It begins like an lfifile. */
typedef struct lfistream {
  lfilink link;
  u16 flags;
  lfibuffer* buffer;
  lfiflusher* flusher;
  slfifile* os_file;
  u16 access;
  u16 format;
  u16 open_flags;
  u64 buffer_size;
  char name[16];
  u32 is_open;
  u32 reserved1[2];
  u64 reserved2;
  sltsmx mutex;
} lfistream;

typedef struct lfipath {
  lfilink link;
  slfipath* names;
  u32 is_private; /**< 1: it belongs to a file name and is not on the path list */
  sltsmx mutex;
} lfipath;

enum { LFI_NAME_OWNS_PATH = 0x1 };

typedef struct lfiname {
  lfilink link;
  void* owned_blocks[2];
  lfipath* path;
  slfiname* os_name;
  u16 flags;
  sltsmx mutex;
} lfiname;

typedef struct lfistate {
  lpmmeta* meta;
  struct lwemfac* facility;
  lfilist names;
  lfilist paths;
  lfilist files;
  lxobjtab* table; /**< when the registry brought NLS up itself */
  sltsmx mutex;
  sltsctx* threads;
  lxhnd own_language;
  lxhnd* language;
  lxglo own_area;
  lxglo* area;
} lfistate;

typedef struct lfistreams {
  lfistream* standard[3]; /**< stdin, stdout, stderr */
  lfistate* state;
} lfistreams;

/** The registry, as the core or one product sees it. */
typedef struct lfihnd {
  lpmctx* owner;
  lfistreams* streams;
} lfihnd;

/** The registry's slot of a meta or product context. */
typedef struct lfiblock {
  lfihnd* handle;
  u64 reserved;
} lfiblock;

/** The registry's init entry; stopping releases every listed object. 0 or -1. */
i32 lfirist(lpmmeta* meta, slslcell* stash, i32 mode);
/** Gives a product its handle. 0 or -1. */
i32 lficis(lpmmeta* meta, lfihnd** registry, lpmctx* product);
/** Undoes lficis. 0 or -1. */
i32 lficit(lpmmeta* meta, lfihnd* registry, lpmctx* product);
/** Records an error with typed arguments once the core is started; marks it when bit 0 of `mark` is clear. */
void lfirec(lfihnd* registry, u8* mark, u32 error, u32 subcode, ...);

/** Makes the three standard streams: all or none. */
i32 lfiboot(lfihnd* registry, lfistreams* streams, u32* mark);
/** Undoes lfiboot. */
i32 lficlean(lfihnd* registry, lfistreams* streams, u32* mark);
/** Makes the object of LFI_STDIN, LFI_STDOUT or LFI_STDERR; null on failure. */
lfistream* lfiostd(lfihnd* registry, i32 kind, u32* mark);
/** Flushes and frees a standard stream's object. The stream stays open. */
i32 lficstd(lfihnd* registry, lfistream* stream, u32* mark);

/** Unlists, flushes, closes and frees a file, which gets its final name if all went well. Ignores standard streams. */
i32 lficls(lfihnd* registry, lfifile* file);
/** Unlists and frees a file name, with its path when that is its own. */
i32 lfifno(lfihnd* registry, lfiname* name);
/** Unlists and frees a path. */
i32 lfifpo(lfihnd* registry, lfipath* path);

/** Makes a list empty and creates its mutex. */
i32 lfillil(lfihnd* registry, lfilist* list, u32* mark);
/** Adds an element at the front. */
i32 lfillae(lfihnd* registry, lfilist* list, lfilink* element, u32* mark);
/** Removes an element; fails when it is not a member. */
i32 lfillre(lfihnd* registry, lfilist* list, lfilink* element, u32* mark);
/** The element after `element` (the first for null); null at the end. */
lfilink* lfillnx(lfihnd* registry, lfilist* list, lfilink* element, u32* mark);
/** LFI_MEMBER, LFI_NOT_MEMBER or LFI_FAILURE. */
i32 lfillmem(lfihnd* registry, lfilist* list, lfilink* element, u32* mark);
/** Clears the links of an element that is in no list. */
void lfillik(lfihnd* registry, lfilink* element, u32* mark);

/* Operating-system side */

/** A new record of a standard stream, or null. */
slfifile* slfigf(lfihnd* registry, i32 kind, u32* mark);
/** Closes the record's stream or descriptor. */
i32 slficl(lfihnd* registry, slfifile* file, u32* mark);
/** Frees a file record and its owned block. Like the next two, it accepts null and returns 0. */
i32 slfiff(lfihnd* registry, slfifile* file, u32* mark);
/** Frees a name record. */
i32 slfifn(lfihnd* registry, slfiname* name, u32* mark);
/** Frees a chain of names. */
i32 slfifp(lfihnd* registry, slfipath* names, u32* mark);
/** Removes the named file. */
i32 slfirf(lfihnd* registry, const slfiname* name, u32* mark);
/** Renames a file. The target is removed first only when it is what stands in the way. */
i32 slfirn(lfihnd* registry, slfifile* file, const slfiname* from, const slfiname* to, u32* mark);
/** Copying is not provided: records LFI_ERROR_NO_COPY and fails. */
i32 slficf(lfihnd* registry, slfifile* file, const slfiname* from, const slfiname* to, u32* mark);

VORNIK_API_END
