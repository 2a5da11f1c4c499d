/** The NLS runtime's common ground: statuses, the global area, the language handle, start-up and data objects. */
#pragma once

#include <assert.h>
#include <stddef.h>

#include "vortypes.h"

VORNIK_API_BEGIN

/** What an operation leaves in lxglo.status. Some numbers mean different things to different families. */
typedef enum lxgstatus {
  LX_STATUS_OK = 0,
  LX_STATUS_NO_MEMORY = 5,
  LX_STATUS_NO_ROOM = 6,         /**< the destination is too small */
  LX_STATUS_NO_CHARSET = 7,      /**< a character set is missing, unknown or not convertible */
  LX_STATUS_COPIED = 8,          /**< the bytes were copied unconverted */
  LX_STATUS_NO_ITEM = 9,         /**< item queries: the item is not answered */
  LX_STATUS_NO_NUMBER = 9,       /**< digit strings: the text is not a number */
  LX_STATUS_BAD_ESCAPE = 10,     /**< conversion: an invalid ISO-2022-JP escape sequence */
  LX_STATUS_OUT_OF_RANGE = 10,   /**< digit strings: the value cannot be represented */
  LX_STATUS_NO_NUMBER_KIND = 11, /**< neither decimal, hexadecimal nor roman digits were asked for */
  LX_STATUS_BAD_ROMAN_MONTH = 12,
  LX_STATUS_TEXT_TOO_SHORT = 14, /**< fewer units remain than were to be skipped */
  LX_STATUS_NO_LANGUAGE = 18,
  LX_STATUS_NO_TERRITORY = 19,
  LX_STATUS_NO_ITEM_TEXTS = 20, /**< item queries: the handle's set was chosen by number (1000 or 2002) */
  LX_STATUS_MALFORMED_KEY = 20, /**< sort keys: malformed input */
  LX_STATUS_BUILT_IN_DATA = 22, /**< a success: there is no usable boot file, so the built-in objects serve */
  LX_STATUS_LOAD_FAILED = 23,
  LX_STATUS_UNLOAD_FAILED = 24,
  LX_STATUS_BAD_STORAGE_ORDER = 25,
  LX_STATUS_CHARSET_BY_NUMBER = 26, /**< lxhnmod: a set chosen by number (1000 or 2002) cannot be left that way */
  LX_STATUS_NO_MAPPING = 26,        /**< case conversion: its auxiliary object cannot be loaded */
  LX_STATUS_PAD_TOO_WIDE = 28,      /**< columns are left that the multibyte pad character cannot fill */
  LX_STATUS_BAD_COMPARISON = 29,
  LX_STATUS_NO_ROOM_TO_CLOSE = 30, /**< the closing sequence of a composite set did not fit */
  LX_STATUS_BAD_LENGTH_SEMANTICS = 31,
  LX_STATUS_BAD_NCHAR_CONV_EXCP = 32,
  LX_STATUS_BAD_NCHAR_IMP_CONV = 33,
  LX_STATUS_INCOMPLETE = 34, /**< the source ends inside a character */
  LX_STATUS_BAD_COLLATION = 35,
  LX_STATUS_UNKNOWN_CALENDAR = 80,
  LX_STATUS_NO_CALENDAR = 81,
  LX_STATUS_BAD_CALENDAR_DAY = 82,
  LX_STATUS_BAD_CALENDAR_MONTH = 83,
  LX_STATUS_BEFORE_EPOCH = 84,
  LX_STATUS_OUTSIDE_ERAS = 85,
  LX_STATUS_BAD_DIRECTION = 87,
  LX_STATUS_DATE_ERROR = 88,
  LX_STATUS_NO_ERA = 89,
  LX_STATUS_ODD_ADDRESS = 500 /**< a buffer of UTF-16 units is not aligned */
} lxgstatus;

/* ---- Data objects ---- */

