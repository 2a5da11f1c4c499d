// Representations, day numbers, weeks and validity.
#include <unicode/gregocal.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

/** ICU counts 29 February 4712 BC, which this calendar lacks; from March on the day numbers are the same. */
TEST(Calendar, AgreesWithIcuOnEveryDay) {
  // Day 1 is 1 January of year -4712 and February has 28 days there, so 31 + 28 = 59 ends February
  // and 60 is 1 March, the first number on which both calendars agree.
  constexpr i32 kFirstOfMarch = 60;
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar icu{*icu::TimeZone::getGMT(), status};
  Dates dates;
  for (i32 number = kFirstOfMarch; number <= LDX_LAST_DAY;) {
    icu.clear();
    icu.set(UCAL_JULIAN_DAY, number);
    ldxdate expected{static_cast<i16>(icu.get(UCAL_EXTENDED_YEAR, status)),
                     static_cast<u8>(icu.get(UCAL_MONTH, status) + 1), static_cast<u8>(icu.get(UCAL_DATE, status))};
    // ICU is slow to ask, so outside 1582 it is asked on the 1st and the days up to the 27th are
    // stepped by hand. From the 28th on it is asked daily, because the month may end, and
    // throughout 1582, because October jumps from the 4th to the 15th.
    const bool ask_daily = expected.year == 1582 || expected.day >= 28;
    for (const i32 last = ask_daily ? expected.day : 27; expected.day <= last; ++expected.day, ++number) {
      const ldxjday midnight{number, 0};
      ldxdate actual;
      ldxdfd(dates.ctx, &midnight, &actual);
      // The comparison covers the whole struct while actual starts uninitialised, so ldxdfd has to
      // write the time fields and the filler too. Year 0 converts both ways like its neighbours,
      // though ldxchk reports it as a fault.
      const bool same =
          std::memcmp(&actual, &expected, sizeof actual) == 0 &&
          ldxctj(nullptr, expected.year, expected.month, expected.day) == number &&
          ldxchk(nullptr, &actual, LDX_KIND_INTERNAL) == (actual.year == 0 ? u32{LDX_FAULT_YEAR_ZERO} : 0U);
      if (!same) FAIL() << number << " is " << show(expected) << ", not " << show(actual);
    }
  }
}

/**
 * The day numbers that ldxctj has always given after 1582, for any month and day it is handed: the Julian count of
 * days, less the dropped days and the Gregorian century days, plus the months by table.
 */
i32 counted_day_number(i64 year, i32 month, i32 day) {
  // Months outside 1 to 12 are clamped: 0 and below count no days before them, as January does,
  // and 13 and above count a whole year of 365.
  static constexpr i32 kDaysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // For 1 January 2000 this is 365 * 6712 + 6711 / 4 - 10 - 499 / 100 + 799 / 400 = 2449880 + 1677
  // - 10 - 4 + 1 = 2451544, and the day makes it 2451545.
  const i64 before_year = 365 * (year + 4712) + (year + 4711) / 4 - 10 - (year - 1501) / 100 + (year - 1201) / 400;
  const i64 before_month = kDaysBefore[std::clamp(month, 0, 13)] + (month >= 3 && leap ? 1 : 0);
  // The sum is made in 64 bits and cut to 32 at the end, so huge years and days wrap around
  // instead of overflowing.
  return static_cast<i32>(before_year + before_month + day);
}

TEST(Calendar, CountsTheDayNumbersOfEveryLaterYearAsItAlwaysHas) {
  // The day is added unchecked, so zero, negative and extreme values belong to the contract as
  // much as real days do.
  const i32 days[] = {INT_MIN, -40, 0, 1, 28, 29, 30, 31, 255, 1000, INT_MAX};
  const auto check = [&](i64 year) {
    for (i32 month = -1; month <= 14; ++month) {
      for (const i32 day : days) {
        const i32 actual = ldxctj(nullptr, static_cast<i32>(year), month, day);
        if (actual != counted_day_number(year, month, day)) FAIL() << year << "-" << month << "-" << day;
      }
    }
  };
  for (i64 year = 1583; year <= 40000; ++year) check(year);
  // The step shares no factor with 400, so the samples pass through every position of the 400-year
  // leap cycle. The 64-bit counter can step beyond INT_MAX without overflow.
  for (i64 year = 40000; year <= INT_MAX; year += 9973) check(year);
  check(INT_MAX);
}

