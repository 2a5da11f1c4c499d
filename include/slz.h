/* The process and its installation: exit, environment variables, directories, and the status record they share. */
#pragma once

#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Ending the process ---- */

enum { SLZ_ENDING_EXIT = 0, SLZ_ENDING_ABORT = 1 };

/** Has the last word before the library ends the process; `how` is one of SLZ_ENDING_*. It runs under no lock. */
typedef void (*slzexithdl)(i32 how);

extern sltsim slzexithdlmx;

/** Installs a handler (null: none), storing the one before it in `previous` unless that is null. Returns 1. */
i32 slzsetexithdl(slzexithdl handler, slzexithdl* previous);
slzexithdl slzgetexithdl(void);

/** Call the handler, then exit or abort. */
VORNIK_NORETURN void slzexit(i32 status);
VORNIK_NORETURN void slzabort(void);

/* ---- The status record ---- */

typedef struct slerr {
  u32 code;     /**< 0 for success */
  i32 os_error; /**< errno of the failed call, or 0 */
  i64 info[3];  /**< for the directory codes: the length or limit concerned, then which check failed */
  u64 reserved;
} slerr;
static_assert(sizeof(slerr) == 40, "layout");

enum {
  SLERR_DIRECTORY_BAD_ARGUMENT = 7202,
  SLERR_DIRECTORY_TOO_LONG = 7204, /**< also: no base-directory table */
  SLERR_DIRECTORY_UNKNOWN = 8275,
  SLERR_VARIABLE_BAD_ARGUMENT = 21100,
  SLERR_VARIABLE_TOO_LONG = 21101,
  SLERR_VARIABLE_NO_MEMORY = 21102,
  SLERR_VARIABLE_NOT_SET = 21104
};

/** What the lookups below return in place of a length. */
enum { SLZ_NOT_FOUND = -1, SLZ_ERROR = -2 };

/** The system's text for an error number, cut to fit and terminated; null when it has none. */
char* slzerrstr(i32 os_error, char* buffer, u64 size);

/** Renders the record as terminated lines of text, cut to fit, and returns their length. */
u64 slcgems(const slerr* err, char* buffer, u64 size);

/* ---- Environment variables ---- */

/** The variable that names the installation's home directory. */
#define SLZ_HOME_VARIABLE "VORNIK_HOME"

/** Take each value as the name of another variable; the last value found is the answer. */
enum { SLZ_FOLLOW_NAMES = 1 };

/** The only variables that the home's "env.vor" may supply. */
extern const char* const slzgetevarf_wlist[1];
extern sltsim slzgetevarf_mx;

/** Copies a variable's value, without a terminator, and returns its length. An empty value counts as not set. */
i32 slzgetevar(slerr* err, const char* name, u64 name_length, char* buffer, u64 size, u32 flags);

/**
 * The installation's home, as slzgetevar gives VORNIK_HOME; while that is not set, the folder above the "lib" folder
 * that holds this library, if it lies in one. So an installation that was moved serves without the variable.
 */
i32 slzgethome(slerr* err, char* buffer, u64 size);

/** Sets a variable; 1 for success, else 0. */
i32 slzsetevar(slerr* err, const char* name, u64 name_length, const char* value, u64 value_length);

/** Like slzgetevar, but reads the "env.vor" of the given home afresh. `code` receives the reason of a failure. */
i32 slzgetevarf_ohome(const char* home, u64 home_length, u32* code, const char* key, u64 key_length, char* buffer,
                      u64 size);

/* ---- Directories of an installation. A null home means VORNIK_HOME; answers are terminated, their length returned.
 * ---- */

/** The base directory from the table "vorbasetab"; for VORNIK_HOME, failing that, from VORNIK_BASE. */
i32 slzgetohvorbase(slerr* err, const char* home, u64 home_length, char* buffer, u64 size);

/** The per-home directory and the configuration directory. Both are the home itself. */
i32 slzgetohvorbasehome(slerr* err, const char* home, u64 home_length, char* buffer, u64 size);
i32 slzgetohvorbaseconfig(slerr* err, const char* home, u64 home_length, char* buffer, u64 size);

/** The table's base directory and home name (`name` may be null). The per-home flag is always 0. */
i32 slzgetobase_int(slerr* err, const char* home, u64 home_length, char* base, u64 base_size, char* name, u64 name_size,
                    u32* flag);

VORNIK_API_END