/** Object types, which are also the sections of the boot directory and the digit in a data file's name. */
typedef enum lxobjtype {
  LX_OBJECT_LANGUAGE = 0,
  LX_OBJECT_TERRITORY = 1,
  LX_OBJECT_CHARSET = 2,
  LX_OBJECT_SORT = 3,
  LX_OBJECT_AUXILIARY = 4,
  LX_OBJECT_WORD_TABLES = 8, /**< tables of 32-bit words that the loader carries without interpreting them */
  LX_OBJECT_SECTIONS = 10,   /**< the number of boot sections */
  LX_OBJECT_ERAS = 11        /**< in a request only: the era file of a user calendar */
} lxobjtype;

/** Object ids that the runtime knows by number. Character-set ids are in lxcs.h. */
enum {
  LX_ID_MASK = 0x3FFF,
  LX_ID_BINARY_SORT = 16383,
  LX_ID_BASE_LETTERS = 16, /**< the auxiliary object BINARY_AI */
  LX_ID_CASE_FOLDING = 17  /**< the auxiliary object CASE_FOLDING */
};

/** The start of every data object. */
typedef struct lxobjhdr {
  u32 version;
  u32 second_version;
  u32 size;        /**< of the whole object */
  u32 data_length; /**< equals the last offset of the object's directory */
  u32 reserved;
  u16 kind; /**< an lxobjtype */
  u16 spare_word;
  u8 spare_byte;
  u8 magic;
  u8 flags; /**< the character code and byte order of its file */
  u8 remainder[65];
} lxobjhdr;

static_assert(sizeof(lxobjhdr) == 92 && offsetof(lxobjhdr, kind) == 20 && offsetof(lxobjhdr, flags) == 26, "lxobjhdr");

/** The data objects, which are read-only once loaded. */
typedef struct lxboot lxboot;
typedef struct lxbootent lxbootent;
typedef struct lxlangobj lxlangobj;
typedef struct lxterrobj lxterrobj;
typedef struct lxcsobj lxcsobj;
typedef struct lxlingobj lxlingobj;
typedef struct lxauxmap lxauxmap;

/**
 * A slot of the object table; the table is passed as a pointer to its first slot. Slot 0 holds the boot directory,
 * slot i the object of boot entry i once it is loaded, and the last seven the era objects of the user calendars.
 */
typedef void* lxobjtab;

/**
 * How a table's objects are allocated, loaded and freed. Every function receives its own context first, except that
 * load, unload and load_boot always receive the callback table. A non-zero result of free, unload or free_boot means
 * done.
 */
typedef struct lxldcbk_table {
  void* (*allocate)(void* context, u64 size);
  void* allocate_context;
  u32 (*free)(void* context, void* block);
  void* free_context;
  void* (*load)(void* callbacks, const char* name, lxobjtab* table, u16 index);
  void* load_context;
  u32 (*unload)(void* callbacks, lxobjtab* slot);
  void* unload_context;
  void* (*load_boot)(void* callbacks, const char* name, u32 mode);
  void* load_boot_context;
  u32 (*free_boot)(void* context, void* boot);
  void* free_boot_context;
} lxldcbk_table;

/* ---- The global area ---- */

/** Bits of lxglo.options, which only the caller sets. */
enum {
  LX_AREA_ROOM_GUARANTEED = 0x1, /**< UTF-8 conversions may skip their room checks when the worst case fits */
  LX_AREA_NAMES_IN_COLUMNS = 0x2 /**< items 115 to 118 answer columns for sets of three bytes and more */
};

enum {
  LX_LOSSY = 1000,   /**< lxglo.lossy after a replacement character was written */
  LX_PENDING_MAX = 6 /**< the most bytes of a split character that the area carries between calls */
};

