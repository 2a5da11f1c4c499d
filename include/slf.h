/* Opening configuration files safely, and the error record of the file layers. */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

/** Written only on failure; its texts are terminated. */
typedef struct slosrec {
  i32 code; /**< one of SLOS_* */
  char text[33];
  char tag[13]; /**< which check or call failed */
  char further_text[161];
  i32 os_error;
} slosrec;
static_assert(sizeof(slosrec) == 216 && offsetof(slosrec, os_error) == 212, "layout");

enum {
  SLOS_INTERNAL = -1,
  SLOS_PERMISSION_DENIED = -3,
  SLOS_BAD_STREAM = -4,
  SLOS_NOT_FOUND = -5,
  SLOS_NO_SPACE = -6,
  SLOS_SYSTEM_FAILURE = -8,
  SLOS_RULE_VIOLATED = -9,
  SLOS_NAME_TOO_LONG = -11
};

/** Fill the record; texts are cut to their fields. slosFillInt reports SLOS_INTERNAL and leaves the text alone. */
void slosFillErr(slosrec* err, i32 code, i32 os_error, const char* text, const char* tag);
void slosFillInt(slosrec* err, const char* tag);
void slosOtherInfo(slosrec* err, const char* text);

/** Copies the system's text for an error number; 1 when it has one, else 0. */
i32 slosDep2Mesg(i32 os_error, char* buffer, u64 size);

/** Writes an error number in decimal, cut to fit and terminated. */
void slosDep2String(i32 os_error, char* buffer, u64 size);

enum { SLF_KIND_STREAM = 0, SLF_KIND_VIRTUAL = 1 };

typedef struct slffile {
  void* file; /**< a FILE or an lfvfile */
  u8 kind;
} slffile;

enum { SLF_ACCESS_READ = 0, SLF_ACCESS_WRITE = 1, SLF_ACCESS_CREATE = 2 };
enum { SLF_OPTION_UPDATE = 0x1, SLF_OPTION_APPEND = 0x8, SLF_OPTION_CHECK_DIRECTORY = 0x10 };
enum { SLF_STREAM_FILE = 1, SLF_STREAM_STDIN = 2, SLF_STREAM_STDOUT = 3, SLF_STREAM_STDERR = 4 };
enum { SLF_VFS_ALLOWED = 0x1, SLF_VFS_LAYER_FLAG = 0x2 };

/** Builds "directory/name.extension"; directory and extension may be null. -1 when it does not fit. */
i32 Slfgfn(const char* name, const char* directory, const char* extension, u64 unused, char* buffer, u64 size,
           slosrec* err);

/** Opens a file, a virtual file or a standard stream; null on failure. */
slffile* SlfFopen(const char* name, const char* directory, u32 access, u32 options, i32 stream, slosrec* err, u32 vfs);

/**
 * Like SlfFopen, but refuses parent references, links and a file that is swapped while it is opened, leaving the file
 * as it was. Standard streams and calls with a `vfs` bit are not checked.
 */
slffile* SlfFopen2(const char* name, const char* directory, u32 access, u32 options, i32 stream, slosrec* err, u32 vfs);

enum { SLF_END_OF_FILE = -2 };

/** Reads one line of a stream as fgets does: 0, SLF_END_OF_FILE or -1. */
i32 SlfFgts(slffile* file, char* buffer, i32 size, slosrec* err);

/** Closes the file (a standard stream stays open) and frees the handle. After -1 a second call frees the handle. */
i32 SlfFclose(slffile* file, slosrec* err);

VORNIK_API_END
