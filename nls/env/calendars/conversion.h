// What the conversions of all calendars share.
//
// An error of DATE leaves a conversion by longjmp: no destructor may be pending where a day number becomes a date.
#pragma once

#include <span>

#include "lxe.h"
#include "nls/env/objects.h"

namespace vornik::nls {

/** The descriptor of the handle's calendar; null with LX_STATUS_UNKNOWN_CALENDAR. Clears the status first. */
inline const lxecdesc* find_calendar(const lxhnd* handle, lxglo* area) {
  area->status = LX_STATUS_OK;
  return handle->calendar < LXE_CALENDARS ? lxetbn[handle->calendar]
                                          : fail<const lxecdesc*>(area, LX_STATUS_UNKNOWN_CALENDAR);
}

/** Null for a number that no month has. */
inline const lxemonth* month_at(const lxecdesc& calendar, i32 number) {
  return number >= 1 && number <= calendar.month_count ? &calendar.months[number - 1] : nullptr;
}

/** Between two calendar dates, without regard to their days. */
inline i32 months_between(const lxecdesc& calendar, const ldxdate& later, const ldxdate& earlier) {
  return (later.year - earlier.year) * calendar.month_count + later.month - earlier.month;
}

inline i32 day_number(const ldxdate& date) { return ldxctj(nullptr, date.year, date.month, date.day); }

/** Whether a year, which counts from 0, is marked in a table of one leap cycle. */
inline bool is_leap_in(std::span<const u8> cycle, i32 year) { return year >= 0 && cycle[year % cycle.size()] != 0; }

/** Sets month and day from a day of the year, counted from 1. Fails for a day that no month has. */
lxgstatus set_day_of_year(ldxdate& date, const lxecdesc& calendar, i32 day, bool in_leap_year);

/** One date on its way from one calendar to the other. Its time of day is never touched. */
struct Conversion {
  const lxhnd* handle;
  const lxecdesc& calendar;
  lxglo* area;
  ldxdate date;
  i32 era;
  ldxctx* context;  // begun only for rules that need it

  /** Makes `date` the Gregorian date of a day number. */
  void set_day_number(i32 number) { ldxjtc(context, number, &date.year, &date.month, &date.day); }
};

struct CalendarRules {
  lxgstatus (*to_calendar)(Conversion&);
  lxgstatus (*to_gregorian)(Conversion&);
  bool needs_context = true;  // false where DATE can raise no error
};

/** An lxecconv under the given rules. */
i32 convert_date(const CalendarRules& rules, const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction,
                 i32* era, lxglo* area);

}  // namespace vornik::nls