/** The NLS global area: owned by the caller, passed last to nearly every function, used by one call chain at a time. */
typedef struct lxglo {
  lxobjtab** table_ref; /**< leads to the table: object i is (*table_ref)[i] */
  lxldcbk_table* callbacks;
  lxobjtab* table;
  u64 reserved1[2];
  u64 consumed;          /**< source bytes (units, for UTF-16 sources) taken by the last call */
  u64 written;           /**< bytes written by the last item query or string operation */
  u64 chars_consumed;    /**< source characters; conversions leave UTF-16 units here where they say so */
  u64 chars_written;     /**< characters produced */
  u32 status;            /**< an lxgstatus */
  u32 options;           /**< LX_AREA_... */
  u16 lossy;             /**< LX_LOSSY or 0 */
  u16 cached_ids[2];     /**< lxhci2h's cache: two character-set ids, */
  u16 cached_indexes[2]; /**< their object indexes, */
  u8 cache_toggle;       /**< and the entry to replace next */
  u8 absent_era_objects; /**< bit n: calendar n was found to have none, and is not searched for again */
  u8 reserved2[2];
  u8 source_state; /**< 1 = shifted out; the ISO-2022-JP state; a composite source's current component */
  u8 dest_state;   /**< 1 = shifted out; a composite destination's current component */
  u8 pending_source_count;
  u8 pending_output_count;
  u8 source_designated;              /**< the designated component of a shift-sensitive composite source */
  u8 dest_designated;                /**< and of such a destination */
  u8 pending_source[LX_PENDING_MAX]; /**< the head of a split character or escape sequence */
  u8 pending_output[LX_PENDING_MAX]; /**< the tail of a character that did not fit */
  u8 reserved3[16];
} lxglo;

static_assert(sizeof(lxglo) == 128 && offsetof(lxglo, consumed) == 40 && offsetof(lxglo, status) == 72, "lxglo");
static_assert(offsetof(lxglo, source_state) == 94 && offsetof(lxglo, pending_output) == 106, "lxglo");

/* ---- The language handle ---- */

/** Bits of lxhnd.flags. Only callers set the FIXED bits, to keep an item when the language or territory changes. */
enum {
  LX_HANDLE_RIGHT_TO_LEFT = 0x1,
  LX_HANDLE_LANGUAGE_MARK = 0x2, /**< a copy of the language object's flag 0x4 */
  LX_HANDLE_SINGLE_BYTE = 0x10,
  LX_HANDLE_FORMATS_CHANGED = 0x20, /**< the date code must recompile its default format */
  LX_HANDLE_AMERICAN = 0x40,
  LX_HANDLE_ALTERNATE_SET = 0x80, /**< the set, or the display set, is an alternate single-byte set */
  LX_HANDLE_SPECIAL_SORT = 0x100, /**< the sort has expansions, contractions or special casing */
  LX_HANDLE_SIMPLE = 0x200,       /**< a single-byte set without a special sort */
  LX_HANDLE_CHARSET_MARK = 0x400, /**< a copy of the set's flag 0x8; always set for single-byte sets */
  LX_HANDLE_FIXED_DATE_LANGUAGE = 0x800,
  LX_HANDLE_FIXED_SORT = 0x1000,
  LX_HANDLE_FIXED_CURRENCY = 0x2000,
  LX_HANDLE_FIXED_ISO_TERRITORY = 0x4000,
  LX_HANDLE_FIXED_NUMERIC = 0x8000,
  LX_HANDLE_FIXED_DATE_FORMAT = 0x10000,
  LX_HANDLE_AMERICAN_DATES = 0x20000, /**< the date language is AMERICAN */
  LX_HANDLE_SHIFT_SENSITIVE = 0x40000,
  LX_HANDLE_FIXED_MONETARY = 0x80000,
  LX_HANDLE_FIXED_LIST_SEPARATOR = 0x100000,
  LX_HANDLE_FIXED_DEBIT = 0x200000,
  LX_HANDLE_FIXED_CREDIT = 0x400000,
  LX_HANDLE_UNIFORM_WIDTH = 0x800000, /**< a fixed-width set; single-byte sets are such */
  LX_HANDLE_FIXED_UNION_CURRENCY = 0x1000000,
  LX_HANDLE_ASCII_BASED = 0x2000000,
  LX_HANDLE_WIDE_TABLES = 0x4000000, /**< 16-bit tables: texts are 16-bit units and end with a zero unit */
  LX_HANDLE_AL16UTF16 = 0x8000000,
  LX_HANDLE_UTF8_FAMILY = 0x10000000,
  LX_HANDLE_GB18030 = 0x20000000,
  LX_HANDLE_UCA_SORT = 0x40000000,
  LX_HANDLE_ALL_FIXED = 0x0179F800 /**< every FIXED bit */
};

