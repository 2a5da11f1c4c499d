/**
 * DATE: calendar dates from 4712 BC to AD 9999 with a time of day, their arithmetic, and their text under format
 * models. The calendar is the Julian one up to 4 October 1582 and the Gregorian one from 15 October 1582.
 *
 * Every operation takes a caller-owned context, which serves one thread at a time. An operation that "raises" an
 * error hands its number to the context's callback, which must not return. The format models are in ldxfmt.h, and
 * reading many dates through a cache of names in ldxx.h.
 */
#pragma once

#include "lx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* Values */

/** The internal date. */
typedef struct ldxdate {
  i16 year;  /**< -4712 to 9999, never 0: -1 is the year before 1 */
  u8 month;  /**< 1 to 12 */
  u8 day;    /**< 1 to the length of the month */
  u8 hour;   /**< 0 to 23 */
  u8 minute; /**< 0 to 59 */
  u8 second; /**< 0 to 59 */
  u8 filler; /**< 0 */
} ldxdate;

/** The external DATE, as it is stored and exchanged with Java. */
typedef struct ldxextdate {
  u8 century; /**< year / 100 + 100 */
  u8 year;    /**< year % 100 + 100 */
  u8 month;
  u8 day;
  u8 hour;   /**< plus 1 */
  u8 minute; /**< plus 1 */
  u8 second; /**< plus 1 */
} ldxextdate;

/** A Julian day number with a time of day, or a distance in days and seconds. */
typedef struct ldxjday {
  i32 day;     /**< 1 is 1 January 4712 BC; the numbers run through a year 0 of 366 days that no date uses */
  i32 seconds; /**< since midnight */
} ldxjday;

static_assert(sizeof(ldxdate) == 8 && sizeof(ldxextdate) == 7 && sizeof(ldxjday) == 8, "fixed layouts");

enum {
  LDX_FIRST_YEAR = -4712,
  LDX_LAST_YEAR = 9999,
  LDX_LAST_DAY = 5373484, /**< the day number of 31 December 9999 */
};

/** A compiled format model is a string of these bytes (ldxfmt.h). */
typedef u8 ldxfmt;
enum { LDX_FORMAT_MAX = 255 /**< the most bytes that a compiled format has */ };

/** The days before month 1 to 12 of a common year; entry 0 is 0 and entry 13 is 365. */
extern const i32 ldxdom[14];

/** The seconds of a day as a length-prefixed NUMBER. */
extern const u8 ldxsid[4];

/* Errors */

enum {
  LDX_OK = 0,
  LDX_ERROR_NO_MEMORY = -1, /**< the one error from which the callback may return */
  LDX_ERROR_INTERNAL = 600, /**< NLS cannot be brought up, no default format, a damaged compiled format */
  LDX_ERROR_LITERAL_TOO_LONG = 1800,
  LDX_ERROR_NO_ROOM = 1801,
  LDX_ERROR_CLOCK = 1803,

  /* In a format model */
  LDX_ERROR_ELEMENT_TWICE = 1810,
  LDX_ERROR_JULIAN_DAY_WITH_DAY_OF_YEAR = 1811,
  LDX_ERROR_YEAR_TWICE = 1812,
  LDX_ERROR_HOUR_TWICE = 1813,
  LDX_ERROR_MERIDIAN_TWICE = 1814,
  LDX_ERROR_BC_TWICE = 1815,
  LDX_ERROR_MONTH_TWICE = 1816,
  LDX_ERROR_WEEKDAY_TWICE = 1817,
  LDX_ERROR_MERIDIAN_WITH_HH24 = 1818,
  LDX_ERROR_BC_WITH_SIGNED_YEAR = 1819,
  LDX_ERROR_NOT_FOR_INPUT = 1820,
  LDX_ERROR_UNKNOWN_ELEMENT = 1821,
  LDX_ERROR_CALENDAR_WITHOUT_ERAS = 1822,

