// The Julian and Gregorian calendars as pure functions. They are total: any bytes give some result.
#pragma once

#include <algorithm>
#include <array>
#include <bit>

#include "ldx.h"

namespace vornik::date {

inline constexpr i32 kMonthsPerYear = 12;
inline constexpr i32 kDaysPerWeek = 7;
inline constexpr i32 kSecondsPerMinute = 60;
inline constexpr i32 kSecondsPerHour = 3600;
inline constexpr i32 kSecondsPerDay = 86400;
inline constexpr i32 kNoon = 12;

inline constexpr i32 kFebruary = 2;
inline constexpr i32 kMarch = 3;
inline constexpr i32 kDecember = 12;

/** The calendar reform: 15 October 1582 followed 4 October. */
inline constexpr i32 kReformYear = 1582;
inline constexpr i32 kReformMonth = 10;
inline constexpr i32 kFirstGregorianDay = 15;
inline constexpr i32 kDroppedDays = 10;
inline constexpr i32 kFirstGregorianDayNumber = 2299161;

/**
 * A date from its fields, each cut to its width. It is built as one word so that it is stored at once: a date that
 * was stored a field at a time holds up the next load of the whole date until every field has landed. So dates are
 * changed through here, on_day() and at_time(), never a field at a time.
 */
constexpr ldxdate date_of(i64 year, u32 month, u32 day, u32 hour, u32 minute, u32 second, u32 filler = 0) {
  static_assert(std::endian::native == std::endian::little && sizeof(ldxdate) == sizeof(u64));
  const auto byte = [](u32 value, u32 index) { return u64{static_cast<u8>(value)} << (8 * index); };
  return std::bit_cast<ldxdate>(u64{static_cast<u16>(year)} | byte(month, 2) | byte(day, 3) | byte(hour, 4) |
                                byte(minute, 5) | byte(second, 6) | byte(filler, 7));
}

/**
 * The date as one word: year in the low 16 bits, then month, day, hour, minute, second and filler. A date that is
 * moved through several steps is held as its word, which the compiler keeps in one register, where it would split a
 * date record into fields and store them one by one.
 */
constexpr u64 word_of(const ldxdate& date) { return std::bit_cast<u64>(date); }
constexpr ldxdate as_date(u64 word) { return std::bit_cast<ldxdate>(word); }

/** The bits of a date's word that hold its year, month and day. */
inline constexpr u64 kDayBits = 0xFFFFFFFF;
/** Those of its hour, minute and second. */
inline constexpr u64 kTimeBits = 0xFFFFFF00000000;

/** The day's bits of a date's word. */
constexpr u32 day_bits(i64 year, u32 month, u32 day) {
  return static_cast<u32>(word_of(date_of(year, month, day, 0, 0, 0)));
}

/** The time's bits of a date's word. */
constexpr u64 time_bits(u32 hour, u32 minute, u32 second) { return word_of(date_of(0, 0, 0, hour, minute, second)); }

/** A word on another day, its time and filler kept. */
constexpr u64 on_day(u64 word, u32 day) { return (word & ~kDayBits) | day; }

/**
 * The date with another year, month and day, its time and filler kept. Only the day's bits are replaced, so that a
 * date that is moved stays one word from its load to its store.
 */
constexpr ldxdate on_day(const ldxdate& date, i64 year, u32 month, u32 day) {
  return as_date(on_day(word_of(date), day_bits(year, month, day)));
}

/** The date with another time of day, its day and filler kept. */
constexpr ldxdate at_time(const ldxdate& date, u32 hour, u32 minute, u32 second) {
  return as_date((word_of(date) & ~kTimeBits) | time_bits(hour, minute, second));
}

inline constexpr std::array<i32, 14> kDaysBeforeMonth{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

/** The remainder that is never negative. */
constexpr i32 floor_mod(i64 value, i32 divisor) {
  const auto remainder = static_cast<i32>(value % divisor);
  return remainder < 0 ? remainder + divisor : remainder;
}

constexpr i64 floor_div(i64 value, i32 divisor) { return (value - floor_mod(value, divisor)) / divisor; }

constexpr bool is_valid_year(i64 year) { return year >= LDX_FIRST_YEAR && year <= LDX_LAST_YEAR && year != 0; }

/** The first year is common, so that day 366 is the first day of the second. */
constexpr bool is_leap_year(i64 year) {
  if (year % 4 != 0) return false;
  return year > kReformYear ? year % 100 != 0 || year % 400 == 0 : year != LDX_FIRST_YEAR;
}

constexpr i32 days_in_year(i64 year) { return is_leap_year(year) ? 366 : 365; }

constexpr bool is_missing_leap_day(i32 year, i32 day_of_year) { return day_of_year == 366 && !is_leap_year(year); }

constexpr i32 days_before_month(i64 year, i32 month) {
  return kDaysBeforeMonth[std::clamp(month, 0, kDecember + 1)] + (month >= kMarch && is_leap_year(year) ? 1 : 0);
}

/** The lengths of the months of a common year, from kDaysBeforeMonth; 0 for what is no month. */
inline constexpr std::array<u8, 16> kDaysInMonth = [] {
  std::array<u8, 16> lengths{};
  for (i32 month = 1; month <= kDecember; ++month) {
    lengths[month] = static_cast<u8>(kDaysBeforeMonth[month + 1] - kDaysBeforeMonth[month]);
  }
  return lengths;
}();

/** 0 for what is no month. */
constexpr i32 days_in_month(i32 year, u8 month) {
  if (month > kDecember) return 0;
  return kDaysInMonth[month] + (month == kFebruary && is_leap_year(year) ? 1 : 0);
}

constexpr bool is_last_day_of_month(const ldxdate& date) { return date.day == days_in_month(date.year, date.month); }

/** Counts the days of the gap of 1582 too. */
constexpr i32 day_of_year(const ldxdate& date) { return days_before_month(date.year, date.month) + date.day; }

constexpr bool is_in_gap(const ldxdate& date) {
  return date.year == kReformYear && date.month == kReformMonth && date.day < kFirstGregorianDay &&
         date.day >= kFirstGregorianDay - kDroppedDays;
}

/** Moves a date of the gap of 1582 to the first Gregorian day. */
constexpr void leave_gap(ldxdate& date) {
  if (is_in_gap(date)) date = on_day(date, date.year, date.month, kFirstGregorianDay);
}

/* Day numbers */

constexpr i64 days_before_year(i64 year) {
  if (year == LDX_FIRST_YEAR) return 0;
  const i64 julian = 365 * (year - LDX_FIRST_YEAR) + (year - LDX_FIRST_YEAR - 1) / 4;
  return year <= kReformYear ? julian : julian - kDroppedDays - (year - 1501) / 100 + (year - 1201) / 400;
}

/**
 * day_number() for a month of a year after 1582, from years that start in March, so that a leap day comes last: a
 * year of 365.25 days less the century days, and months that follow a line of 30.59 days.
 */
constexpr i32 gregorian_day_number(u32 year, u32 month, u32 day) {
  constexpr u32 kDayBeforeMarchInYear0 = 1721119;
  const bool early = month < kMarch;
  const u32 years = year - (early ? 1 : 0);
  const u32 months = early ? month + kMonthsPerYear : month;  // March is 3, February 14
  const u32 centuries = years / 100;
  // 1461 x years needs more than 32 bits from year 2939745 on; the day number keeps only its low 32 bits.
  const auto year_days = static_cast<u32>(1461 * u64{years} / 4) - centuries + centuries / 4;
  const u32 month_days = (979 * months - 2919) / 32;
  return static_cast<i32>(kDayBeforeMarchInYear0 + year_days + month_days + day);
}

constexpr i32 day_number(i32 year, i32 month, i32 day) {
  if (year > kReformYear && static_cast<u32>(month - 1) < kDecember) [[likely]] {
    return gregorian_day_number(static_cast<u32>(year), static_cast<u32>(month), static_cast<u32>(day));
  }
  const bool after_gap =
      year == kReformYear && (month > kReformMonth || (month == kReformMonth && day >= kFirstGregorianDay));
  return static_cast<i32>(days_before_year(year) + days_before_month(year, month) + day -
                          (after_gap ? kDroppedDays : 0));
}

constexpr i32 day_number(const ldxdate& date) { return day_number(date.year, date.month, date.day); }

/** The day's bits of a day of `year`, counted from 1. */
constexpr u32 day_of_year_bits(i64 year, u32 day) {
  // With a February of 30 days, the months start at the multiples of 30.55 days.
  const u32 leap_day = is_leap_year(year) ? 1 : 0;
  const u32 count = 91 + (day > kDaysBeforeMonth[kMarch] + leap_day ? day + 2 - leap_day : day);
  const u32 months = 100 * count / 3055;
  return day_bits(year, months - 2, count - 3055 * months / 100);
}

/** The date on a day of `year`, counted from 1. */
constexpr ldxdate on_day_of_year(const ldxdate& date, i64 year, u32 day) {
  return as_date(on_day(word_of(date), day_of_year_bits(year, day)));
}

/** Sets month and day from a day of the date's year. */
constexpr void set_day_of_year(ldxdate& date, u32 day) { date = on_day_of_year(date, date.year, day); }

namespace detail {

inline constexpr u32 kDaysPer4Years = 1461;
inline constexpr u64 kDaysPer400Years = 146097;
inline constexpr u32 kFirstOfMarchInYear0 = 1721120;  // by the Gregorian rules

constexpr u32 julian_day_bits(u32 number) {
  const auto year = static_cast<i16>(LDX_FIRST_YEAR + static_cast<i32>(4 * number / kDaysPer4Years));
  return day_of_year_bits(year, number - static_cast<u32>(days_before_year(year)));
}

/**
 * Years that start in March have their leap day last. Four times a day's number, plus 3, splits into 400-year
 * cycles, and what is left into years by a multiplication whose high half is the year of the century and whose low
 * half, divided, the day of the year; a day of the year gives month and day the same way.
 */
[[gnu::always_inline]] constexpr u32 gregorian_day_bits(u32 number) {
  const u64 quarter_days = 4 * u64{number - kFirstOfMarchInYear0} + 3;
  const auto century = static_cast<u32>(quarter_days / kDaysPer400Years);
  const u32 in_century = static_cast<u32>(quarter_days % kDaysPer400Years) | 3;
  const u64 year_split = u64{2939745} * in_century;  // 2^32 / 1461, rounded up
  const auto day_from_march = static_cast<u32>(year_split) / (4 * 2939745);
  const u32 month_split = 2141 * day_from_march + 197913;  // 2^16 / 30.6, and the offset of March
  const bool next_year = day_from_march >= kDaysBeforeMonth[kDecember + 1] - kDaysBeforeMonth[kMarch];
  const u32 year = 100 * century + static_cast<u32>(year_split >> 32) + (next_year ? 1 : 0);
  const u32 month = (month_split >> 16) - (next_year ? kMonthsPerYear : 0);
  return day_bits(year, month, (month_split & 0xFFFF) / 2141 + 1);
}

}  // namespace detail

/** The day's bits of a positive day number. Inlined, so that a date being moved stays in registers. */
[[gnu::always_inline]] constexpr u32 day_number_bits(i32 number) {
  if (number < kFirstGregorianDayNumber) [[unlikely]]
    return detail::julian_day_bits(static_cast<u32>(number));
  return detail::gregorian_day_bits(static_cast<u32>(number));
}

/** Sets year, month and day from a positive day number. */
[[gnu::always_inline]] constexpr void set_day_number(ldxdate& date, i32 number) {
  date = as_date(on_day(word_of(date), day_number_bits(number)));
}

/* Time of day */

constexpr i32 seconds_of_day(const ldxdate& date) {
  return date.hour * kSecondsPerHour + date.minute * kSecondsPerMinute + date.second;
}

/** The time's bits of a time of the day, in seconds from midnight. */
constexpr u64 time_of_day_bits(u32 seconds) {
  return time_bits(seconds / kSecondsPerHour, seconds % kSecondsPerHour / kSecondsPerMinute,
                   seconds % kSecondsPerMinute);
}

constexpr void set_seconds_of_day(ldxdate& date, i32 seconds) {
  date = at_time(date, static_cast<u32>(seconds / kSecondsPerHour),
                 static_cast<u32>(seconds % kSecondsPerHour / kSecondsPerMinute),
                 static_cast<u32>(seconds % kSecondsPerMinute));
}

/* Weeks */

/** 0 for Monday to 6 for Sunday. */
constexpr i32 days_since_monday(i64 number) { return floor_mod(number, kDaysPerWeek); }

/** 0 for Sunday to 6 for Saturday. */
constexpr i32 days_since_sunday(i64 number) { return days_since_monday(number + 1); }

/** 1 to 7, in a week that starts `first_weekday` days after a Sunday. */
constexpr i32 weekday_number(i32 since_sunday, i32 first_weekday) {
  return floor_mod(i64{since_sunday} - first_weekday, kDaysPerWeek) + 1;
}

/** The same from a day number, with one division. */
constexpr i32 weekday_of_day(i32 number, i32 first_weekday) {
  // Day 0 is a Sunday less one day; a multiple of 7 weeks makes every difference of two i32 positive.
  constexpr i64 kWholeWeeks = i64{kDaysPerWeek} << 33;
  return static_cast<i32>(static_cast<u64>(kWholeWeeks + number + 1 - first_weekday) % kDaysPerWeek) + 1;
}

/** The day of the year on which ISO week 1 starts: -2 to 4. */
constexpr i32 iso_year_start(i32 year) {
  constexpr i32 kDayInFirstWeek = 4;
  return kDayInFirstWeek - days_since_monday(day_number(year, 1, kDayInFirstWeek));
}

constexpr i32 iso_year(const ldxdate& date) {
  const i32 day = day_of_year(date);
  if (day < iso_year_start(date.year)) return date.year - 1;
  return day - days_in_year(date.year) >= iso_year_start(date.year + 1) ? date.year + 1 : date.year;
}

/** Weeks are counted in days of the year, so those of 1582 take no notice of its gap. */
constexpr i32 iso_week(const ldxdate& date) {
  const auto week_of = [](i32 year, i32 day) { return (day - iso_year_start(year) + kDaysPerWeek) / kDaysPerWeek; };
  const i32 day = day_of_year(date);
  const i32 week = week_of(date.year, day);
  if (week == 0) return week_of(date.year - 1, day + days_in_year(date.year - 1));
  return week == 53 && iso_year_start(date.year + 1) <= 1 ? 1 : week;
}

}  // namespace vornik::date
