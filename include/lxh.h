/** Language handles: building them, reading their items and changing them. */
#pragma once

#include "lx.h"

VORNIK_API_BEGIN

/** Item codes. DEFAULT items are the territory's own values; their plain namesakes are the handle's current ones. */
typedef enum lxhitem {
  LX_ITEM_DAY = 0,         /**< seven, from Sunday */
  LX_ITEM_DAY_ABBR = 7,    /**< seven */
  LX_ITEM_MONTH = 14,      /**< twelve, from January */
  LX_ITEM_MONTH_ABBR = 26, /**< twelve */
  LX_ITEM_YES = 38,
  LX_ITEM_NO = 39,
  LX_ITEM_AM = 40,
  LX_ITEM_PM = 41,
  LX_ITEM_AD = 42,
  LX_ITEM_BC = 43,
  LX_ITEM_DEFAULT_DECIMAL = 44,
  LX_ITEM_DEFAULT_GROUP = 45,
  LX_ITEM_GROUPING = 46,
  LX_ITEM_DEFAULT_MONETARY_DECIMAL = 47,
  LX_ITEM_DEFAULT_MONETARY_GROUP = 48,
  LX_ITEM_MONETARY_GROUPING = 49,
  LX_ITEM_DEFAULT_LIST_SEPARATOR = 50,
  LX_ITEM_DEFAULT_DEBIT = 51,
  LX_ITEM_DEFAULT_CREDIT = 52,
  LX_ITEM_ISO_CURRENCY = 53,
  LX_ITEM_DEFAULT_CURRENCY = 54,
  LX_ITEM_ISO_CURRENCY_SEPARATOR = 55,
  LX_ITEM_C_DATE_FORMAT = 56,
  LX_ITEM_C_TIME_FORMAT = 57,
  LX_ITEM_DEFAULT_DATE_FORMAT = 58,
  LX_ITEM_CLOCK_FORMAT = 59,
  LX_ITEM_LANGUAGE_NAME = 60,
  LX_ITEM_LANGUAGE_ABBR = 61,
  LX_ITEM_LANGUAGE_CHARSET = 62,
  LX_ITEM_LANGUAGE_TERRITORY = 63,
  LX_ITEM_TERRITORY_ABBR = 64,
  LX_ITEM_DECIMAL = 65,
  LX_ITEM_GROUP = 66,
  LX_ITEM_MONETARY_DECIMAL = 67,
  LX_ITEM_MONETARY_GROUP = 68,
  LX_ITEM_CURRENCY = 69,
  LX_ITEM_ISO_TERRITORY = 70,
  LX_ITEM_NUMERIC_CHARS = 71,
  LX_ITEM_MONETARY_CHARS = 72,
  LX_ITEM_LIST_SEPARATOR = 73,
  LX_ITEM_DEBIT = 74,
  LX_ITEM_CREDIT = 75,
  LX_ITEM_DATE_FORMAT = 76,
  LX_ITEM_DATE_LANGUAGE = 77,
  LX_ITEM_TERRITORY = 78,
  LX_ITEM_CHARSET = 79,
  LX_ITEM_SORT = 80,
  LX_ITEM_CALENDAR = 81,
  LX_ITEM_DISPLAY_LANGUAGE = 82,
  LX_ITEM_DIRECTION = 83,
  LX_ITEM_DISPLAY_CHARSET = 84,
  LX_ITEM_LANGUAGE = 85,
  LX_ITEM_TERRITORY_NUMBER = 86, /**< five numbers that the territory stores and the runtime does not interpret */
  LX_ITEM_LANGUAGE_NUMBER = 91,  /**< two such numbers of the date language */
  LX_ITEM_MONTH_COLUMNS = 93,    /**< display columns of the longest month name */
  LX_ITEM_MONTH_ABBR_COLUMNS = 94,
  LX_ITEM_DAY_COLUMNS = 95,
  LX_ITEM_DAY_ABBR_COLUMNS = 96,
  LX_ITEM_FIRST_WEEKDAY = 97, /**< 1 = Monday; 0 and 7 = Sunday */
  LX_ITEM_WEEK_NUMBER = 98,   /**< four more uninterpreted numbers of the territory */
  LX_ITEM_TERRITORY_FLAGS = 102,
  LX_ITEM_CHARSET_NUMBER = 103,
  LX_ITEM_SORT_UPPER_RATIO = 104, /**< by how much the sort's special mappings can lengthen a text */
  LX_ITEM_SORT_LOWER_RATIO = 105,
  LX_ITEM_SORT_EXPANSION_RATIO = 106,
  LX_ITEM_SORT_BASE_RATIO = 107,
  LX_ITEM_STORAGE_ORDER = 108,
  LX_ITEM_NONE = 109,
  LX_ITEM_PAD_CHAR = 110,
  LX_ITEM_WILDCARD_ONE = 111,
  LX_ITEM_WILDCARD_ANY = 112,
  LX_ITEM_LANGUAGE_ID = 113,
  LX_ITEM_TERRITORY_ID = 114,
  LX_ITEM_MONTH_BYTES = 115, /**< items 93 to 96 as bytes of the handle's set */
  LX_ITEM_MONTH_ABBR_BYTES = 116,
  LX_ITEM_DAY_BYTES = 117,
  LX_ITEM_DAY_ABBR_BYTES = 118,
  LX_ITEM_COMPARISON = 119,
  LX_ITEM_DEFAULT_UNION_CURRENCY = 120,
  LX_ITEM_UNION_CURRENCY = 121,
  LX_ITEM_DEFAULT_TIME_FORMAT = 122,
  LX_ITEM_DEFAULT_TIMESTAMP_FORMAT = 123,
  LX_ITEM_DEFAULT_TIME_TZ_FORMAT = 124,
  LX_ITEM_DEFAULT_TIMESTAMP_TZ_FORMAT = 125,
  LX_ITEM_TIME_FORMAT = 126,
  LX_ITEM_TIMESTAMP_FORMAT = 127,
  LX_ITEM_TIME_TZ_FORMAT = 128,
  LX_ITEM_TIMESTAMP_TZ_FORMAT = 129,
  LX_ITEM_LENGTH_SEMANTICS = 130,
  LX_ITEM_NCHAR_CONV_EXCP = 131,
  LX_ITEM_NCHAR_IMP_CONV = 132,
  LX_ITEM_FURTHER_FORMAT = 139, /**< four formats that the territory stores and the runtime does not interpret */
  LX_ITEM_LONG_DATE_FORMAT = 143,
  LX_ITEM_SHORT_TIME_FORMAT = 144,
  LX_ITEM_SHORT_DATE_FORMAT = 151,
  LX_ITEM_TEXT_LIMIT = 152, /**< no text item has this code or a higher one */
  LX_ITEM_CALENDAR_NUMBER = 153
} lxhitem;