  /* Text that contradicts its format or itself */
  LDX_ERROR_TEXT_LEFT_OVER = 1830,
  LDX_ERROR_YEAR_CONFLICT = 1831,
  LDX_ERROR_MONTH_CONFLICT = 1833,
  LDX_ERROR_DAY_CONFLICT = 1834,
  LDX_ERROR_WEEKDAY_CONFLICT = 1835,
  LDX_ERROR_HOUR_CONFLICT = 1836,
  LDX_ERROR_MINUTE_CONFLICT = 1837,
  LDX_ERROR_SECOND_CONFLICT = 1838,
  LDX_ERROR_DAY_NOT_IN_MONTH = 1839,
  LDX_ERROR_TEXT_TOO_SHORT = 1840,

  /* A value out of range, or a name that is none */
  LDX_ERROR_YEAR = 1841,
  LDX_ERROR_QUARTER = 1842,
  LDX_ERROR_MONTH = 1843,
  LDX_ERROR_WEEK_OF_YEAR = 1844,
  LDX_ERROR_WEEK_OF_MONTH = 1845,
  LDX_ERROR_WEEKDAY = 1846,
  LDX_ERROR_DAY = 1847,
  LDX_ERROR_DAY_OF_YEAR = 1848,
  LDX_ERROR_HOUR12 = 1849,
  LDX_ERROR_HOUR24 = 1850,
  LDX_ERROR_MINUTE = 1851,
  LDX_ERROR_SECOND = 1852,
  LDX_ERROR_SECONDS_OF_DAY = 1853,
  LDX_ERROR_JULIAN_DAY = 1854,
  LDX_ERROR_MERIDIAN = 1855,
  LDX_ERROR_BC = 1856,
  LDX_ERROR_NOT_A_NUMBER = 1858,
  LDX_ERROR_ISO_WEEK = 1860,
  LDX_ERROR_LITERAL_MISMATCH = 1861,
  LDX_ERROR_WRONG_WIDTH = 1862,
  LDX_ERROR_OUTSIDE_CALENDAR = 1863,
  LDX_ERROR_OUTSIDE_ERA = 1864,
  LDX_ERROR_ERA = 1865,

  LDX_ERROR_NLS = 1890, /**< an NLS text is empty or does not convert */
  LDX_ERROR_SEVERAL_UNITS = 1898,
  LDX_ERROR_NOT_A_UNIT = 1899,
};

/* The context */

typedef struct ldxctx ldxctx;

/** Receives every date error. It must not return: it throws or jumps back to a point that the caller saved. */
typedef void (*ldxerrcb)(ldxctx* ctx, i32 error);

/** The date context. A begun one may be copied; the copies share its handle, area and table. */
struct ldxctx {
  u8 scanner_state; /**< LDX_MODIFIER_FILL or 0, between the calls of the format scanner */
  lxhnd* handle;    /**< null only for the plain conversions and ldxads */
  ldxerrcb callback;
  void* callback_argument;   /**< the callback's own */
  ldxfmt default_format[48]; /**< the handle's default date format, compiled for input */
  lxglo own_area;            /**< room for `area` to point to */
  u32 exact_match;           /**< the FX state of the last parse */
  ldxdate fixed_date;        /**< the current date of sldxgd, unless its year is 0 */
  lxglo* area;
  lxobjtab* table; /**< null: every call that needs NLS brings it up in `area`, and down again */
};

static_assert(sizeof(ldxctx) == 240 && offsetof(ldxctx, own_area) == 80 && offsetof(ldxctx, fixed_date) == 212 &&
                  offsetof(ldxctx, table) == 232,
              "fixed layout");

/**
 * Begins a context. With a handle it compiles the handle's default date format, and raises 600 when that is empty or
 * what ldxsti raises.
 */
void ldxnbeg(ldxctx* ctx, lxhnd* handle, ldxerrcb callback, void* callback_argument, lxobjtab* table, lxglo* area);

