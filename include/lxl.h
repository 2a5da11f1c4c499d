/** The loader of NLS data files: the default callbacks, the published table, and fixing and checking objects. */
#pragma once

#include "lx.h"
#include "slx.h"

VORNIK_API_BEGIN

/* The process's published table, guarded by the NLS lock. In run mode 2 each thread has its own instead. */
extern lxobjtab* slxlobjp;
extern lxldcbk_table* slxlcbkp; /**< the callbacks it was made with */
extern u64 slxlobcp;            /**< its references; 0 = nothing is published */

/* ---- Callbacks ---- */

extern lxldcbk_table lxldcbk;   /**< the defaults, which read the data directory */
extern lxldcbk_table lxldcbk7q; /**< reads the older release's data directory, once lxldini has completed it */

/** Modes of the load_boot callback. Any other value is LX_BOOT_DATA. */
enum { LX_BOOT_PROFILE = 0, LX_BOOT_DATA = 1 };

/** A block from ssMemMalloc; null for size 0. */
void* lxldalc(void* context, u64 size);

/** Frees a block, if there is one. Returns 1. */
u32 lxldfre(void* context, void* block);

/** Reads and checks the object of that file name and stores it in its slot; null when it is missing or damaged. */
void* lxldlod(void* callbacks, const char* name, lxobjtab* table, u16 index);
void* lxldlod7q(void* callbacks, const char* name, lxobjtab* table, u16 index);

/** Empties a slot and frees its object. Returns the free callback's result, or 1 when there was nothing to do. */
u32 lxldunl(void* callbacks, lxobjtab* slot);

/** Reads and checks a boot file into a block of the allocate callback; null when it is missing or damaged. */
void* lxldLoadBoot(void* callbacks, const char* name, u32 mode, u32 older_release);
void* lxldlbb(void* callbacks, const char* name, u32 mode);
void* lxldlbb7q(void* callbacks, const char* name, u32 mode);

/* ---- Files ---- */

/** Writes the name of boot file `number`, "lx1boot" for 1, into a buffer of at least 12 bytes. */
void lxfgnb(u16 number, char* buffer);

/** Opens a data file for reading; a name of fewer than three characters is a calendar's. Null when there is none. */
slxcfhnd* lxlfOpen(const lxldcbk_table* callbacks, const char* name, u32 profile, u32 older_release);
slxcfhnd* lxlfopn(const lxldcbk_table* callbacks, const char* name, u32 profile);

/** The size that the boot directory gives the object of that file name, or that an era file has; else 0. */
u32 lxlgsz(const lxldcbk_table* callbacks, const char* name, const lxobjtab* table);

/**
 * Reads the object of slot `index` into `size` bytes and closes the file. Returns 1 when the object is of the slot's
 * type and everything that its readers follow lies inside it, else 0. An era object is read as it is.
 */
u32 lxlfrd(const lxldcbk_table* callbacks, slxcfhnd* file, void* buffer, const lxobjtab* table, u32 index, u64 size);

/* ---- Tables ---- */

/** Loads an object through the area's callbacks; the caller holds the NLS lock. 1, or 0 with LX_STATUS_LOAD_FAILED. */
u32 lxdlobj(u16 index, u32 type, lxglo* area);

/** Frees a table with all its objects. Returns 0, or LX_STATUS_UNLOAD_FAILED when a callback reported failure. */
u32 lxdunld(lxldcbk_table* callbacks, lxobjtab* table);

/* ---- Data derived from loaded objects, kept with the table that lxlinit made ---- */

/** The head of a derived block; the block's own fields follow it. */
typedef struct lxdblk {
  struct lxdblk* next; /**< the table's */
  u32 kind;            /**< one of LXD_BLOCK_... */
  u32 key;             /**< the kind's own, such as a character set's field of a handle */
} lxdblk;

/** Kinds of blocks that libraries outside NLS keep with a language or character set object. */
enum {
  LXD_BLOCK_DATE_NAMES = 1,
  LXD_BLOCK_DEFAULT_DATE_FORMAT = 2, /**< at most 8 in a slot */
  LXD_BLOCK_DATE_FORMAT_BYTES = 0x80,
  LXD_BLOCK_DATE_MODEL = 0x81, /**< at most 64 in a slot */
  LXD_BLOCK_ASCII_AS_IS = 0x82,
  LXD_BLOCK_FIRST_WEEKDAY = 0x83 /**< with a territory object */
};

/** Makes a block with lxdnewblk and writes it whole; returns null when it cannot. */
typedef lxdblk* (*lxdblkbuild)(void* context);

/**
 * The block of `kind` and `key` derived from the object in slot `index` of the area's table: built by `build` on first
 * use, published once, read-only afterwards, and freed with the table. A block holds no pointer into its object. Null
 * when the table keeps no derived data (a host made it), when the slot already keeps as many blocks of the kind as the
 * kind may have (`build` is then not called), or when `build` gave none or a block of another kind or key: the caller
 * then does the work itself.
 */
const lxdblk* lxdgetblk(lxglo* area, u16 index, u32 kind, u32 key, lxdblkbuild build, void* context);

/** A zeroed block of `size` bytes, its head included, for a builder of lxdgetblk; null without memory. */
lxdblk* lxdnewblk(u32 kind, u32 key, u64 size);

/** Frees a block of lxdnewblk that was never published. */
void lxdfreeblk(lxdblk* block);

/** The number of published blocks of `kind` in slot `index`; 0 when the table keeps none. */
u32 lxdcntblk(lxglo* area, u16 index, u32 kind);

/* ---- Objects. Their header is in the machine's byte order already, and its size is that of their memory. ---- */

/** Puts an object into the machine's byte order and its texts into ASCII. Returns 1, or 0 when it is damaged. */
u32 lxladjobj(void* object);

/** 1 when the object's directory of sub-tables agrees with its size, else 0. */
u32 lxlchkobj(const void* object);

/** Reverses the values under 256 nodes of a character set's trie towards Unicode; shared values only once. */
void lxltravnd(void* nodes, void* charset);

/** Sorts the records from `first` to `last` by their first `key_length` bytes. */
void lxlfrdQsort(void* records, u64 record_size, u64 key_length, i32 first, i32 last);

/** Compares the texts that begin two bytes into two records, without regard to case. */
i32 lxdnip_name_cmp(const void* a, const void* b);

/** The byte-order bit that the data files of this machine have: 0, for little-endian. */
u32 lxpendian(void);

/**
 * Reverses the fields of `count` records. Each of the `fields` further arguments (its low byte counts them) is the
 * size of a field: 2, 4 and 8 are reversed and others skipped, and a 0 is followed by a number of bytes to skip.
 */
void lxpswap(void* records, u32 count, u32 fields, ...);

VORNIK_API_END