/** What lxhninfo answers for an item that it does not know. */
#define LX_NO_NUMBER 0xFFFFFFFFu

/* ---- Building ---- */

/** Modes of lxhLaToId. Any other value is LX_BUILD_LENIENT. */
enum {
  LX_BUILD_TERMINATED = 0, /**< the text ends at its zero byte (null is empty); unknown parts take defaults */
  LX_BUILD_LENIENT = 1,    /**< the text has the given length; unknown parts take defaults */
  LX_BUILD_STRICT = 2      /**< the text has the given length; unknown parts are errors */
};

/**
 * Builds `out` from a specification, language[_territory][.character set], whose names may be in either case. Returns
 * `out`, or null with `out` zeroed and LX_STATUS_NO_LANGUAGE, _NO_CHARSET, _NO_TERRITORY or _LOAD_FAILED.
 */
lxhnd* lxhLaToId(const void* text, u64 length, lxhnd* out, u32 mode, lxglo* area);

/** Modes of lxhLangEnv. */
enum {
  LX_ENV_LENIENT = 0,  /**< defaults stand in for an unset NLS_LANG and for its unknown parts */
  LX_ENV_REQUIRED = 1, /**< null when NLS_LANG is unset */
  LX_ENV_STRICT = 2    /**< null also when it names something unknown, with the status of lxhLaToId */
};

/** The handle of NLS_LANG and the other NLS variables, which are read once in a process. Returns `out` or null. */
lxhnd* lxhLangEnv(lxhnd* out, u32 mode, lxglo* area);

/** Modes of lxhenvquery. Any other value is LX_QUERY_LENIENT. */
enum {
  LX_QUERY_ON_TOP = 1, /**< `out` already holds the handle of NLS_LANG */
  LX_QUERY_LENIENT = 2,
  LX_QUERY_REQUIRED = 3 /**< null when this call finds NLS_LANG unset */
};

/** Builds the environment's handle anew and caches it for lxhLangEnv. Takes no lock. Returns `out` or null. */
lxhnd* lxhenvquery(lxhnd* out, u64 mode, lxglo* area);

/** Applies a value of NLS_DISPLAY, language[_RTL][.character set]. Returns 1 when a display set was set, else 0. */
u32 lxhdisp(const void* text, u64 length, lxhnd* handle, lxglo* area);

enum { LX_ENV_VARIABLES = 24, LX_ENV_NAME_SIZE = 32, LX_ENV_VALUE_SIZE = 4096 };

extern const char lxhenvqnames[LX_ENV_VARIABLES][LX_ENV_NAME_SIZE]; /**< the variables, in the order they apply */
extern const u32 lxhenvqlxcmap[LX_ENV_VARIABLES];                   /**< the item that each one sets */

/* The process's cache of the environment. In run mode 2 each thread has its own instead. */
extern lxhnd slxphdlp;                   /**< the cached handle */
extern u32 slxphsavep;                   /**< it is valid */
extern char slxpenvp[LX_ENV_VALUE_SIZE]; /**< the value of NLS_LANG */
extern i32 slxpelenp;                    /**< its length + 1; 0 = not read yet */
extern u32 slxpnotsetp;                  /**< NLS_LANG is unset */
extern u32 slxpvalidp;                   /**< the strict check: 0 not made, 1 passed, 2 failed */
extern u32 slxperrp;                     /**< the status with which it failed */