/** Brings NLS down if it is up in the context's own area, and clears the context. */
void ldxend(ldxctx* ctx);

/** Gives the context another handle; recompiles the default format when the handle differs or marks it stale. */
void ldxsen(ldxctx* ctx, lxhnd* handle);

/** Recompiles the default format if the handle marks it stale, and clears that mark; else clears `area`'s status. */
void ldxrdf(ldxctx* ctx, lxglo* area);

/** Raises an error, after bringing NLS down if it is up in the context's own area. */
void ldxerr(ldxctx* ctx, i32 error);

/** Brings NLS up in the context's area unless the context has a table, and returns 1 if it did. Raises 600. */
i32 ldxlxi(ldxctx* ctx);

/** Brings NLS down again when `brought_up`, the result of ldxlxi, is not 0. */
void ldxlxt(ldxctx* ctx, i32 brought_up);

/** The local date and time, or the context's fixed date. Calls the callback with 1803 when the clock fails. */
void sldxgd(ldxctx* ctx, ldxdate* out, u32* milliseconds);

/* Conversions. They trust their input; ldxchk tests it. */

/** External to internal. */
void ldxeti(ldxctx* ctx, const ldxextdate* in, ldxdate* out);

/** Internal to external. */
void ldxite(ldxctx* ctx, const ldxdate* in, ldxextdate* out);

/** The day number of a date. A day beyond its month counts on; 5 to 14 October 1582 count as 15 to 24 October. */
i32 ldxctj(ldxctx* ctx, i32 year, i32 month, i32 day);

/** The date of a day number, which may lie in year 0 or after 9999. Raises 1854 below 1. */
void ldxjtc(ldxctx* ctx, i32 day_number, i16* year, u8* month, u8* day);

/** The month and day of a day of the year (the low 16 bits of `year`). Raises 1848 for day 366 of a common year. */
void ldxdyc(ldxctx* ctx, i32 year, i32 day_of_year, u8* month, u8* day);

/** A date as day number and seconds. Does not read the context. */
void ldxdtd(ldxctx* ctx, const ldxdate* in, ldxjday* out);

/** The date of a day number and seconds: 1854 for a day outside 1 to 5373484, 1853 for seconds outside 0 to 86399. */
void ldxdfd(ldxctx* ctx, const ldxjday* in, ldxdate* out);

/** The weekday of a day number: 1 for the first day of the week of the handle's territory, to 7. */
i32 ldxdow(ldxctx* ctx, i32 day_number);

/** What the value of ldxchk is. */
enum { LDX_KIND_INTERNAL = 0, LDX_KIND_JULIAN = 1, LDX_KIND_EXTERNAL = 2 };

/** The faults that ldxchk reports. A LOW bit comes together with its field's bit. */
enum {
  LDX_FAULT_DAY = 0x0001,
  LDX_FAULT_DAY_LOW = 0x0002,
  LDX_FAULT_MONTH = 0x0004,
  LDX_FAULT_MONTH_LOW = 0x0008,
  LDX_FAULT_YEAR = 0x0010,
  LDX_FAULT_YEAR_LOW = 0x0020,
  LDX_FAULT_HOUR = 0x0040,
  LDX_FAULT_HOUR_LOW = 0x0080,
  LDX_FAULT_MINUTE = 0x0100,
  LDX_FAULT_MINUTE_LOW = 0x0200,
  LDX_FAULT_SECOND = 0x0400,
  LDX_FAULT_SECOND_LOW = 0x0800,
  LDX_FAULT_GAP = 0x1000, /**< 5 to 14 October 1582 */
  LDX_FAULT_YEAR_ZERO = 0x2000,
  LDX_FAULT_KIND = 0x8000,
};

/** The faults of a value of the given kind; 0 when it is valid. */
u32 ldxchk(ldxctx* ctx, const void* value, u32 kind);

