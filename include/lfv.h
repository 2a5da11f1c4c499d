// The virtual-file layer: serves the data files of an installation out of memory.
//
// A component is the first directory under the installation home ("nls" in <home>/nls/data/lx1boot.nlb). Each is
// registered once, as served by plain files, by a package library or by a callback. Lookups take no lock.
#pragma once

#include "lpm.h"
#include "slf.h"
#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** How the files of a component are served. Other values may be registered and serve nothing. */
enum {
  LFV_MODE_PLAIN = 0,
  LFV_MODE_PACKAGE = 2,
  LFV_MODE_UNDECIDED = 3, /**< a later registration may replace this one */
  LFV_MODE_CALLBACK = 4,
};

/** Flags of registrations and lookups. */
enum {
  LFV_PREFER_DEFAULT = 0x1,   /**< a default package record, when there is one, stands for every component */
  LFV_DEFAULT_PACKAGE = 0x2,  /**< this registration also becomes the default package record */
  LFV_DEFAULT_CALLBACK = 0x8, /**< this registration also becomes the default callback record */
};

/** Flags of lfvgbl. */
enum {
  LFV_STATE_DEFAULT_PACKAGE = 0x1,
  LFV_STATE_HOME_SET = 0x2,
  LFV_STATE_OFF = 0x4,
  LFV_STATE_DEFAULT_CALLBACK = 0x8,
};

enum {
  LFV_END_OF_FILE = -2,
  LFV_NOT_FOUND = -5,
  LFV_DUPLICATE = -9,
  LFV_ERROR_NO_THREADS = 24311,
  LFV_ERROR_NO_MEMORY = 24319,
  LFV_ERROR_SETUP = 24440, /**< a name too long or taken, no core, no package descriptor, or an unusable home */
};

enum { LFV_SEEK_SET = 0, LFV_SEEK_CUR = 1 };
enum { LFV_NAME_SIZE = 512, LFV_STEM_SIZE = 511 };

/** Finds a file by its lower-cased path below the home: its data, which stays the finder's, and its size; or null. */
typedef const void* (*lfvfindfn)(const char* relative_path, u32* size);

/** A registered component, or a package that was tried. */
typedef struct lfvrec {
  char name[LFV_NAME_SIZE]; /**< lower-cased, though looked up exactly */
  struct lfvrec* next;
  u32 mode;
  lpmpkgfns* functions; /**< LFV_MODE_PACKAGE: the first one is an lfvfindfn */
  lfvfindfn callback;   /**< LFV_MODE_CALLBACK */
  char stem[LFV_STEM_SIZE];
} lfvrec;

/** The state of the layer: one per process, or one per thread in run mode 2. */
typedef struct lfvgbl {
  u32 flags;
  sltsim mutex; /**< serialises registrations */
  lpmctx* core; /**< the core context of the latest package load */
  char home[LFV_NAME_SIZE];
  u32 home_length;
  sltsctx* threads;
  lfvrec* components;
  lfvrec* packages;
  lfvrec default_record; /**< a single slot: the first registration that asks for it keeps it */
  sltstid owner;         /**< the thread that is registering */
} lfvgbl;

/** An open virtual file. */
typedef struct lfvfile {
  u32 size;
  u32 position;
  const void* data;
} lfvfile;

extern lfvgbl lfvgblp;
/** The stems tried when a component's own package is missing. */
extern const char* const other_ic_pkgs_lfv[1];

/* Registration */

/** Registers the default components in the mode of the low byte; mode 0 switches the layer off for good. */
i32 lfvinit(u32 mode);
/**
 * Registers a component, unless it is registered already: 0 or an LFV_ERROR. LFV_MODE_PACKAGE starts the core and
 * binds the component as lfvSetShlMode does. `stem` may be null and must be shorter than 32 bytes.
 */
i32 lfvini1(u8 mode, const char* component, const char* stem, lfvfindfn callback, const char* const* others,
            u32 other_count, u32 flags);
