/** The operating-system side of NLS: its lock, its data files, and the list of built-in objects. */
#pragma once

#include "lfv.h"
#include "lx.h"
#include "slts.h"

VORNIK_API_BEGIN

/* ---- The NLS lock, which its owner may take again. Run mode 2 does without it. ---- */

extern sltsmx slx_global_lock;
extern sltstid slx_current_tid;  /**< its owner */
extern u32 slx_lock_count;       /**< how often the owner has taken it */
extern sltsctx* slx_sltscontext; /**< null while there is no lock */
extern u32 lxzinit_flagp;        /**< 1 once lxzinit has run */

/** Creates the lock. When that fails NLS runs without one, and the result is that of releasing the thread context. */
i32 slxmxinit(void);

/* ---- Data files ---- */

/** An open data file. */
typedef struct slxcfhnd {
  u16 writes_temporary; /**< it replaces `path` when it is closed */
  char* path;
  char* temporary_path;
  union {
    i32 descriptor;
    lfvfile* served;
  };
  u8 byte;      /**< the last one that slxcfgclfv read */
  u8 is_served; /**< it was opened through the virtual-file layer */
} slxcfhnd;

/** Reads a variable as a directory, with a final '/' and a terminator. Returns its length; below 1 when it fails. */
i32 slxldgnv(const char* variable, char* buffer, u32 size);

/** Writes the path of a file; the directory may be null. Does nothing without a name or an extension. */
void slxcfna(char* buffer, const char* directory, const char* name, const char* extension);

/** Opens a file for reading (mode "r") or writing; an existing one is replaced only at close. Null on failure. */
slxcfhnd* slxcfot(const char* directory, const char* name, const char* extension, const char* mode);

/** Opens the era file of the calendar with that short name, in the installation's "nls" directory. */
slxcfhnd* slxefop(const char* short_name, const char* mode, const char* extension);

/** Closes and frees a file, if there is one. Returns 0, or the failure of closing or of replacing the old file. */
i32 slxcfct(slxcfhnd* file);

/** Reads size * count bytes of a served file. Returns the bytes read, or -1 when none remained. */
i32 slxcfrtlfv(void* buffer, u64 size, u64 count, slxcfhnd* file);

/** Moves in a served file by LFV_SEEK_SET or LFV_SEEK_CUR. Returns the new position, or -1. */
i32 slxcfstlfv(slxcfhnd* file, u32 offset, i32 whence);

/** The next byte of a served file, or -1. */
i32 slxcfgclfv(slxcfhnd* file);

/* ---- The built-in object list: an object table in which the defaults serve for every language, territory and set --
 */

enum { SLX_LIST_SLOTS = 509 };

/** The list, whose slot 0 is its own boot directory. Null in run mode 2 when there is no memory for the thread's. */
lxobjtab* slxdfgetobl(void);

/** Gives the list the sections of a boot directory, the first time that one differs from it and fits. */
void slxdfsync(const lxboot* boot);

extern const lxbootent slxdfblan, slxdfbter, slxdfbcs, slxdfbpad; /**< the entries of the defaults, and an empty one */
extern const struct slxdflbot_image slxdflbot_ref;                /**< what the list's boot directory starts as */
extern const void* const slxdfoblt_ref[SLX_LIST_SLOTS];           /**< what the list starts as */

/* The process's list. In run mode 2 each thread has its own instead. */
extern lxobjtab slxdfobltp[SLX_LIST_SLOTS];
extern struct slxdflbot_image slxdflbotp;
extern u32 slxdfinitp;    /**< it is set up */
extern u16 slxdf_syncedp; /**< it has taken the sections of a boot directory */

VORNIK_API_END