/* Arithmetic. A result keeps the fields that the operation does not compute, and is always a date that exists: one in
 * year 0 moves to the neighbouring year, one in the gap of 1582 to 15 October. `out` may be `in`. ldxadm, ldxldd and
 * ldxsbm count in the months of the handle's calendar. NUMBER buffers hold 22 bytes. */

/** Adds months. The last day of a month stays the last day, and a day too large becomes it. Raises 1841. */
void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* in, i32 months);

/** Adds days and seconds, each of either sign. Raises 1841. */
void ldxads(ldxctx* ctx, ldxdate* out, const ldxdate* in, const ldxjday* distance);

/** The last day of the date's month. */
void ldxldd(ldxctx* ctx, ldxdate* out, const ldxdate* in);

/** The first later date whose ldxdow is `weekday`. Raises 1841. */
void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* in, i8 weekday);

/**
 * The months from `earlier` to `later` as a NUMBER; returns its length. Unless the days of the month are equal or both
 * the last, their difference and that of the times are added as a fraction of 31 days.
 */
u64 ldxsbm(ldxctx* ctx, u8* number, const ldxdate* later, const ldxdate* earlier);

/** ldxsbm as a length-prefixed NUMBER. Returns 0 unless a user calendar counted the months. */
u64 ldxsbml(ldxctx* ctx, u8* number, const ldxdate* later, const ldxdate* earlier);

/** Day number plus seconds / 86400 as a NUMBER; returns its length. */
u64 ldxdyf(ldxctx* ctx, const ldxjday* in, u8* number);

/** ldxdyf as a length-prefixed NUMBER. */
void ldxdyfl(ldxctx* ctx, const ldxjday* in, u8* number);

/**
 * Splits a NUMBER of days into whole days and seconds of the same sign, rounded and not carried: there may be 86400.
 * Returns the lnxsni status of the seconds, which is 2 when they round to 0.
 */
i32 ldxftd(ldxctx* ctx, const u8* number, i64 length, ldxjday* out);

/** The ISO week of a date, 1 to 53. */
i32 ldxisw(ldxctx* ctx, const ldxdate* date);

/** The year that the date's ISO week belongs to. */
i32 ldxisy(ldxctx* ctx, const ldxdate* date);

/* Rounding */

/** The element code of a unit such as "MM". Raises 1899 for what is no unit, 1898 for more than one, and 1821. */
u32 ldxgpc(ldxctx* ctx, const void* text, u64 length);

/** The start of the unit (the low byte of `unit`) that holds the date. Raises 1899 and 1841. */
void ldxtrn(ldxctx* ctx, ldxdate* out, const ldxdate* in, u32 unit);

/** The nearest start of a unit; W stays inside its month, WW and IW inside their year. Raises 1899 and 1841. */
void ldxrnd(ldxctx* ctx, ldxdate* out, const ldxdate* in, u32 unit);

/* Text. All text is in the character set of the context's handle; a null format is the context's default format. */

/** Compiles a format model for output and returns its size. Raises 1800, 1801, 1821 and 1890. */
i32 ldxsto(ldxctx* ctx, const void* text, u8 length, ldxfmt* out, u8 capacity);

/** Compiles a format model for input: as ldxsto, and raises 1810 to 1820 for elements that cannot be read together. */
i32 ldxsti(ldxctx* ctx, const void* text, u8 length, ldxfmt* out, u8 capacity);

/**
 * Writes a date as text into `size` bytes (modulo 65536) and returns its length. A terminator follows when there is
 * room for one. UTF-16 text has at most 255 bytes, and its UTF-8 form must fit in half the size. Raises 1801 when the
 * text does not fit, and the errors of the handle's calendar.
 */
i32 ldxdts(ldxctx* ctx, void* out, u32 size, const ldxdate* date, const ldxfmt* format);

/**
 * Reads a date, strictly and, if that fails, forgivingly; when both fail it raises the strict pass's error. A missing
 * year or month is that of `reference` (null: the current date), a missing day is 1 and a missing time is midnight.
 */
