// Truncating and rounding a date to a unit. Rounding moves the date on by half a unit and then truncates.
#include "ldxfmt.h"
#include "src/corehto/ldx/arithmetic.h"
#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/scanner.h"

namespace vornik::date {
namespace {

// Cuts a date down to the start of a unit, or rounds it there. ldxgpc compiles the unit's text to
// an item code, and ldxtrn and ldxrnd map such a code to a Unit through a table. truncate clears
// the time before the day is moved. ldxrnd calls add_half_unit first, whose result need only lie
// in the right unit, because truncate then finds where that unit starts. Both work on a copy and
// hand it to store_then_raise with the error.
enum class Unit : u8 {
  None,
  Century,
  IsoYear,
  Year,
  Quarter,
  Month,
  IsoWeek,
  WeekOfYear,
  WeekOfMonth,
  Week,
  Day,
  Hour,
  Minute
};

// Elements that no line below names stay Unit::None, the enumerator with value 0.
constexpr auto kUnitOfElement = [] {
  std::array<Unit, 256> units{};
  const auto name = [&](Unit unit, std::initializer_list<u8> codes) {
    for (const u8 code : codes) units[code] = unit;
  };
  name(Unit::Century, {LDX_ITEM_CC, LDX_ITEM_SCC});
  name(Unit::IsoYear, {LDX_ITEM_I, LDX_ITEM_IY, LDX_ITEM_IYY, LDX_ITEM_IYYY});
  name(Unit::Year, {LDX_ITEM_Y, LDX_ITEM_YY, LDX_ITEM_YYY, LDX_ITEM_YYYY, LDX_ITEM_SYYYY, LDX_ITEM_NYYYY, LDX_ITEM_YEAR,
                    LDX_ITEM_SYEAR, LDX_ITEM_RR, LDX_ITEM_RRRR});
  name(Unit::Quarter, {LDX_ITEM_Q});
  name(Unit::Month, {LDX_ITEM_MM, LDX_ITEM_MONTH, LDX_ITEM_MON, LDX_ITEM_RM});
  name(Unit::IsoWeek, {LDX_ITEM_IW});
  name(Unit::WeekOfYear, {LDX_ITEM_WW});
  name(Unit::WeekOfMonth, {LDX_ITEM_W});
  name(Unit::Week, {LDX_ITEM_D, LDX_ITEM_DAY, LDX_ITEM_DY});
  name(Unit::Day, {LDX_ITEM_DD, LDX_ITEM_DDD, LDX_ITEM_J});
  name(Unit::Hour, {LDX_ITEM_HH24, LDX_ITEM_HH12});
  name(Unit::Minute, {LDX_ITEM_MI});
  return units;
}();

constexpr Unit unit_of(u32 code) { return kUnitOfElement[static_cast<u8>(code)]; }

constexpr i32 kYearsPerCentury = 100;
constexpr i32 kMonthsPerQuarter = 3;
constexpr i32 kJuly = 7;
constexpr i32 kSecondHalfOfMonth = 16;

/** The first of the run of `length` values, counted from 1, that holds `value`. */
constexpr i32 start_of_run(i32 value, i32 length) { return value - (value - 1) % length; }

// Years above 0 are grouped from 1, so 2000 gives 2000 - 1999 % 100 = 1901. Negative years go down
// to a multiple of 100, so -150 gives -200.
constexpr i32 first_year_of_century(i32 year) {
  return year > 0 ? start_of_run(year, kYearsPerCentury) : year - floor_mod(year, kYearsPerCentury);
}

// The range is tested before the date changes, so a refused year leaves `date` as it was.
Error go_to_new_year(ldxdate& date, i32 year) {
  if (year < LDX_FIRST_YEAR || year > LDX_LAST_YEAR) return LDX_ERROR_YEAR;
  date = on_day(date, year, 1, 1);
  return LDX_OK;
}

Error go_to_monday(ldxdate& date) { return add_days(date, -days_since_monday(day_number(date))); }

// The start counts January 1 as 1, hence the - 1. A start of -2 moves three days back, to December
// 29 of the year before.
Error go_to_iso_new_year(ldxdate& date, i32 year) {
  if (const Error error = go_to_new_year(date, year)) return error;
  return add_days(date, iso_year_start(year) - 1);
}

// Month and day are set together, so truncating May 31 to its quarter gives April 1 without
// passing through April 31.
Error go_to_first_of_month(ldxdate& date, i32 month) {
  date = on_day(date, date.year, static_cast<u32>(month), 1);
  return LDX_OK;
}

/** Moves to the first day of a unit of a day or longer. */
Error go_to_first_day(ldxctx* ctx, ldxdate& date, Unit unit) {
  switch (unit) {
    case Unit::Century: return go_to_new_year(date, first_year_of_century(date.year));
    case Unit::IsoYear: return go_to_iso_new_year(date, iso_year(date));
    case Unit::Year: return go_to_new_year(date, date.year);
    case Unit::Quarter: return go_to_first_of_month(date, start_of_run(date.month, kMonthsPerQuarter));
    case Unit::Month: return go_to_first_of_month(date, date.month);
    case Unit::IsoWeek: return go_to_monday(date);
    case Unit::Week: return add_days(date, 1 - ldxdow(ctx, day_number(date)));
    case Unit::WeekOfYear:
      // Weeks count from January 1, whatever its weekday: day 10 gives 10 - 9 % 7 = 8.
      set_day_of_year(date, static_cast<u32>(start_of_run(day_of_year(date), kDaysPerWeek)));
      return LDX_OK;
    case Unit::WeekOfMonth:
      date = on_day(date, date.year, date.month, static_cast<u32>(start_of_run(date.day, kDaysPerWeek)));
      return LDX_OK;
    default: return LDX_OK;
  }
}

Error truncate(ldxctx* ctx, ldxdate& date, Unit unit) {
  // The eras have no entry in the table either, so they end here with the date unchanged.
  if (unit == Unit::None) return LDX_ERROR_NOT_A_UNIT;
  if (unit == Unit::Minute) {
    date = at_time(date, date.hour, date.minute, 0);
    return LDX_OK;
  }
  if (unit == Unit::Hour) {
    date = at_time(date, date.hour, 0, 0);
    return LDX_OK;
  }
  date = at_time(date, 0, 0, 0);
  return go_to_first_day(ctx, date, unit);
}

/** There is no year 0 to land in. The range is checked once the date is truncated. */
void add_years(ldxdate& date, i32 years) {
  const i32 year = date.year + years;
  date = on_day(date, year == 0 ? 1 : year, date.month, date.day);
}

// The integer division gives three days, and the seconds add the other twelve hours. Thursday noon
// reaches Monday 00:00, while a second earlier still ends on Sunday.
Error add_half_week(ldxdate& date) { return add_days(date, kDaysPerWeek / 2, kSecondsPerDay / 2); }

Error add_half_week_within_year(ldxdate& date) {
  const ldxdate start = date;
  const Error error = add_half_week(date);
  // Half a week can cross the end of the year only from December, so day 31 exists. December 30 at
  // noon would reach January 3 and is held at December 31.
  if (date.year != start.year) date = on_day(start, start.year, start.month, 31);
  return error;
}

/** A month of four weeks has no fifth to stay in. */
Error add_half_week_within_month(ldxdate& date) {
  constexpr u8 kFifthWeek = 4 * kDaysPerWeek + 1;
  const ldxdate start = date;
  const Error error = add_half_week(date);
  // April 28 at noon would reach May 2 and goes to April 29 instead. In a February of 28 days, the
  // 26th at noon reaches March 2, which truncate then takes to March 1.
  if (date.month != start.month && days_in_month(start.year, start.month) >= kFifthWeek)
    date = on_day(start, start.year, start.month, kFifthWeek);
  return error;
}

// May 16 and all of June are in the second half of their quarter; May 15 is not.
constexpr bool is_in_second_half_of_quarter(const ldxdate& date) {
  const i32 months_before = (date.month - 1) % kMonthsPerQuarter;
  return months_before == 2 || (months_before == 1 && date.day >= kSecondHalfOfMonth);
}

/** Moves a date that lies in the second half of its unit into the next unit. */
Error add_half_unit(ldxdate& date, Unit unit) {
  switch (unit) {
    // 1950 becomes 2000, which truncates to 1901, while 1951 becomes 2001 and starts the next
    // century.
    case Unit::Century: add_years(date, kYearsPerCentury / 2); return LDX_OK;
    case Unit::IsoYear:
    case Unit::Year:
      // This has to come before July is set, as it asks for the original month. December 30, 2024
      // becomes July 30, 2025. July has 31 days, so any day fits.
      if (date.month >= kJuly) add_years(date, 1);
      date = on_day(date, date.year, kJuly, date.day);  // in the middle, the ISO year is the year
      return LDX_OK;
    // Two months lead into the next quarter from either month: May goes to July and June to
    // August. A single month would leave May in its own quarter.
    case Unit::Quarter: return is_in_second_half_of_quarter(date) ? add_months(date, 2) : LDX_OK;
    case Unit::Month: return date.day >= kSecondHalfOfMonth ? add_months(date, 1) : LDX_OK;
    case Unit::IsoWeek:
    case Unit::WeekOfYear: return add_half_week_within_year(date);
    case Unit::WeekOfMonth: return add_half_week_within_month(date);
    case Unit::Week: return add_half_week(date);
    case Unit::Day: return add_days(date, 0, kSecondsPerDay / 2);
    case Unit::Hour: return add_days(date, 0, kSecondsPerHour / 2);
    case Unit::Minute: return add_days(date, 0, kSecondsPerMinute / 2);
    default: return LDX_ERROR_NOT_A_UNIT;
  }
}

/** The eras pass for units here, although no date can be rounded to one. */
Error read_unit(ldxctx* ctx, Bytes text, u32& code) {
  ldxfmt items[254];
  FormatScanner scanner{ctx, text, items};
  const Scanned first = scanner.next();
  if (first.error != LDX_OK) return first.error;
  code = first.code;
  // FM makes no item, so "FMYYYY" reads as YYYY. An empty text gives LDX_ITEM_END, which has no
  // unit and fails here.
  if (unit_of(code) == Unit::None && code != LDX_ITEM_E && code != LDX_ITEM_EE) return LDX_ERROR_NOT_A_UNIT;
  const Scanned second = scanner.next();
  if (second.error != LDX_OK) return second.error;
  return second.code == LDX_ITEM_END ? LDX_OK : LDX_ERROR_SEVERAL_UNITS;
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" u32 ldxgpc(ldxctx* ctx, const void* text, u64 length) {
  u32 code = 0;
  with_nls(ctx, [&] { return read_unit(ctx, bytes_of(text, length), code); });
  return code;
}

extern "C" void ldxtrn(ldxctx* ctx, ldxdate* out, const ldxdate* in, u32 unit) {
  ldxdate date = *in;
  const Error error = truncate(ctx, date, unit_of(unit));
  store_then_raise(ctx, out, date, error);
}

extern "C" void ldxrnd(ldxctx* ctx, ldxdate* out, const ldxdate* in, u32 unit) {
  ldxdate date = *in;
  Error error = add_half_unit(date, unit_of(unit));
  if (error == LDX_OK) error = truncate(ctx, date, unit_of(unit));
  store_then_raise(ctx, out, date, error);
}
