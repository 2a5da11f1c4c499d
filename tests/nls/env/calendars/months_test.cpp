/*
 * Checks month arithmetic in the calendars' own months: adding months, finding the last day,
 * counting the months between two dates and telling leap years. Results are compared with the
 * calendar's own year, month and day, and month counts with numbers that number_of() builds in the
 * library's number format. Dates or amounts that a calendar cannot handle must fall back to
 * Gregorian months or leave the value as it was.
 */
#include <random>

#include "lnx.h"
#include "tests/nls/env/calendars/calendars.h"

namespace vornik::test {
namespace {

// Computes whole + seconds / (31 * 86400), because a fraction of a month is counted in months of
// 31 days whatever the real length. The first byte of a number buffer holds its length, so the
// digits returned start at months + 1.
std::vector<u8> number_of(i32 whole, i32 seconds = 0) {
  u8 months[LNX_BUFFER_SIZE], part[LNX_BUFFER_SIZE], month[LNX_BUFFER_SIZE];
  const i32 month_seconds = 31 * 86400;
  lnxmin(&whole, sizeof whole, LNX_SIGNED, months, nullptr);
  lnxmin(&seconds, sizeof seconds, LNX_SIGNED, part, nullptr);
  lnxmin(&month_seconds, sizeof month_seconds, LNX_SIGNED, month, nullptr);
  lnxdiv(part, 0, month, 0, part, nullptr);
  lnxadd(months, 0, part, 0, months, nullptr);
  return {months + 1, months + 1 + months[0]};
}

// ldxsbm() returns the number of bytes it wrote. Cutting the vector to that length lets it be
// compared byte for byte with number_of().
std::vector<u8> months_between(Calendar& calendar, const ldxdate& later, const ldxdate& earlier) {
  std::vector<u8> number(LNX_BUFFER_SIZE);
  number.resize(ldxsbm(calendar.ctx, number.data(), &later, &earlier));
  return number;
}

TEST(CalendarMonths, AddingKeepsTheDayOrTheEndOfTheMonthAndIsUndoneBySubtracting) {
  std::mt19937 random(13);
  // Number 0 is left out of the loop.
  for (u16 number = 1; number < LXE_CALENDARS; ++number) {
    Calendar calendar(number);
    const i32 per_year = lxetbn[number]->month_count;
    for (int round = 0; round < 1000; ++round) {
      // The earliest start is in July 2050, so going back 300 months still ends in 2025. The year
      // subtraction below needs both dates in one era.
      const ldxdate start = date_of(std::uniform_int_distribution(2470000, 2500000)(random));
      const i32 months = std::uniform_int_distribution(-300, 300)(random);
      SCOPED_TRACE(testing::Message() << number << ": " << show(start) << " + " << months);
      ldxdate end, last;
      ldxadm(calendar.ctx, &end, &start, months);
      ldxldd(calendar.ctx, &last, &end);
      // From here these values hold the calendar's own year, month and day in the fields of a
      // date, not a Gregorian day.
      const ldxdate from = date(calendar.own(start));
      const ldxdate to = date(calendar.own(end));
      const ldxdate month_end = date(calendar.own(last));

      // per_year is the calendar's own count, so with 13 months a step of 26 moves exactly two
      // years.
      ASSERT_EQ((to.year - from.year) * per_year + to.month - from.month, months);
      ASSERT_EQ(month_end.month, to.month);
      ASSERT_EQ(date(calendar.own(date_of(day_of(last) + 1))).day, 1);
      const bool was_last = from.day == calendar.month_length(start);
      // A last day stays a last day: day 29 of a 29-day month goes to day 30 of a 30-day month.
      // Any other day is kept, or cut to the end of a shorter month.
      ASSERT_EQ(to.day, was_last ? month_end.day : std::min(from.day, month_end.day));
      // The difference has a fraction only where the day was cut. Day 30 of a 31-day month moved
      // into a 29-day month gives months - 1/31.
      ASSERT_EQ(months_between(calendar, end, start), number_of(months, was_last ? 0 : (to.day - from.day) * 86400));
    }
  }
}

TEST(CalendarMonths, TheTimeOfDayIsKeptAndCountsInTheFraction) {
  Calendar persian(LXE_PERSIAN);
  const ldxdate start = date("2024-03-20 06:30:15");
  // 20 March 2024 is the first day of Persian year 1403, so one month back is the first day of the
  // month before, 20 February.
  EXPECT_EQ(persian.result_of([&](ldxdate* out) { ldxadm(persian.ctx, out, &start, -1); }), "2024-02-20 06:30:15");
  EXPECT_EQ(persian.result_of([&](ldxdate* out) { ldxldd(persian.ctx, out, &start); }), "2024-04-19 06:30:15");
  // 22 April is day 3 of the next Persian month, two days past the start's day 1. The start's
  // time, 06:30:15 or 23415 seconds, is taken off.
  EXPECT_EQ(months_between(persian, date("2024-04-22"), start), number_of(1, 2 * 86400 - 23415));
  // With equal day numbers the result is whole and the time of day is ignored.
  EXPECT_EQ(months_between(persian, date("2024-04-20"), start), number_of(1));
}

TEST(CalendarMonths, WhatACalendarCannotDoIsLeftToTheGregorianArithmetic) {
  // 13 * 65536 months are 65536 Ethiopian years, which would look like no change at all if the
  // year were cut to 16 bits. The INT32 limits would overflow when added to a month count.
  const std::tuple<u16, const char*, i32> additions[] = {
      {LXE_GREGORIAN, "2000-01-01", 1},       {LXE_THAI_BUDDHA, "2000-01-01", 1},
      {LXE_ARABIC_HIJRAH, "600-01-01", 1000}, {LXE_ARABIC_HIJRAH, "623-01-01", -12},
      {LXE_ETHIOPIAN, "9999-12-31", 1},       {LXE_ETHIOPIAN, "2000-01-01", 13 * 65536},
      {LXE_PERSIAN, "1-06-01", -12},          {LXE_PERSIAN, "2000-01-01", INT32_MAX},
      {LXE_PERSIAN, "2000-01-01", INT32_MIN},
  };
  for (const auto& [number, start, months] : additions) {
    Calendar calendar(number);
    ldxdate value = date(start);
    // The same variable is input and output, so the check after it shows that a refused addition
    // writes nothing.
    EXPECT_EQ(lxeadm(&calendar.handle, &value, &value, months, calendar.nls), 0) << start << ' ' << months;
    EXPECT_EQ(show(value), start);
  }

  const std::tuple<u16, const char*, const char*> month_ends[] = {
      {LXE_JAPANESE_IMPERIAL, "1989-01-03", "1989-01-31"},  // the era ends first
      {LXE_ARABIC_HIJRAH, "600-02-03", "600-02-29"},
      {LXE_PERSIAN, "9999-12-30", "9999-12-31"},
  };
  for (const auto& [number, start, end] : month_ends) {
    Calendar calendar(number);
    const ldxdate value = date(start);
    EXPECT_EQ(calendar.result_of([&](ldxdate* out) { ldxldd(calendar.ctx, out, &value); }), end);
  }

  Calendar hijrah(LXE_ARABIC_HIJRAH);
  // Of the two dates only the later one is in the Hijrah calendar, so both are counted as
  // Gregorian: 100 years of 12 months.
  EXPECT_EQ(months_between(hijrah, date("700-01-01"), date("600-01-01")), number_of(1200));
  EXPECT_EQ(months_between(hijrah, date("600-01-01"), date("700-01-01")), number_of(-1200));
}

TEST(CalendarMonths, LeapYearsAreTheCalendarsOwn) {
  // Neighbouring days fall on both sides of a new year: 19 March 2024 ends Persian 1402, which is
  // no leap year, and 20 March begins 1403, which is. For 600-01-01 the Hijrah answer is 0
  // although the Gregorian year is a leap year, so there is no fallback here.
  const std::tuple<u16, const char*, i32> cases[] = {
      {LXE_GREGORIAN, "1500-01-01", 1},    {LXE_GREGORIAN, "-4712-01-01", 0},   {LXE_GREGORIAN, "2000-13-01", 0},
      {LXE_ROC_OFFICIAL, "1900-01-01", 0}, {LXE_ROC_OFFICIAL, "1600-01-01", 1}, {LXE_PERSIAN, "2024-03-19", 0},
      {LXE_PERSIAN, "2024-03-20", 1},      {LXE_PERSIAN, "589-06-01", 0},       {LXE_ARABIC_HIJRAH, "624-01-01", 1},
      {LXE_ARABIC_HIJRAH, "600-01-01", 0}, {LXE_ETHIOPIAN, "2023-09-11", 1},    {LXE_ETHIOPIAN, "2023-09-12", 0},
  };
  for (const auto& [number, day, is_leap] : cases) {
    Calendar calendar(number);
    const ldxdate value = date(day);
    EXPECT_EQ(lxeisl(&calendar.handle, &value, calendar.nls), is_leap) << number << ' ' << day;
  }
  EXPECT_EQ(Calendar(LXE_GREGORIAN).month_length(date("2024-02-01")), 29);
  // Day 0 is no valid date, and the length is then 0.
  EXPECT_EQ(Calendar(LXE_PERSIAN).month_length(date("2024-02-00")), 0);
}

}  // namespace
}  // namespace vornik::test