void ldxstd(ldxctx* ctx, ldxdate* out, const ldxdate* reference, const void* text, u64 length, const ldxfmt* format);

/** Converts UTF-16 to UTF-8, as much as fits, terminated if there is room. Returns the length, -1 without the sets. */
i32 ldxutf16to8(ldxctx* ctx, const void* text, u64 length, void* out, u64 size);

/** The reverse of ldxutf16to8. */
i32 ldxutf8to16(ldxctx* ctx, const void* text, u64 length, void* out, u64 size);

/**
 * Builds in `twin` a UTF-8 handle with the date language, territory, calendar and date format of the context's UTF-16
 * handle, makes it the context's handle and returns it. Raises 1890 when it cannot be built.
 */
lxhnd* ldxlid16to8(ldxctx* ctx, lxhnd* twin);

/* Batch forms: the operation on `count` elements in order. They return 0. An error ends the batch, and `*done` then
 * holds the number of elements that were completed. */

enum {
  LDX_BATCH_CHECK_ALL = 0x1,     /**< ldxchkarr: go on after an invalid value */
  LDX_BATCH_ONE_KIND = 0x2,      /**< ldxchkarr: kinds[0] serves all elements */
  LDX_BATCH_ONE_FORMAT = 0x4,    /**< formats[0] serves all elements */
  LDX_BATCH_ONE_REFERENCE = 0x8, /**< references[0] serves all elements */
  LDX_BATCH_ONE_OPERAND = 0x10,  /**< element 0 of the second operand serves all elements */
};

i32 ldxadmarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count, const i32* months, u32 flags,
              u32* done);
i32 ldxadsarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count, const ldxjday* const* distances,
              u32 flags, u32* done);
i32 ldxnxdarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count, const i8* weekdays, u32 flags,
              u32* done);
i32 ldxlddarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* in, u32 count);
i32 ldxsbmarr(ldxctx* ctx, u8* const* numbers, u64* lengths, u32 count, const ldxdate* const* later,
              const ldxdate* const* earlier, u32 flags);
i32 ldxdfdarr(ldxctx* ctx, const ldxjday* const* in, u32 count, ldxdate* const* out, u32* done);
i32 ldxdtdarr(ldxctx* ctx, const ldxdate* const* in, u32 count, ldxjday* const* out);
i32 ldxetiarr(ldxctx* ctx, const ldxextdate* const* in, u32 count, ldxdate* const* out);
i32 ldxitearr(ldxctx* ctx, const ldxdate* const* in, u32 count, ldxextdate* const* out);
i32 ldxdyfarr(ldxctx* ctx, const ldxjday* const* in, u8* const* numbers, u64* lengths, u32 count);
i32 ldxftdarr(ldxctx* ctx, const u8* const* numbers, const u64* lengths, u32 count, ldxjday* const* out);
i32 ldxgpcarr(ldxctx* ctx, const u8* const* texts, const u64* lengths, u32 count, u32* units, u32* done);
i32 ldxdtsarr(ldxctx* ctx, u8* const* out, const u16* sizes, const ldxdate* const* dates, u32 count,
              const ldxfmt* const* formats, u32* lengths, u32 flags, u32* done);
i32 ldxstdarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* references, const u8* const* texts,
              const u64* lengths, u32 count, const ldxfmt* const* formats, u32 flags, u32* done);

/**
 * ldxchk into `faults`. `*invalid` receives the position, from 1, of the first invalid value, where the batch stops,
 * or with LDX_BATCH_CHECK_ALL their number. Returns (does not raise) 1801 when `faults_size` bytes are too few.
 */
i32 ldxchkarr(ldxctx* ctx, const void* const* values, const u32* kinds, u32 count, u32* faults, u64 faults_size,
              u32 flags, u32* invalid);

VORNIK_API_END
