/**
 * The user calendars, one of which a language handle may name in place of the Gregorian calendar. A "calendar date" is
 * an ldxdate that holds the calendar's year, month and day. The operations on dates clear the area's status first.
 */
#pragma once

#include "ldx.h"
#include "lx.h"
#include "lxm.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** The calendar numbers of lxhnd.calendar. */
enum {
  LXE_GREGORIAN = 0,
  LXE_JAPANESE_IMPERIAL = 1,
  LXE_ROC_OFFICIAL = 2,
  LXE_THAI_BUDDHA = 3,
  LXE_PERSIAN = 4,
  LXE_ARABIC_HIJRAH = 5,
  LXE_ENGLISH_HIJRAH = 6,
  LXE_ETHIOPIAN = 7, /**< the one with 13 months */
};

enum { LXE_NO_ERA = -1 /**< the era index of a date that is not counted in eras */ };

/* Descriptors */

enum { LXE_CALENDARS = 8 /**< the Gregorian one included */ };

/** The four names of an era, and the bytes that one takes at most with its terminator. */
enum { LXE_ERA_NAME, LXE_ERA_ABBREVIATION, LXE_ERA_OTHER_NAME, LXE_ERA_OTHER_ABBREVIATION, LXE_ERA_NAMES };
enum { LXE_ERA_NAME_SIZE = 31 };

typedef struct lxeera {
  char* names[LXE_ERA_NAMES];
  u8 lengths[LXE_ERA_NAMES];
  i32 first_day; /**< a day number */
  i32 last_day;  /**< 0 while the era runs */
} lxeera;

/** A year of a leap cycle. Its days are counted from 1 at the start of the cycle. */
typedef struct lxeyear {
  u16 number;
  u16 first_day;
  u16 last_day;
  u16 is_leap;
} lxeyear;

typedef struct lxemonth {
  u8 number;
  const char* name;
  const char* abbreviation;
  u8 name_length;
  u8 abbreviation_length;
  u16 first_day; /**< of a common year, from 1 */
  u16 last_day;
  const char* begins; /**< the Gregorian month and day as "MM-DD"; empty in a lunar calendar */
  const char* ends;
  u8 leap_days; /**< what a leap year adds */
} lxemonth;

/**
 * A day on which a Hijrah calendar leaves its tables. On a day 29 or 30 the correction is the number of days that are
 * left out; on a day 1 it is 10 more than the days that the month before gains.
 */
typedef struct lxedeviation {
  i32 day; /**< a day number; those of a table ascend */
  u32 reserved;
  i16 correction;
  u16 spare;
} lxedeviation;

static_assert(sizeof(lxeera) == 48 && sizeof(lxemonth) == 56 && sizeof(lxedeviation) == 12, "fixed layouts");

enum { LXE_TO_CALENDAR = 0, LXE_TO_GREGORIAN = 1 };

/**
 * Converts a date in one of the two directions under the handle's calendar; `out` may be `in`. Returns 1, or 0 with a
 * status from 80 to 89. A default date format that the handle cannot compile counts as an error of DATE, status 88.
 */
typedef i32 (*lxecconv)(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area);

/** What a calendar is called and how it is laid out. */
typedef struct lxecdesc {
  const char* name;
  const char* short_name; /**< two letters, which name its era file */
  u16 charset_id;         /**< the set that its texts are in */
  const char* description;
  const char* date_format; /**< its default format */
  u8 era_count;            /**< the built-in ones */
  u8 cycle_years;
  u16 month_count;
  u16 deviation_count;
  const lxeera* eras;
  const lxeyear* years;
  const lxemonth* months;
  u16 month_columns; /**< of the longest month name */
  u16 month_abbreviation_columns;
  const lxedeviation* deviations;
  lxecconv convert;
} lxecdesc;

static_assert(sizeof(lxecdesc) == 96 && offsetof(lxecdesc, eras) == 48, "lxecdesc");

extern const lxecdesc lxetnul;                          /**< the Gregorian calendar's, which has no names */
extern const lxecdesc* const lxetbn[LXE_CALENDARS + 1]; /**< by calendar number, then null */

extern const lxeyear lxeyhl[30];      /**< the Hijrah cycle */
extern const u8 lxeLeapYrPr[33];      /**< by Persian year modulo 33: 1 for a leap year */
extern const u8 lxeNumLeapDaysPr[33]; /**< the running sum of lxeLeapYrPr */
extern const u8 lxeLeapYrEp[4];       /**< by Ethiopian year modulo 4: 1 for a leap year */
extern const u8 lxesbmc[5];           /**< the seconds of 31 days as a length-prefixed NUMBER */

/** The number of the calendar of that name, in either case. An unknown name gives 0 and sets *not_found, if given. */
u16 lxedget(const void* name, u64 length, u32* not_found);

/** The size of the era file of the calendar with that short name; 0 when it is missing, invalid or empty. */
u32 lxelgsz(const char* short_name);

/**
 * Fills `era`, copying each name for which it points to a buffer of LXE_ERA_NAME_SIZE bytes. The eras of the era file,
 * which is read anew on every call, follow the built-in ones. Returns 1, or 0 for an era that is missing or damaged.
 */
i32 lxegera(const lxecdesc* calendar, i32 index, lxeera* era);