TEST(Calendar, KnowsItsLandmarks) {
  Dates dates;
  // ldxjtc leaves the range to its callers; ldxdfd makes only dates that exist, and reports the other pairs.
  struct Case {
    ldxjday moment;
    // What ldxdfd gives, as show() writes it or as the error it raises.
    const char* date;
    const char* day;  // of ldxjtc
  };
  // The neighbours 2299160 and 2299161 span the dropped days of 1582. Year 0 is counted and is a
  // leap year: 1721424 - 1721058 = 366. A second outside 0 to 86399 raises 1853, a day outside 1
  // to LDX_LAST_DAY raises 1854.
  const Case cases[] = {
      {{1, 86399}, "-4712-01-01 23:59:59", "-4712-01-01"},
      {{59, 0}, "-4712-02-28", "-4712-02-28"},
      {{366, 0}, "-4711-01-01", "-4711-01-01"},
      {{1721057, 0}, "-1-12-31", "-1-12-31"},
      {{1721058, 0}, "0-01-01", "0-01-01"},
      {{1721424, 0}, "1-01-01", "1-01-01"},
      {{2299160, 0}, "1582-10-04", "1582-10-04"},
      {{2299161, 0}, "1582-10-15", "1582-10-15"},
      {{LDX_LAST_DAY, 0}, "9999-12-31", "9999-12-31"},
      {{2451545, 86400}, "error 1853", "2000-01-01"},
      {{2451545, -1}, "error 1853", "2000-01-01"},
      {{2451545, INT32_MIN}, "error 1853", "2000-01-01"},
      {{5373485, 0}, "error 1854", "10000-01-01"},
      {{INT32_MAX, 0}, "error 1854", "-23342-06-03"},  // in 16 bits
      {{0, 0}, "error 1854", "error 1854"},
      {{-5, 0}, "error 1854", "error 1854"},
  };
  for (const auto& [moment, expected, day] : cases) {
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxdfd(dates.ctx, &moment, out); }), expected);
    // result_of hands over a zeroed date, so the time that ldxjtc does not take shows as midnight
    // and is left out of the text.
    EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxjtc(dates.ctx, moment.day, &out->year, &out->month, &out->day); }),
              day);
  }
  // 5 October 1582 was dropped, yet ldxctj still numbers it, as the day after the 4th, which is
  // also the number of the 15th.
  EXPECT_EQ(ldxctj(nullptr, 1582, 10, 5), 2299161);
  // ldxdyc gets no year field to fill, hence the 0 in the result. Day 366 exists in 2024 but not
  // in 1900, a century year without a leap day.
  EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxdyc(dates.ctx, 2024, 366, &out->month, &out->day); }), "0-12-31");
  EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxdyc(dates.ctx, 1900, 366, &out->month, &out->day); }), "error 1848");
}

TEST(Calendar, PutsEveryGregorianDayInTheIsoWeekOfItsThursday) {
  using namespace std::chrono;
  // The chrono calendar applies the Gregorian rules to all years, so the comparison has to begin
  // after the change of 1582.
  for (sys_days day = 1584y / January / 1; day <= sys_days{2400y / December / 31}; day += days{1}) {
    const year_month_day civil{day};
    // iso_encoding runs from Monday 1 to Sunday 7, so Monday looks 3 days ahead and Sunday 3 days
    // back. Friday 1 January 2021 goes to Thursday 31 December 2020, day 365 of that year counted
    // from 0, which is week 365 / 7 + 1 = 53 of 2020.
    const sys_days thursday = day + days{4 - static_cast<i32>(weekday{day}.iso_encoding())};
    const year iso_year = year_month_day{thursday}.year();
    const ldxdate value{static_cast<i16>(int{civil.year()}), static_cast<u8>(unsigned{civil.month()}),
                        static_cast<u8>(unsigned{civil.day()})};
    ASSERT_EQ(ldxisy(nullptr, &value), int{iso_year}) << show(value);
    ASSERT_EQ(ldxisw(nullptr, &value), (thursday - sys_days{iso_year / January / 1}).count() / 7 + 1) << show(value);
  }
}

