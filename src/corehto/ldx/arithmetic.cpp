// Adding months, days and seconds; the last day of a month and the next weekday.
#include "src/corehto/ldx/arithmetic.h"

#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

/** Day numbers and month counts run through a year 0; a date that lands there goes on to the next year. */
constexpr i16 year_beyond_zero(bool forward) { return forward ? 1 : -1; }

constexpr u8 last_day_of_month(const ldxdate& date) { return static_cast<u8>(days_in_month(date.year, date.month)); }

/** The year and month, counted from 0, of a month count; the floor of a division by 12 that may be negative. */
struct YearAndMonth {
  i64 year;
  u32 month;
};

constexpr YearAndMonth split_months(i64 count) {
  // Offset by a multiple of 12 that makes every count of i16 years and i32 months positive, to divide unsigned.
  constexpr u64 kOffsetYears = u64{1} << 32;
  const u64 offset = static_cast<u64>(count) + kOffsetYears * kMonthsPerYear;
  return {static_cast<i64>(offset / kMonthsPerYear - kOffsetYears), static_cast<u32>(offset % kMonthsPerYear)};
}

/** The Gregorian month arithmetic. It reads `date` once, and writes `out` once, after the last read. */
[[gnu::always_inline]] inline Error months_later(const ldxdate& date, i32 months, ldxdate& out) {
  const u64 from = word_of(date);
  const ldxdate in = as_date(from);
  const auto [counted_year, months_into_year] = split_months(i64{in.year} * kMonthsPerYear + in.month - 1 + months);
  const i64 year = counted_year != 0 ? counted_year : year_beyond_zero(in.year <= 0);
  if (!is_valid_year(year)) [[unlikely]]
    return LDX_ERROR_YEAR;

  const auto month = static_cast<u8>(months_into_year + 1);
  const auto last_day = static_cast<u32>(days_in_month(static_cast<i32>(year), month));
  u32 day = is_last_day_of_month(in) ? last_day : std::min<u32>(in.day, last_day);
  // Out of the gap of 1582, as leave_gap() does.
  if (year == kReformYear && month == kReformMonth && day < kFirstGregorianDay &&
      day >= kFirstGregorianDay - kDroppedDays) [[unlikely]] {
    day = kFirstGregorianDay;
  }
  out = as_date(on_day(from, day_bits(year, month, day)));
  return LDX_OK;
}

/**
 * Moves a date's word to another day number, going forward or back; the numbers of year 0 go on to year 1, or back to
 * -1. A number outside the dates leaves the date as it is.
 */
[[gnu::always_inline]] inline Error move_to_day(u64& word, i64 number, bool forward) {
  if (number < 1 || number > LDX_LAST_DAY) [[unlikely]]
    return LDX_ERROR_YEAR;
  word = on_day(word, day_number_bits(static_cast<i32>(number)));
  if (static_cast<i16>(word) == 0) [[unlikely]] {
    const ldxdate moved = as_date(word);
    const i16 year = year_beyond_zero(forward);
    word = word_of(on_day(moved, year, moved.month, std::min<u32>(moved.day, days_in_month(year, moved.month))));
  }
  return LDX_OK;
}

/**
 * ldxads. The date is moved as one word and written to `out` once; a failed move leaves `out` with the new time of
 * day, as ldxads always has.
 */
[[gnu::always_inline]] inline Error days_later(const ldxdate& date, i32 days, i32 seconds, ldxdate& out) {
  u64 moved = word_of(date);
  i64 all_days = days;
  if (seconds != 0) {
    const i64 since_midnight = i64{seconds} + seconds_of_day(as_date(moved));
    i64 time = since_midnight;
    if (static_cast<u64>(since_midnight) >= kSecondsPerDay) [[unlikely]] {
      all_days += floor_div(since_midnight, kSecondsPerDay);
      time = floor_mod(since_midnight, kSecondsPerDay);
    }
    moved = (moved & ~kTimeBits) | time_of_day_bits(static_cast<u32>(time));
  }
  Error error = LDX_OK;
  // The day number is the input's, counted beside the seconds rather than after them.
  if (all_days != 0) error = move_to_day(moved, all_days + day_number(date), (days != 0 ? days : seconds) > 0);
  out = as_date(moved);
  return error;
}

/**
 * Whether a Gregorian date that is a few days later lies in the same month, so that its day of the month is merely
 * counted on; the dates of 1582 and beyond 9999 are left to the day numbers.
 */
constexpr bool stays_in_month(const ldxdate& date, i32 days) {
  return date.year > kReformYear && date.year <= LDX_LAST_YEAR && days > 0 &&
         date.day + days <= days_in_month(date.year, date.month);
}

/** ldxnxd's move, once the days ahead are known. */
[[gnu::noinline]] void move_days_ahead(ldxctx* ctx, ldxdate* out, u64 date, i32 number, i32 ahead) {
  const Error error = ahead != 0 ? move_to_day(date, i64{number} + ahead, ahead > 0) : LDX_OK;
  *out = as_date(date);
  raise_if(ctx, error);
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
  const u64 date = word_of(*in);
  *out = as_date(on_day(date, day_bits(in->year, in->month, last_day_of_month(*in))));
}

// The day number is counted once, for the weekday and the move.
extern "C" void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* in, i8 weekday) {
  const i32 first = first_day_of_week(ctx);
  const u64 date = word_of(*in);
  const i32 number = day_number(as_date(date));
  i32 ahead = weekday - weekday_of_day(number, first);
  if (ahead <= 0) ahead += kDaysPerWeek;
  if (stays_in_month(as_date(date), ahead)) [[likely]] {
    *out = as_date(date + (static_cast<u64>(ahead) << 24));  // the day's byte, which cannot overflow
    return;
  }
  move_days_ahead(ctx, out, date, number, ahead);
}