/* Conversion functions, each an lxecconv. All but the Ethiopian one let a day beyond its month count on. */

/**
 * Gregorian months and days, in years that are counted from the start of an era. The eras of the era file are read
 * once for each table, with the calendar's era object; when that cannot be loaded for want of memory or of file
 * descriptors, 0 with LX_STATUS_NO_MEMORY or LX_STATUS_LOAD_FAILED, and the next call tries again. The era items of
 * lxeifnd fail in the same way.
 */
i32 lxecg2i(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area);

/** The Persian calendar. Before 1583 its years begin in the Julian March, and a day left between two has status 82. */
i32 lxecg2e(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area);

/**
 * The Hijrah calendars, with the deviations of their era file, read as the eras of lxecg2i are. An area looks for a
 * missing file only once.
 */
i32 lxecg2l(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area);

/** The Ethiopian calendar. */
i32 lxecg2eth(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area);

/**
 * The date that the tables of a Hijrah calendar give day `day_number + correction`. The year, which may be null, is
 * counted in the cycle of the uncorrected day. Returns 1, or 0 with status 82 or 84.
 */
i32 lxecj2l(const lxecdesc* calendar, i32 day_number, i16 correction, u8* month, u8* day, i16* year, lxglo* area);

/** The ldxerrcb of the conversions: jumps with the error to the jmp_buf that is the context's callback argument. */
VORNIK_NORETURN void lxecerr(ldxctx* ctx, i32 error);

/* Dates */

/** A Gregorian date as a calendar date with its era index. Returns 1, or 0 with a status from 80 to 89. */
i32 lxeg2u(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area);

/** A calendar date in the era `*era`, which becomes LXE_NO_ERA, as a Gregorian date. Returns as lxeg2u does. */
i32 lxeu2g(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area);

/** The days of the calendar's month that holds a Gregorian date; 0 when the date does not convert. */
i32 lxeldm(const lxhnd* handle, const ldxdate* date, lxglo* area);

/** 1 when a Gregorian date lies in a leap year of the calendar, else 0. */
i32 lxeisl(const lxhnd* handle, const ldxdate* date, lxglo* area);

/**
 * Adds the calendar's months to a Gregorian date and returns 1. Returns 0, with `out` as it was, when the Gregorian
 * arithmetic is to apply: the months are Gregorian ones, or a date lies outside the calendar or the years of DATE.
 */
i32 lxeadm(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32 months, lxglo* area);

/** The last day of the calendar's month that holds a Gregorian date. Returns as lxeadm does. */
i32 lxeldd(const lxhnd* handle, ldxdate* out, const ldxdate* in, lxglo* area);

/**
 * The calendar's months from `earlier` to `later` as a NUMBER; sets *handled to 1 and returns its length. Both are 0
 * when the Gregorian arithmetic is to apply.
 */
u64 lxesbm(const lxhnd* handle, u8* number, const ldxdate* later, const ldxdate* earlier, u8* handled, lxglo* area);

/* Names */

/** The items of lxeifnd. An era has four names: the full one, the abbreviation and two alternatives. */
enum {
  LXE_ITEM_NAME = 0,
  LXE_ITEM_DESCRIPTION = 1,
  LXE_ITEM_DATE_FORMAT = 2,
  LXE_ITEM_MONTH_ABBREVIATION = 3,
  LXE_ITEM_MONTH_NAME = 4,
  LXE_MATCH_MONTH_ABBREVIATION = 5,
  LXE_MATCH_MONTH_NAME = 6,
  LXE_ITEM_ERA_ABBREVIATION = 7,
  LXE_ITEM_ERA_NAME = 8,
  LXE_ITEM_ERA_FIRST_DAY = 9,
  LXE_ITEM_ERA_LAST_DAY = 10,
  LXE_MATCH_ERA_ABBREVIATION = 11,
  LXE_MATCH_ERA_NAME = 12,
  LXE_ITEM_OTHER_ERA_ABBREVIATION = 13,
  LXE_ITEM_OTHER_ERA_NAME = 14,
  LXE_ITEM_OTHER_ERA_FIRST_DAY = 15,
  LXE_ITEM_OTHER_ERA_LAST_DAY = 16,
  LXE_MATCH_OTHER_ERA_ABBREVIATION = 17,
  LXE_MATCH_OTHER_ERA_NAME = 18,
};

/** The request of lxeifnd. */
typedef struct lxeifndreq {
  u16 length; /**< in: the room of `buffer`, or the bytes left at `cursor`; out: the bytes written or matched */
  lxglo* area;
  union {
    i32 number;     /**< the month or era that is asked about */
    lxmcur* cursor; /**< the text to match; it moves past the name */
  };
  union {
    u8* buffer; /**< receives a text, terminated */
    u32 result; /**< receives a day number, or the month or era that matched */
  };
} lxeifndreq;

static_assert(sizeof(lxeifndreq) == 32, "lxeifndreq");

/**
 * Answers an item of the handle's calendar, or matches a name in any case. Names come in the handle's character set,
 * items 0 to 2 as they are stored; without room those report their length. Returns 1, or 0 when there is none.
 */
i32 lxeifnd(const lxhnd* handle, lxeifndreq* request, u32 item);

VORNIK_API_END
