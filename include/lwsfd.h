// Typed argument lists: the (type code, value) arguments of an error report, captured so that they outlive the call.
//
// A list's memory comes from the memory handle of `meta`, or from the ssMem wrappers when `meta` is null.
#pragma once

#include <stdarg.h>

#include "lpm.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

struct lsfhnd;

/** Type codes. Unless noted, the caller passes a pointer to the value after the code. */
enum {
  LSFEND = 0,    /**< nothing: ends the arguments */
  LSFIVALUE = 1, /**< an i64 itself */
  LSFFVALUE = 2, /**< a double itself */
  LSFUB1 = 3,
  LSFUB2 = 4,
  LSFUB4 = 5,
  LSFSB1 = 6,
  LSFSB2 = 7,
  LSFSB4 = 8,
  LSFEB1 = 9,
  LSFEB2 = 10,
  LSFEB4 = 11,
  LSFUWORD = 12,
  LSFSWORD = 13,
  LSFEWORD = 14,
  LSFSIZET = 15,
  LSFFLT = 16, /**< only in lists: a captured LSFFLTP */
  LSFFLTP = 17,
  LSFDBL = 19, /**< only in lists: a captured LSFDBLP */
  LSFDBLP = 20,
  LSFTXT = 22,
  LSFDVOID = 23,    /**< any pointer, kept as it is */
  LSFTXTP = 25,     /**< a terminated text; the length includes the terminator */
  LSFBUFLN = 27,    /**< bytes and a pointer to their u64 length; the copy is terminated */
  LSFBIGBUFLN = 28, /**< the same with an i64 length */
  LSFTXTLN = 30,    /**< as LSFBUFLN, but a zero byte ends the text early */
  LSFTXTDP = 31,    /**< a text and a pointer to a u64 count of display columns, which becomes the length */
  LSFBIGTXTLN = 32, /**< as LSFTXTLN with an i64 length; the copy is not terminated */
  LSFBIGDPTXT = 33, /**< the same */
  LSFFUNCP = 35,    /**< a function pointer, kept as it is */
  LSFSBIG_VOR = 36,
  LSFUBIG_VOR = 37,
  LSFFAILED = 38, /**< not a type: the answer of a failed operation */
  LSFSB8 = 39,
  LSFUB8 = 40,
  LSFVORNUM = 41, /**< a pointer to a NUMBER, which is not copied, and its u64 length itself */
};

/** What a failed operation leaves in its status word. A successful one leaves the word alone. */
enum {
  LWSFD_STATUS_NO_MEMORY = 0,
  LWSFD_STATUS_POSITION_ZERO = 1,
  LWSFD_STATUS_NOTHING_TO_INSERT = 2,
  LWSFD_STATUS_TOO_MANY = 3,
  LWSFD_STATUS_NO_END = 4,
  LWSFD_STATUS_BEYOND_LIST = 5,
  LWSFD_STATUS_RESERVED = 6,
  LWSFD_STATUS_NEGATIVE_LENGTH = 7,
  LWSFD_STATUS_NULL_LIST = 8,
  LWSFD_STATUS_BAD_POSITION = 9,
  LWSFD_STATUS_UNKNOWN_TYPE = 10,
};

enum { LWSFD_MAX_ARGUMENTS = 30, LWSFD_FAILURE = -17, LWSFD_POSITION_FIRST = 0, LWSFD_POSITION_LAST = -1 };

/** One captured argument. */
typedef struct lwsfddesc {
  u32 type;
  union {
    u64 value;
    void* pointer;
  };
  u64 length;
} lwsfddesc;
static_assert(sizeof(lwsfddesc) == 24, "lwsfddesc layout");

typedef struct lwsfdlist {
  u64 reserved[2];
  lwsfddesc* descriptors; /**< ended by LSFEND */
  sltsmx mutex;           /**< for readers */
} lwsfdlist;

/** What capturing needs to know of the list's owner. */
typedef struct lwsfdenv {
  sltsctx* threads;
  struct lxhnd* language;
  struct lxglo* area;
  u64 utf16; /**< LSFTXTP texts arrive in UTF-16, and `formatter` converts them */
  struct lsfhnd* formatter;
} lwsfdenv;

/** Captures the arguments up to LSFEND into a new list; null on failure. */
lwsfdlist* lwsfdlv(lpmmeta* meta, const lwsfdenv* env, u32* status, va_list arguments);
/** Inserts one argument at a position counted from 1, or at an LWSFD_POSITION. Returns the list, or null. */
lwsfdlist* lwsfdiv(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, i32 position, u32* status, va_list argument);
/** lwsfdiv with the argument in line. */
lwsfdlist* lwsfdi(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, i32 position, u32* status, ...);
/**
 * Captures up to `max` arguments. Answers LSFEND when it met and stored the end, else the last type; or LSFFAILED,
 * having released its copies.
 */
u32 lwsfdsev(lpmmeta* meta, const lwsfdenv* env, lwsfddesc* descriptors, u32* status, u32 max, u32* count,
             va_list arguments);
/** Releases a list with its copies. 0 or LWSFD_FAILURE. */
i32 lwsfdrm(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, u32* status);
/** Releases one descriptor's copy and clears its value and length. Answers its type, or LSFFAILED. */
u32 lwsfder(lpmmeta* meta, const void* unused, lwsfddesc* descriptor, u32* status);
/** The type of argument `index` (from 0) with the addresses of its two words (null for LSFFUNCP); or LSFFAILED. */
u32 lwsfdg(lwsfdlist* list, u32 index, void** value, void** length, u32* status);
/** The argument at `position` (from 1, within the array) as an integer; 0 for a type that has no integer view. */
u64 lwsfdval(const lwsfddesc* descriptors, u32 position, u32* status);
/** The number of arguments. */
u32 lwsfdcnt(const lwsfdlist* list);
/** Locks a list for reading. 0 or LWSFD_FAILURE. */
i32 lwsfdal(sltsctx* threads, lwsfdlist* list, u32* status);
/** Undoes lwsfdal. */
i32 lwsfdrl(sltsctx* threads, lwsfdlist* list, u32* status);

VORNIK_API_END
