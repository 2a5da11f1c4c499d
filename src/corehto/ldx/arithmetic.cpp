// Adding months, days and seconds; the last day of a month and the next weekday.
#include "src/corehto/ldx/arithmetic.h"

#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

/** Day numbers and month counts run through a year 0; a date that lands there goes on to the next year. */
constexpr i16 year_beyond_zero(bool forward) { return forward ? 1 : -1; }

constexpr u8 last_day_of_month(const ldxdate& date) { return static_cast<u8>(days_in_month(date.year, date.month)); }

}  // namespace

Error add_days(ldxdate& date, i32 days, i32 seconds) {
  i64 all_days = days;
  if (seconds != 0) {
    const i64 since_midnight = i64{seconds} + seconds_of_day(date);
    all_days += floor_div(since_midnight, kSecondsPerDay);
    set_seconds_of_day(date, floor_mod(since_midnight, kSecondsPerDay));
  }
  if (all_days == 0) return LDX_OK;

  const i64 number = all_days + day_number(date);
  if (number < 1 || number > LDX_LAST_DAY) return LDX_ERROR_YEAR;
  set_day_number(date, static_cast<i32>(number));
  if (date.year == 0) {
    date.year = year_beyond_zero((days != 0 ? days : seconds) > 0);
    date.day = std::min(date.day, last_day_of_month(date));
  }
  return LDX_OK;
}

Error add_months(ldxdate& date, i32 months) {
  const i64 count = i64{date.year} * kMonthsPerYear + date.month - 1 + months;
  i64 year = floor_div(count, kMonthsPerYear);
  if (year == 0) year = year_beyond_zero(date.year <= 0);
  if (!is_valid_year(year)) return LDX_ERROR_YEAR;

  const bool was_last_day = is_last_day_of_month(date);
  date.year = static_cast<i16>(year);
  date.month = static_cast<u8>(floor_mod(count, kMonthsPerYear) + 1);
  date.day = was_last_day ? last_day_of_month(date) : std::min(date.day, last_day_of_month(date));
  leave_gap(date);
  return LDX_OK;
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* in, i32 months) {
  ldxdate date = *in;
  if (done_by_user_calendar(ctx, [&] { return lxeadm(ctx->handle, out, &date, months, ctx->area) != 0; })) return;
  raise_if(ctx, add_months(date, months));
  *out = date;
}

extern "C" void ldxads(ldxctx* ctx, ldxdate* out, const ldxdate* in, const ldxjday* distance) {
  *out = *in;
  raise_if(ctx, add_days(*out, distance->day, distance->seconds));
}

extern "C" void ldxldd(ldxctx* ctx, ldxdate* out, const ldxdate* in) {
  ldxdate date = *in;
  if (done_by_user_calendar(ctx, [&] { return lxeldd(ctx->handle, out, &date, ctx->area) != 0; })) return;
  date.day = last_day_of_month(date);
  *out = date;
}

extern "C" void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* in, i8 weekday) {
  const i32 ahead = weekday - ldxdow(ctx, day_number(*in));
  *out = *in;
  raise_if(ctx, add_days(*out, ahead > 0 ? ahead : ahead + kDaysPerWeek));
}