/** Bits of lxhnd.options. From bit 14 up they are the sort's collation parameters. */
enum {
  LX_OPTION_ANSI = 0x1, /**< NLS_COMP is ANSI, or with LX_OPTION_LINGUISTIC, LINGUISTIC */
  LX_OPTION_CHAR_SEMANTICS = 0x2,
  LX_OPTION_NCHAR_CONV_EXCP = 0x4,
  LX_OPTION_NCHAR_IMP_CONV = 0x8,
  LX_OPTION_VISUAL_ORDER = 0x10,
  LX_OPTION_LINGUISTIC = 0x20,
  LX_OPTION_IGNORE_CASE = 0x100,
  LX_OPTION_BASE_LETTERS = 0x200,
  LX_OPTION_IGNORE_ACCENTS = 0x400,
  LX_OPTION_SORT_CI = 0x20100, /**< all that the sort suffix _CI sets */
  LX_OPTION_SORT_AI = 0x10700  /**< all that the sort suffix _AI sets */
};

/** The texts that a handle caches, as indexes of lxhnd.text_lengths. */
enum {
  LX_TEXT_CURRENCY,
  LX_TEXT_UNION_CURRENCY,
  LX_TEXT_DEBIT,
  LX_TEXT_CREDIT,
  LX_TEXT_DATE_FORMAT,
  LX_TEXT_TIME_FORMAT,
  LX_TEXT_TIMESTAMP_FORMAT,
  LX_TEXT_TIME_TZ_FORMAT,
  LX_TEXT_TIMESTAMP_TZ_FORMAT,
  LX_TEXT_COUNT
};

/**
 * A language handle: owned by the caller, copied freely, in need of no teardown. Its 16-bit fields are indexes of the
 * object table unless they say otherwise; its texts are in its own character set and padded with zeros.
 */
typedef struct lxhnd {
  u64 class_offset; /**< where the set's object has its class table; this and the next two are 0 for composite sets */
  u64 upper_offset;
  u64 lower_offset;
  u64 index_offset; /**< single-byte sets: where the codes in set 799 are */
  u64 display_offset;
  u64 display_case_offset;
  lxglo* area; /**< the area it was built or last returned with */
  u32 flags;   /**< LX_HANDLE_... */
  u32 options; /**< LX_OPTION_... */
  u16 charset; /**< or the id 1000 or 2002 itself, after lxhnmod */
  u16 territory;
  u16 iso_territory;
  u16 language;
  u16 date_language;
  u16 sort;         /**< 0 = binary */
  u16 calendar;     /**< an index of lxetbn; 0 = Gregorian */
  u16 key_maker;    /**< an index of lxsftb, for a sort implemented in code */
  u16 comparer;     /**< likewise */
  u16 unicode_set;  /**< AL16UTF16; 0 until the Unicode operations need it */
  u16 calendar_set; /**< the set of the calendar's built-in texts */
  u16 name_set;     /**< the set of boot-directory names and keywords */
  u16 display_set;  /**< 0 = none */
  u16 language_set; /**< the language's defaults */
  u16 language_territory;
  u16 language_sort;
  u16 built; /**< 1 once built */
  u8 width;  /**< the set's widest character; the width of every shifted-out character */
  u8 shift_in;
  u8 shift_out;
  u8 text_lengths[LX_TEXT_COUNT];
  u8 numeric_chars[4]; /**< decimal, then group: one byte each, two with 16-bit tables */
  u8 monetary_chars[4];
  u8 list_separator[2];
  u8 display_language[40];
  u8 currency[11];
  u8 union_currency[11];
  u8 debit[10];
  u8 credit[10];
  u8 date_format[60];
  u8 time_format[48];
  u8 timestamp_format[80];
  u8 time_tz_format[68];
  u8 timestamp_tz_format[100];
  u8 reserved[10];
} lxhnd;

