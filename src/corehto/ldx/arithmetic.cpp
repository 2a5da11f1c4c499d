// Adding months, days and seconds; the last day of a month and the next weekday.
#include "src/corehto/ldx/arithmetic.h"

#include <bit>

#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

/** Day numbers and month counts run through a year 0; a date that lands there goes on to the next year. */
constexpr i16 year_beyond_zero(bool forward) { return forward ? 1 : -1; }

constexpr u8 last_day_of_month(const ldxdate& date) { return static_cast<u8>(days_in_month(date.year, date.month)); }

/**
 * A date with another year, month and day, its time taken field by field. Built as one word, it is stored at once: a
 * date that was stored a field at a time holds up the next load of the whole date until every field has landed.
 */
ldxdate on_day(const ldxdate& date, i64 year, u32 month, u32 day) {
  static_assert(std::endian::native == std::endian::little && sizeof(ldxdate) == sizeof(u64));
  const u64 time = u64{date.hour} << 32U | u64{date.minute} << 40U | u64{date.second} << 48U | u64{date.filler} << 56U;
  return std::bit_cast<ldxdate>(time | static_cast<u16>(year) | u64{month} << 16U | u64{day} << 24U);
}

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

Error add_months(ldxdate& date, i32 months) { return months_later(date, months, date); }

}  // namespace vornik::date

using namespace vornik::date;

// A user calendar may write `out` before it declines, so it gets a copy of the input, which the Gregorian arithmetic
// then takes too. Otherwise the input is read a field at a time, as a date converted just before was stored.
extern "C" void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* in, i32 months) {
  ldxdate copy;
  if (has_user_calendar(ctx->handle)) {
    copy = *in;
    in = &copy;
    if (done_by_user_calendar(ctx, [&] { return lxeadm(ctx->handle, out, &copy, months, ctx->area) != 0; })) return;
  }
  ldxdate moved;
  raise_if(ctx, months_later(*in, months, moved));
  *out = moved;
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