TEST(Calendar, StartsTheWeekWhereTheTerritoryDoes) {
  constexpr i32 kASunday = 2445029;
  EXPECT_EQ(ldxdow(Dates{}.ctx, kASunday), 1);
  // The result is the position in the territory's week: a Sunday is 7 where weeks start on Monday
  // and 2 where they start on Saturday.
  EXPECT_EQ(ldxdow(Dates{"GERMAN_GERMANY"}.ctx, kASunday), 7);
  EXPECT_EQ(ldxdow(Dates{"ARABIC_EGYPT"}.ctx, kASunday), 2);
  EXPECT_EQ(ldxdow(Dates{"GERMAN_GERMANY"}.ctx, 7), 1);
  // On any day number, in a week counted from Sunday 28 February 1982 and the territory's first day.
  std::mt19937 random{7};
  for (const char* specification : {kAmerican, "GERMAN_GERMANY", "ARABIC_EGYPT"}) {
    Dates dates{specification};
    // Days from Sunday to the first day of the territory's week: 0 for Sunday, 1 for Monday, 6 for
    // Saturday.
    const auto first = static_cast<i32>(lxhninfo(dates.ctx->handle, LX_ITEM_FIRST_WEEKDAY, dates.ctx->area));
    for (int i = 0; i < 2000; ++i) {
      const i32 number = i < 2 ? (i == 0 ? INT_MIN : INT_MAX) : static_cast<i32>(random());
      // The 64-bit subtraction keeps INT_MIN from overflowing. The remainder takes the sign of the
      // dividend, so a negative one is lifted by 7 below: for a Sunday in Germany, -1 becomes 6
      // and the answer 7.
      const i64 remainder = (i64{number} - first - kASunday) % 7;
      ASSERT_EQ(ldxdow(dates.ctx, number), (remainder < 0 ? remainder + 7 : remainder) + 1) << number;
    }
  }
}

TEST(ExternalDate, RoundTripsEveryYearInTheOrderOfTime) {
  ldxextdate previous{};
  for (i16 year = LDX_FIRST_YEAR; year <= LDX_LAST_YEAR; ++year) {
    const ldxdate value{year, 12, 31, 23, 0, 59};
    ldxextdate external;
    ldxite(nullptr, &value, &external);
    // Plain byte comparison has to order the years, negative ones included, which is why century
    // and year are stored with 100 added: -4712 becomes 53, 88 and year 0 becomes 100, 100.
    ASSERT_GT(std::memcmp(&external, &previous, sizeof external), 0) << year;
    ASSERT_EQ(ldxchk(nullptr, &external, LDX_KIND_EXTERNAL), year == 0 ? u32{LDX_FAULT_YEAR_ZERO} : 0U) << year;
    // A filler set beforehand shows whether ldxeti clears it; the comparison below includes that
    // byte.
    ldxdate back{.filler = 1};
    ldxeti(nullptr, &external, &back);
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << year;
    previous = external;
  }
  // After the loop previous holds 9999: 99 + 100 twice, month and day as they are, and 23:00:59
  // with one added to hour, minute and second.
  const ldxextdate expected{199, 199, 12, 31, 24, 1, 60};
  EXPECT_EQ(std::memcmp(&previous, &expected, sizeof expected), 0);
}

TEST(Validity, NamesEachFault) {
  // Each field has a bit for being wrong, and a value below its range may add the next bit: year
  // -4713 gives 0x30, an excessive one 0x10. 29 February passes in 1500, a Julian leap year, but
  // not in 1900 or in -4712.
  const std::pair<ldxextdate, u32> external[] = {
      {{119, 100, 2, 29, 1, 1, 1}, 0x0001},  {{115, 100, 2, 29, 1, 1, 1}, 0},      {{53, 88, 2, 29, 1, 1, 1}, 0x0001},
      {{115, 182, 10, 10, 1, 1, 1}, 0x1000}, {{120, 124, 1, 1, 1, 1, 201}, 0x400}, {{}, 0x0FFF},
      {{53, 87, 1, 1, 1, 1, 1}, 0x30},       {{120, 0, 1, 1, 1, 1, 1}, 0x30},      {{120, 200, 1, 1, 25, 61, 1}, 0x150},
      {{120, 124, 255, 31, 1, 1, 1}, 0x4},   {{120, 124, 13, 32, 1, 1, 1}, 0x5},
  };
  for (const auto& [value, faults] : external) EXPECT_EQ(ldxchk(nullptr, &value, LDX_KIND_EXTERNAL), faults);

  const std::pair<const char*, u32> internal[] = {
      {"10000-04-31", 0x11}, {"-4713-00-00", 0x3F}, {"2024-01-01 24:60:255", 0x540}, {"1582-10-14", 0x1000}};
  for (const auto& [text, faults] : internal) {
    const ldxdate value = date(text);
    EXPECT_EQ(ldxchk(nullptr, &value, LDX_KIND_INTERNAL), faults) << text;
  }

  const std::pair<ldxjday, u32> julian[] = {
      {{LDX_LAST_DAY, 86399}, 0}, {{5373485, 0}, 0x1}, {{0, 0}, 0x3}, {{1, 86400}, 0x400}, {{1, -1}, 0x400}};
  for (const auto& [value, faults] : julian) EXPECT_EQ(ldxchk(nullptr, &value, LDX_KIND_JULIAN), faults);
  // An unknown kind is reported before the value is looked at, so even a null value passes
  // through.
  EXPECT_EQ(ldxchk(nullptr, nullptr, 5), 0x8000U);
}

}  // namespace
}  // namespace vornik::test