static_assert(sizeof(lxhnd) == 568 && offsetof(lxhnd, flags) == 56 && offsetof(lxhnd, built) == 96, "lxhnd");

/* ---- Start-up and shutdown ---- */

/** Creates the NLS lock, once in a process (a thread, in run mode 2). Returns slxmxinit's result, later 0. */
i32 lxzinit(void);

/**
 * Brings up an object table from the boot file of the profile or data directory, or from the built-in objects with
 * *status LX_STATUS_BUILT_IN_DATA. With `share` the table is published, or the published one gains a reference.
 * Null callbacks are the defaults. Returns null with LX_STATUS_NO_MEMORY on failure.
 */
lxobjtab* lxlinit(lxldcbk_table* callbacks, i32 share, u32* status);

/**
 * Initialises an area over `table` and `callbacks`, which `share` publishes. Null stands for the published ones, and
 * when nothing is published lxlinit runs. Taking the published table adds no reference: of several areas that were
 * initialised so, only one may be passed to lxlterm, and only when the others are done.
 */
void lxinitc(lxglo* area, lxobjtab* table, lxldcbk_table* callbacks, u32 share);

/** The area that `handle` was built with, or, given `private_area`, that one made ready over the same table. */
lxglo* lxGetGloPtr(const lxhnd* handle, lxglo* private_area);

/**
 * Drops a reference of the published table and frees it with the last. Another table is freed at once, but while
 * nothing is published it is left alone. Returns 1.
 */
u32 lxlterm(lxglo* area);

/** Frees the area's table whatever its references; a null area only withdraws the publication. Returns 1. */
u32 lxlfterm(lxglo* area);

/** Null gives the default callbacks, lxldcbk; otherwise fills the table's empty slots with defaults and returns it. */
lxldcbk_table* lxldini(lxldcbk_table* callbacks);

/* ---- Reaching objects ---- */

/** The object at `index`, loaded on demand as an lxobjtype; null with LX_STATUS_LOAD_FAILED. Thread-safe. */
void* lxdgetobj(u16 index, u32 type, lxglo* area);

/**
 * The index of the object of that type and id; among a territory's variants the one of `language`. An unknown id sets
 * *not_found (which may be null) and gives the type's first object, or 0 for sorts and auxiliary objects.
 */
u16 lxpe2i(u32 id, const lxobjtab* table, u32 type, u32* not_found, u32 language);

/* ---- Built-in objects: each begins with the record of its type and is as long as its tables need ---- */

extern const struct lxdlbot_image lxdlbot;         /**< the boot directory of the three defaults */
extern const struct lxdllan_image lxdllan;         /**< AMERICAN */
extern const struct lxdlter_image lxdlter;         /**< AMERICA */
extern const struct lxdlchr_image lxdlchr;         /**< US7ASCII */
extern const struct lxdlucs_image lxdlucs;         /**< set 1000, UTF-16 in the machine's byte order; no tables */
extern const struct lxdlutf16le_image lxdlutf16le; /**< set 2002, AL16UTF16LE; a class table only */
extern const struct lxdlwkb_image lxdlwkb;         /**< set 799, the two-byte index of single-byte repertoires */
extern const struct lxd2022arr_image lxd2022arr;   /**< the composite sets 9999, 9998, 9997 and 9996 */
extern const char lxdlcag[10];                     /**< "GREGORIAN" */
extern const char lxdllib[7];                      /**< "BINARY" */

VORNIK_API_END
