/*
 * Converts dates between the Gregorian calendar and the one a handle names. lxeg2u and lxeu2g go
 * through dispatch, which copies the date for a Gregorian handle and otherwise calls the
 * descriptor's converter. convert_date is the frame for such a converter: it checks the request,
 * runs one step of the given rules on a private copy, and publishes date and era only on success.
 */
#include "nls/env/calendars/conversion.h"

#include <csetjmp>

namespace vornik::nls {
namespace {

lxgstatus in_date_context(lxgstatus (*step)(Conversion&), Conversion& conversion) {
  std::jmp_buf on_error;
  // lxecerr jumps back here with a nonzero value, since longjmp turns 0 into 1. The buffer lives
  // in this frame, so the step has to run before the function returns.
  if (setjmp(on_error) != 0) return LX_STATUS_DATE_ERROR;
  // Beginning a context only reads the handle.
  ldxnbeg(conversion.context, const_cast<lxhnd*>(conversion.handle), lxecerr, &on_error, table_of(conversion.area),
          conversion.area);
  return step(conversion);
}

/** Hands a date to the handle's calendar. The Gregorian one has nothing to convert. */
i32 dispatch(const lxhnd* handle, ldxdate* out, const ldxdate& in, u32 direction, i32* era, lxglo* area) {
  const lxecdesc* calendar = find_calendar(handle, area);
  if (calendar == nullptr) return 0;
  if (handle->calendar != LXE_GREGORIAN) return calendar->convert(handle, out, &in, direction, era, area);
  *out = in;
  return 1;
}

}  // namespace

lxgstatus set_day_of_year(ldxdate& date, const lxecdesc& calendar, i32 day, bool in_leap_year) {
  // Going down from the last month, the first one that starts on or before the day must hold it.
  // If that month spans days 326 to 354 with one leap day, day 355 becomes its day 30 in a leap
  // year and fails in others. A failure leaves the date unchanged.
  for (i32 number = calendar.month_count; number >= 1; --number) {
    const lxemonth& month = calendar.months[number - 1];
    if (day < month.first_day) continue;
    if (day > month.last_day + (in_leap_year ? month.leap_days : 0)) break;
    date.month = month.number;
    date.day = static_cast<u8>(day - month.first_day + 1);
    return LX_STATUS_OK;
  }
  return LX_STATUS_BAD_CALENDAR_DAY;
}

i32 convert_date(const CalendarRules& rules, const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction,
                 i32* era, lxglo* area) {
  const lxecdesc* calendar = find_calendar(handle, area);
  if (calendar == nullptr) return 0;
  if (handle->calendar == LXE_GREGORIAN) return fail<i32>(area, LX_STATUS_NO_CALENDAR);
  if (direction > LXE_TO_GREGORIAN) return fail<i32>(area, LX_STATUS_BAD_DIRECTION);

  const bool to_calendar = direction == LXE_TO_CALENDAR;
  const auto step = to_calendar ? rules.to_calendar : rules.to_gregorian;
  ldxctx context;
  // The era is an input only on the way to Gregorian; the other direction starts without one and
  // lets the step set it.
  Conversion conversion{handle, *calendar, area, *in, to_calendar ? LXE_NO_ERA : *era, &context};
  area->status = rules.needs_context ? in_date_context(step, conversion) : step(conversion);
  if (area->status != LX_STATUS_OK) return 0;
  *out = conversion.date;
  out->filler = 0;
  *era = to_calendar ? conversion.era : LXE_NO_ERA;
  return 1;
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" void lxecerr(ldxctx* ctx, i32 error) {
  std::longjmp(*static_cast<std::jmp_buf*>(ctx->callback_argument), error);
}

extern "C" i32 lxeg2u(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area) {
  // Copied before the output is cleared, so both pointers may name the same date. A failed
  // conversion leaves the output cleared.
  const ldxdate gregorian = *in;
  *out = {};
  *era = LXE_NO_ERA;
  return dispatch(handle, out, gregorian, LXE_TO_CALENDAR, era, area);
}

extern "C" i32 lxeu2g(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32* era, lxglo* area) {
  // The era is cleared only after the conversion, which still has to read it; it is cleared on
  // failure too.
  const i32 converted = dispatch(handle, out, *in, LXE_TO_GREGORIAN, era, area);
  *era = LXE_NO_ERA;
  return converted;
}
