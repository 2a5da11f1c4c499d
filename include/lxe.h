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

/** Converts a Gregorian date to a calendar date (direction 0) or back (direction 1). Returns 1 or 0. */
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
  const struct lxeera* eras;
  const struct lxeyear* years;
  const struct lxemonth* months;
  u16 month_columns; /**< of the longest month name */
  u16 month_abbreviation_columns;
  const struct lxedeviation* deviations;
  lxecconv convert;
} lxecdesc;

static_assert(sizeof(lxecdesc) == 96 && offsetof(lxecdesc, eras) == 48, "lxecdesc");

extern const lxecdesc lxetnul;                          /**< the Gregorian calendar's, which has no names */
extern const lxecdesc* const lxetbn[LXE_CALENDARS + 1]; /**< by calendar number, then null */

/** The number of the calendar of that name, in either case. An unknown name gives 0 and sets *not_found, if given. */
u16 lxedget(const void* name, u64 length, u32* not_found);

/** The size of the era file of the calendar with that short name; 0 when it is missing, invalid or empty. */
u32 lxelgsz(const char* short_name);

/* Dates */

/** A Gregorian date as a calendar date with its era index. Returns 1, or 0 with a status from 80 to 89. */
i32 lxeg2u(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area);

/** A calendar date in the era `*era`, which becomes LXE_NO_ERA, as a Gregorian date. Returns as lxeg2u does. */
i32 lxeu2g(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area);

/** Adds the calendar's months to a Gregorian date and returns 1; 0 when the Gregorian arithmetic is to apply. */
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

/** Answers an item of the handle's calendar, or matches a name in any case. Returns 1, or 0 when there is none. */
i32 lxeifnd(const lxhnd* handle, lxeifndreq* request, u32 item);

VORNIK_API_END
