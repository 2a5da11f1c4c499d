// Formatter instances: a language environment for typed argument lists, and their glue to the error manager.
#pragma once

#include "lpm.h"
#include "lwsfd.h"
#include "lx.h"
#include "lxcs.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** Mode bits of lsfiniu. */
enum { LSF_MODE_UTF16 = 0x1, LSF_MODE_RECORD = 0x2, LSF_MODE_NO_LOCK = 0x4 };

/** Flags of a format directive. */
enum { LSF_FLAG_LEFT = 0x1, LSF_FLAG_SIGN = 0x2, LSF_FLAG_SPACE = 0x4, LSF_FLAG_ZERO = 0x8, LSF_FLAG_ALTERNATE = 0x10 };

/** Error numbers of the facility "LSF". */
enum {
  LSF_ERROR_NO_MEMORY = 1,
  LSF_ERROR_POSITION_ZERO = 2,
  LSF_ERROR_NOTHING_TO_INSERT = 3,
  LSF_ERROR_TOO_MANY = 8,
  LSF_ERROR_RESERVED = 12,
  LSF_ERROR_NO_NLS = 13,
  LSF_ERROR_NEGATIVE_LENGTH = 15,
  LSF_ERROR_NULL_LIST = 16,
  LSF_ERROR_BAD_POSITION = 19,
  LSF_ERROR_THREADS = 21,
  LSF_ERROR_UNKNOWN_TYPE = 22,
  LSF_ERROR_INTERNAL = 500,
};

/** The private block of the package "lsf". */
typedef struct lsfpackage {
  lpmctx* context;
  lpmpkgfns* functions;
} lsfpackage;

typedef struct lsfstate {
  lpmmeta** meta; /**< the owner's first word */
  u64 reserved1;
  struct lwemfac* facility;
  lxobjtab* table; /**< when the instance brought NLS up itself */
  u64 reserved2;
  lxhnd language;
  sltsctx* threads;
  sltsmx mutex;
  u32 locking;
  sltstid owner;
  u32 recording;
  u32 utf16;
  lxhnd* unicode_language;
  u64 ratio; /**< the most bytes of `charset` that one byte of UTF-16 becomes */
  u64 unit_size;
  const lxcsobj* charset;
  lxglo own_area;
  lxglo* area;
  u32 lock_depth;
} lsfstate;

/** A formatter instance. */
typedef struct lsfhnd {
  void* owner;
  lsfstate* state;
  u64 reserved;
} lsfhnd;

/** The entry of the package "lsf", which publishes no functions. */
i32 lsfmai(lpmctx* package, void* private_block, i32 mode, u64 reserved1, u64 reserved2);

/**
 * Makes an instance; null on failure. The first word of `owner` points to a word that holds the meta context, as in
 * the result of lpmloadpkg for "lsf". A null language is the environment's; without an area, NLS is brought up.
 */
lsfhnd* lsfiniu(void* owner, const lxhnd* language, lxglo* area, i32 mode);
/** lsfiniu without an area, with the mode given as two switches. */
lsfhnd* lsfxtsi(void* owner, const lxhnd* language, i32 thread_safe, i32 record);
/** lsfiniu without an area, for a locking instance that records nothing. */
lsfhnd* lsfini(void* owner, const lxhnd* language);
/** Ends an instance; null is ignored. */
void lsfcln(lsfhnd* formatter);
/** lsfcln, which leaves the instance's reference to NLS standing unless `end_nls`. */
void lsfcln2(lsfhnd* formatter, i32 end_nls);
/** Changes the language, under the instance's lock; null is the environment's. */
void lsfsli(lsfhnd* formatter, const lxhnd* language);
/** Locks a locking instance. Its owner may do so again. */
void lsfcal(lsfhnd* formatter);
/** Undoes one lsfcal. */
void lsfcrl(lsfhnd* formatter);

/** Converts a terminated text to the instance's set (UTF8 in UTF-16 mode), in the meta context's memory. 0 or -1. */
i32 lsfu16to8(lsfhnd* formatter, const u16* text, u8** converted, u64* length);
/** The reverse, into *buffer; when that is null, into a block that `allocation` receives for freeing. 0 or -1. */
i32 lsfu8to16(lsfhnd* formatter, const char* text, void** allocation, u16** buffer, u64* units);

/** Records and marks an error with typed arguments, when the instance records. */
void lsforec(lsfhnd* formatter, u32 error, u32 subcode, const void* recorded, ...);
/** Records an LWSFD_STATUS as an error. `value` points to the 32-bit position, for the statuses that concern one. */
void lsfohwf(lsfhnd* formatter, u32 status, const void* value);
/** lwemgnp when the instance records and n is not 0; otherwise 0 and a null value. */
u32 lsfognp(lsfhnd* formatter, i32 n, u32 k, void** value);
/** When the instance does not record and the error stack is deeper than `depth`: lwemdtm. */
void lsfocdtm(lsfhnd* formatter, u32 depth);
/** The name of a type code, or "unknown type". */
const char* lsfotptext(u32 type);
/** The character of an LSF_FLAG, or null. */
const char* lsfofgtext(i32 flag);

VORNIK_API_END
