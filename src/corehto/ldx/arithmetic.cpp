// Adding months, days and seconds; the last day of a month and the next weekday.
#include "src/corehto/ldx/arithmetic.h"

#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

/** Day numbers and month counts run through a year 0; a date that lands there goes on to the next year. */
constexpr i16 year_beyond_zero(bool forward) { return forward ? 1 : -1; }

constexpr u8 last_day_of_month(const ldxdate& date) { return static_cast<u8>(days_in_month(date.year, date.month)); }

/** The Gregorian month arithmetic. It reads `date` a field at a time, and writes `out` once, after the last read. */
[[gnu::always_inline]] inline Error months_later(const ldxdate& date, i32 months, ldxdate& out) {
  const i64 count = i64{date.year} * kMonthsPerYear + date.month - 1 + months;
  // Rounded down, from one division.
  i64 year = count / kMonthsPerYear;
  i64 months_into_year = count % kMonthsPerYear;
  if (months_into_year < 0) {
    months_into_year += kMonthsPerYear;
    --year;
  }
  if (year == 0) year = year_beyond_zero(date.year <= 0);
  if (!is_valid_year(year)) return LDX_ERROR_YEAR;

  const auto month = static_cast<u8>(months_into_year + 1);
  const auto last_day = static_cast<u32>(days_in_month(static_cast<i32>(year), month));
  u32 day = is_last_day_of_month(date) ? last_day : std::min<u32>(date.day, last_day);
  // Out of the gap of 1582, as leave_gap() does.
  if (year == kReformYear && month == kReformMonth && day < kFirstGregorianDay &&
      day >= kFirstGregorianDay - kDroppedDays) [[unlikely]] {
    day = kFirstGregorianDay;
  }
  out = on_day(date, year, month, day);
  return LDX_OK;
}

/**
 * ldxads. The date is moved in a local copy and written to `out` once; a failed move leaves `out` with the new time
 * of day, as ldxads always has.
 */
[[gnu::always_inline]] inline Error days_later(const ldxdate& date, i32 days, i32 seconds, ldxdate& out) {
  ldxdate moved = date;
  i64 all_days = days;
  if (seconds != 0) {
    const i64 since_midnight = i64{seconds} + seconds_of_day(moved);
    all_days += floor_div(since_midnight, kSecondsPerDay);
    set_seconds_of_day(moved, floor_mod(since_midnight, kSecondsPerDay));
  }
  if (all_days != 0) {
    const i64 number = all_days + day_number(moved);
    if (number < 1 || number > LDX_LAST_DAY) {
      out = packed(moved);
      return LDX_ERROR_YEAR;
    }
    set_day_number(moved, static_cast<i32>(number));
    if (moved.year == 0) {
      const i16 year = year_beyond_zero((days != 0 ? days : seconds) > 0);
      moved = on_day(moved, year, moved.month, std::min<u32>(moved.day, days_in_month(year, moved.month)));
    }
  }
  out = packed(moved);
  return LDX_OK;
}

}  // namespace

Error add_days(ldxdate& date, i32 days, i32 seconds) { return days_later(date, days, seconds, date); }

Error add_months(ldxdate& date, i32 months) { return months_later(date, months, date); }

}  // namespace vornik::date

using namespace vornik::date;

/**
 * A user calendar may write `out` before it declines, so it is given a copy of the input, which the Gregorian
 * arithmetic then takes too. The date to read, or null when the user calendar has done the operation. Without a user
 * calendar the input is read where it is.
 */
template <class Operation>
const ldxdate* unless_user_calendar(ldxctx* ctx, const ldxdate* in, ldxdate& copy, Operation operation) {
  if (!has_user_calendar(ctx->handle)) return in;
  copy = *in;
  return done_by_user_calendar(ctx, [&] { return operation(&copy); }) ? nullptr : &copy;
}

extern "C" void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* in, i32 months) {
  ldxdate copy;
  in = unless_user_calendar(ctx, in, copy,
                            [&](ldxdate* date) { return lxeadm(ctx->handle, out, date, months, ctx->area) != 0; });
  if (in == nullptr) return;
  ldxdate moved;
  // An error callback may return; then `out` keeps what it held.
  if (const Error error = months_later(*in, months, moved); error != LDX_OK) return ldxerr(ctx, error);
  *out = moved;
}

extern "C" void ldxads(ldxctx* ctx, ldxdate* out, const ldxdate* in, const ldxjday* distance) {
  raise_if(ctx, days_later(*in, distance->day, distance->seconds, *out));
}

extern "C" void ldxldd(ldxctx* ctx, ldxdate* out, const ldxdate* in) {
  ldxdate copy;
  in = unless_user_calendar(ctx, in, copy,
                            [&](ldxdate* date) { return lxeldd(ctx->handle, out, date, ctx->area) != 0; });
  if (in == nullptr) return;
  *out = on_day(*in, in->year, in->month, last_day_of_month(*in));
}

extern "C" void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* in, i8 weekday) {
  const i32 ahead = weekday - ldxdow(ctx, day_number(*in));
  raise_if(ctx, days_later(*in, ahead > 0 ? ahead : ahead + kDaysPerWeek, 0, *out));
}