/* ---- Character sets ---- */

/** 1 when the handle's set is ASCII-based, else 0. */
u32 lxhasc(const lxhnd* handle, lxglo* area);

/** The id of the handle's set. */
i32 lxhcsn(const lxhnd* handle, lxglo* area);

/** The id of a set. */
i32 lxhh2ci(const lxcsobj* charset);

/** The size of every character of a fixed-width or single-byte set; 0 for other sets and for null. */
u32 lxhnsize(const lxcsobj* charset);

/** The set of that name, in either case, loaded on demand; null when there is none. */
const lxcsobj* lxhchtoid(const void* name, i64 length, lxglo* area);

/** The set of that id, loaded on demand; null when there is none. The area remembers the last two ids. */
const lxcsobj* lxhci2h(u16 id, lxglo* area);

/** Converts between two single-byte sets, marking the area lossy when it replaces. The buffers may overlap. */
void* lxhmcnv(void* out, const void* in, u64 length, const lxcsobj* to, const lxcsobj* from, lxglo* area);

/* ---- Reading items ---- */

/**
 * Writes the item's text in the handle's set, cut so that it and its terminator (a zero byte, two with 16-bit tables)
 * fit `size`. An item without text is empty. Returns `out`.
 */
void* lxhlinfo(const lxhnd* handle, u32 item, void* out, u64 size, lxglo* area);

/**
 * Writes the item's text, unterminated, at the cursor and moves past it; area->written receives its bytes.
 * LX_STATUS_NO_ROOM when it is cut at `room`, LX_STATUS_NO_ITEM for an item without text.
 */
struct lxmcur;
void lxlinfo(struct lxmcur* out, u64 room, u32 item, lxglo* area);

/** The value of a numeric item, or LX_NO_NUMBER with LX_STATUS_NO_ITEM. */
u32 lxhninfo(const lxhnd* handle, u32 item, lxglo* area);

/* ---- Changing items ---- */

/**
 * Sets an item from a name, a keyword or a text in the handle's set. With `from_specification` a name is the matching
 * part of a whole language specification. With `reset` an empty text or an unknown name selects the default.
 * Returns 1, or 0 for a refused value, which leaves the handle unchanged.
 */
u32 lxhlmod(lxhnd* handle, const void* text, u64 length, u32 item, u32 from_specification, u32 reset, lxglo* area);

/** Sets the character set by id, or an option by value. With `lenient` a bad value selects a default. Returns 1 or 0.
 */
u32 lxhnmod(lxhnd* handle, u32 value, u32 item, u32 lenient, lxglo* area);

/* ---- Workers. A lookup that falls back to its default sets *not_found, which may be null. ---- */

/** The part of a specification that holds the item (82 or 85, 78 or 83, 79 or 84), without blanks around it. */
const char* lxpname(const void* text, u64 length, u32 item, u64* part_length);

/** The index of the language of that name; by default 1. */
u16 lxplget(const void* name, u64 length, const lxobjtab* table, u32* not_found);

/** The index of the territory of that name, in its variant for the language at index `language`. */
u16 lxptget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u16 language, u32* not_found);

/** The index of the character set of that name. */
u16 lxpcget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* not_found);

/** The index of the sort of that name, 0 for BINARY; *parameters receives what its suffixes ask for. */
u16 lxpsget(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* parameters, u32* not_found);

/** lxpsget that also gives the sort's id and the attribute bits, language and variant of its boot entry. */
u16 lxpsget0(const void* name, u64 length, const lxobjtab* table, u16 fallback, u32* parameters, u16* id,
             u32* attributes, u32* not_found);

/** The index of the era object of the calendar with that zero-terminated name; 0 when there is none. */
u16 lxpeget(const char* calendar, const lxobjtab* table);

/* The setters return 1, or 0 when an object cannot be loaded. */

/** Sets the language (0 = the first), its defaults, and unless they are fixed the sort and the date language. */
u32 lxplset(u16 index, lxhnd* handle, lxglo* area);

/** Sets the character set and converts the cached texts into it. */
u32 lxpcset(u16 index, lxhnd* handle, lxglo* area);

/** Sets the territory and caches those of its texts that are not fixed. */
u32 lxptset(u16 index, lxhnd* handle, lxglo* area);

/** Sets the sort (0 = binary) with the collation parameters that its name gave. */
u32 lxpsset(u16 index, u32 parameters, lxhnd* handle, lxglo* area);

/** Sets the display character set. */
u32 lxpdcset(u16 index, lxhnd* handle, lxglo* area);

/** Loads every object that the handle names. */
u32 lxpdload(const lxhnd* handle, lxglo* area);

/** Compares n bytes, zero bytes included, with A to Z folded to small letters: the first difference, or 0. */
i32 lxpmclo(const void* a, const void* b, u64 n);

VORNIK_API_END