/** lfvini1 with other_ic_pkgs_lfv as the further stems. */
i32 lfvini(u8 mode, const char* component, const char* stem, lfvfindfn callback, u32 flags);
/** The same as lfvini. */
i32 lfvini2(u8 mode, const char* component, const char* stem, lfvfindfn callback, const void* unused, u32 flags);
/** Binds a record to the first that exists of: the stem's package, the callback, a further package, plain files. */
i32 lfvSetShlMode(lfvrec* record, const char* stem, lfvfindfn callback, const char* const* others, u32 other_count);
/** The package record of a stem. The library is tried once; when it is missing the record has LFV_MODE_PLAIN. */
i32 lfvLoadPkg(const char* stem, lfvrec** package);
/** Takes VORNIK_HOME as the home or, when that is unset, takes and exports `directory`. 0 or LFV_ERROR_SETUP. */
i32 lfvSetOHome(const char* directory);
/** The layer's thread-layer context, made on first use; null when it cannot be. */
sltsctx* lfvGetSlctx(void);

/* Queries */

/** The mode that serves a component name or a path: LFV_MODE_UNDECIDED when unknown, 0 when the layer is off. */
u32 lfvtyp(const char* name_or_path, u32 is_name, u32 flags);
/** LFV_MODE_PACKAGE when a package serves "vorcore", else 0. */
u32 lfvtype(void);
/** 1 when a package or a callback serves the component name or path, else 0. */
i32 lfvIsVfsMode(const char* name_or_path, u32 is_name, u32 flags);
/** Copies the stem registered for a component, cut to the buffer; empty when there is none. Returns 0. */
i32 lfvpkgname(const char* component, char* buffer, u64 size);
/** Copies the first (1) or second (2) time-zone file name of the default record, cut to the buffer. 0 or -1. */
i32 lfvTZFileName(char* buffer, u32 size, u16 which);
/**
 * Copies the part of `path` below the home, lower-cased, and cuts it after its first directory. Returns the cut, where
 * the caller may put the '/' back; null when the path is outside the home, has no directory there or does not fit.
 */
char* lfvGetComp(const char* path, char* buffer, u64 size);
/** 1 when the home is set. */
i32 lfvIsOHSet(void);
/** 1 when the layer is switched off. */
i32 lfvIsDefault(void);

/* Files */

/** Opens a served file. Null with `error` filled when it is missing; null alone when the layer does not serve it. */
lfvfile* lfvopen(const char* path, slosrec* error, u32 flags);
/** Moves the position; -1 when it would reach or pass the end. Any other `whence` changes nothing and returns 0. */
i32 lfvseek(lfvfile* file, slosrec* error, u32 offset, i32 whence);
/** Reads up to `count` bytes and returns how many; LFV_END_OF_FILE in place of 0. */
i32 lfvread(lfvfile* file, void* buffer, u32 count, slosrec* error);
/** The position. */
u32 lfvpos(const lfvfile* file);
/** Frees the handle. Returns 0. */
i32 lfvclose(lfvfile* file, slosrec* error);

/* Record lists */

/** Appends to a non-empty list; LFV_DUPLICATE when the name is there in any letter case. */
i32 lfvtlinsert(lfvrec* head, lfvrec* record);
/** Finds the first record of exactly this name; 0 or LFV_NOT_FOUND. */
i32 lfvtlsearch(lfvrec* head, const char* name, lfvrec** found);
/** Unlinks the first record of exactly this name; 0 or LFV_NOT_FOUND. */
i32 lfvtlremove(lfvrec** head, const char* name, lfvrec** removed);

/* Operating-system side */

/** Writes "lib<stem>.so" and returns `name`. */
char* slfvDirShlibName(char* name, const char* stem);
/** The layer's memory: the ssMem wrappers of the same names. */
void* slfvMalloc(u64 size);
void* slfvCalloc(u64 count, u64 size);
void* slfvRealloc(void* block, u64 size);
void slfvFree(void* block);

VORNIK_API_END
