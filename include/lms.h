/**
 * The services behind a reader of message files: their paths, reading them at an offset, and the locks and the end of
 * a message handle. An operation that takes a status record clears it, and fills it when it fails.
 */
#pragma once

#include "lfv.h"
#include "slts.h"
#include "slz.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** The codes of slerr. */
enum {
  SLMS_OPEN_FAILED = 7236,
  SLMS_CLOSE_NOT_OPEN = 7237,
  SLMS_CLOSE_FAILED = 7238,
  SLMS_READ_NOT_OPEN = 7239,
  SLMS_SEEK_FAILED = 7240,
  SLMS_SHORT_READ = 7241,
  SLMS_NO_PATH =
      7242, /**< it does not fit, or there is no home (slzgethome); the first information word repeats the code */
  SLMS_TEXT_TOO_LONG = 7400
};

/* ---- Files ---- */

enum { SLMS_OPEN_TAG = 0x716D6176 };

/** A message file, owned by the caller. A closed one is all zeros. */
typedef struct slmsfile {
  u32 tag;       /**< SLMS_OPEN_TAG */
  u32 is_served; /**< it was opened through the virtual-file layer */
  union {
    i32 descriptor;
    lfvfile* served;
  };
} slmsfile;

/** Writes the path <home>/<product>/mesg/<facility><language>.msb, in lower case from the home on. */
void slmsbfn(slerr* status, char* out, u64 size, const char* product, const char* facility, const char* language);

/** Writes the path <directory>/<facility><language>.msb with the name in lower case; the directory may be empty. */
void slmsbdf(slerr* status, char* out, u64 size, const char* directory, const char* facility, const char* language);

/** Opens a file for reading, through the virtual-file layer when that serves the path. */
void slmsop(slerr* status, slmsfile* file, const char* path);

/** Closes a file. After a failure the record is as it was. */
void slmscl(slerr* status, slmsfile* file);

/** Reads exactly `length` bytes at an offset. On success `*address`, unless that is null, receives `buffer`. */
void slmsrd(slerr* status, slmsfile* file, i32 offset, void* buffer, void** address, u64 length);

/* ---- Texts ---- */

/** Copies a text with its terminator, or nothing when they do not fit. */
void slmstr(slerr* status, const char* source, char* destination, u64 size);

/** Renders the record, which stays as it is, into the buffer and prints that on the standard error stream. */
void slmspe(const slerr* status, char* buffer, u64 size);

/* ---- Handles ---- */

/** The start of a cached buffer. */
typedef struct lmsbuffer {
  void* reserved;
  struct lmsbuffer* next;
} lmsbuffer;

enum { LMS_FILES = 2, LMS_LISTS = 2 /**< of buffers, for each file */ };

/** The buffers that ended handles have left to the others. It has no lock of its own. */
typedef struct lmspool {
  lmsbuffer* lists[LMS_FILES][LMS_LISTS];
} lmspool;

/** A lock that its owner may take again. */
typedef struct lmslock {
  sltsmx mutex;
  sltstid owner;
  u32 depth;
} lmslock;

/** The states of a handle's file in which it has buffers. */
enum {
  LMS_STATE_OPEN = 2,  /**< in either file: the handle has to close both */
  LMS_STATE_CACHED = 3 /**< in the first file: the handle has to close the second only */
};

/** A message handle, owned by the caller. */
typedef struct lmshnd {
  u8 states[LMS_FILES];
  slmsfile files[LMS_FILES];
  lmsbuffer* first_lists[LMS_LISTS];
  lmspool* pool;
  lmsbuffer* second_lists[LMS_LISTS];
  sltsctx* threads; /**< null unless the handle is thread-safe */
  lmslock locks[2];
  SltsPrLock* read_write_lock;
  u8 reserved[384]; /**< the reader's */
} lmshnd;

static_assert(sizeof(slmsfile) == 16 && sizeof(lmshnd) == 560, "fixed layouts");

/** Makes the handle's locks. Returns 1, or 0 with nothing made and the handle not thread-safe. */
i32 lmsamtsini(lmshnd* handle);

/** Take and release one of a handle's locks. They do nothing when `threads` is null. */
void lmsamtsmxlk(sltsctx* threads, lmslock* lock);
void lmsamtsmxunlk(sltsctx* threads, lmslock* lock);

/** Destroys the locks of a handle that has them. */
void lmsamtster(lmshnd* handle);

/** Takes a message handle down: returns its buffers to their pool, closes its files and zeroes it. */
void lmsatrm(lmshnd* handle);

VORNIK_API_END
