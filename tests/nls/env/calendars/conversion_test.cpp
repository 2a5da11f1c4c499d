/*
 * Checks conversion between Gregorian dates and the user calendars, in both directions. Long
 * ranges are walked by day number, each day being converted, brought back and compared with ICU or
 * with the day before. Tables then fix known dates, the edges of calendars and eras, and the
 * status each kind of bad input gives. The conversions leave their date and era in the Calendar
 * object, so results have to be read before its next call.
 */
#include <unicode/gregocal.h>

#include <memory>

#include "tests/nls/env/calendars/calendars.h"

namespace vornik::test {
namespace {

// This is 21 March 1583, the first Persian new year after the Gregorian reform. Days from here on
// are compared with ICU; those before it have a test of their own.
constexpr i32 kNowruzOf1583 = 2299318;

// The first day is a Julian day number, the earliest from which this calendar is compared.
struct Range {
  u16 calendar;
  const char* icu_name;
  i32 first_day;
  i32 step;  // the era calendars read their file for every date
};

class WholeRange : public testing::TestWithParam<Range> {};

TEST_P(WholeRange, RoundTripsAndAgreesWithIcu) {
  constexpr i32 kDayOf1970 = 2440588;
  const auto& [number, icu_name, first_day, step] = GetParam();
  Calendar calendar(number);
  UErrorCode error = U_ZERO_ERROR;
  const icu::Locale locale(("en@calendar=" + std::string(icu_name)).c_str());
  const std::unique_ptr<icu::Calendar> peer(icu::Calendar::createInstance(*icu::TimeZone::getGMT(), locale, error));
  for (i32 day = first_day; day <= LDX_LAST_DAY; day += step) {
    ASSERT_TRUE(calendar.round_trips(day)) << day;
    // ICU counts milliseconds from 1970, so day 2440589 becomes 86400000. Multiplying by a double
    // keeps the product from overflowing 32 bits.
    peer->setTime((day - kDayOf1970) * double{U_MILLIS_PER_DAY}, error);
    const ldxdate& own = calendar.result;
    // ICU numbers months from 0, hence the added 1. The date compared is the one that round_trips
    // left behind.
    ASSERT_EQ(std::tuple(own.year, own.month, own.day),
              std::tuple(peer->get(UCAL_YEAR, error), peer->get(UCAL_MONTH, error) + 1, peer->get(UCAL_DATE, error)))
        << day;
  }
}

INSTANTIATE_TEST_SUITE_P(Calendars, WholeRange,
                         testing::Values(Range{LXE_JAPANESE_IMPERIAL, "japanese", 2403584, 53},
                                         Range{LXE_ROC_OFFICIAL, "roc", 2419403, 53},
                                         Range{LXE_THAI_BUDDHA, "buddhist", 1523093, 53},
                                         Range{LXE_PERSIAN, "persian", kNowruzOf1583, 11},
                                         Range{LXE_ARABIC_HIJRAH, "islamic-civil", kHijrahEpoch, 11},
                                         Range{LXE_ETHIOPIAN, "ethiopic", kEthiopianEpoch, 11}),
                         [](const auto& range) { return std::string(lxetbn[range.param.calendar]->short_name); });

// The Hijrah range of 31 * 355 = 11005 days exceeds its cycle of 10631, so every kind of year is
// met. The Ethiopian range spans October 1582, where the Gregorian side skips days.
TEST(Conversions, EveryDayOfALeapCycleFollowsTheOneBefore) {
  Calendar(LXE_PERSIAN).expect_unbroken_days(2450000, 2450000 + 34 * 365);
  Calendar(LXE_ENGLISH_HIJRAH).expect_unbroken_days(kHijrahEpoch, kHijrahEpoch + 31 * 355);
  Calendar(LXE_ETHIOPIAN).expect_unbroken_days(day_of(date("1570-01-01")), day_of(date("1590-01-01")));
}

TEST(Conversions, OldPersianYearsBeginInTheJulianMarch) {
  Calendar persian(LXE_PERSIAN);
  for (i32 day = 100; day < kNowruzOf1583; day += 13) {
    if (persian.round_trips(day)) continue;
    // A Julian leap day that the Persian year lacks leaves a day over, just before Nowruz.
    ASSERT_EQ(persian.nls->status, 82U) << day;
    // The result is read only after the conversion of the next day succeeds, so it holds that
    // day's date and not the failed one's.
    ASSERT_TRUE(persian.round_trips(day + 1) && persian.result.month == 1 && persian.result.day == 1) << day;
  }
}

// The Japanese cases sit on both sides of era changes: 7 January 1989 is year 64 of era 2, and the
// next day is year 1 of era 3. Persian years count through zero, so 22 years before year 1 is 1 -
// 22 = -21.
TEST(Conversions, KnownDatesGoBothWays) {
  const std::tuple<u16, const char*, const char*, i32> cases[] = {
      {LXE_GREGORIAN, "2024-02-29 01:02:03", "2024-02-29 01:02:03", -1},
      {LXE_JAPANESE_IMPERIAL, "1868-09-08", "1-09-08", 0},
      {LXE_JAPANESE_IMPERIAL, "1912-07-30", "1-07-30", 1},
      {LXE_JAPANESE_IMPERIAL, "1989-01-07", "64-01-07", 2},
      {LXE_JAPANESE_IMPERIAL, "1989-01-08", "1-01-08", 3},
      {LXE_JAPANESE_IMPERIAL, "2019-04-30", "31-04-30", 3},
      {LXE_JAPANESE_IMPERIAL, "2019-05-01", "1-05-01", 4},
      {LXE_PERSIAN, "2024-03-19", "1402-12-29", -1},
      {LXE_PERSIAN, "2024-03-20", "1403-01-01", -1},
      {LXE_PERSIAN, "2025-03-21", "1404-01-01", -1},
      {LXE_PERSIAN, "622-03-21", "1-01-01", -1},
      {LXE_PERSIAN, "600-03-21", "-21-01-01", -1},
      {LXE_ARABIC_HIJRAH, "622-07-16", "1-01-01", -1},
      {LXE_ETHIOPIAN, "8-08-29", "1-01-01", -1},
      {LXE_ETHIOPIAN, "2023-09-11", "2015-13-06", -1},
  };
  for (const auto& [number, gregorian, own, era] : cases) {
    Calendar calendar(number);
    calendar.result = date(gregorian);
    // Source and result are the same object here, so converting in place is covered as well.
    EXPECT_EQ(calendar.own(calendar.result), own) << number;
    // The era has to be checked before the way back, which overwrites it.
    EXPECT_EQ(calendar.era, era) << gregorian;
    EXPECT_EQ(calendar.gregorian(calendar.result, era), gregorian) << number;
  }
}

// Apart from the one a whole cycle of 10631 days earlier, each is the day just before its
// calendar's first.
TEST(Conversions, DaysBeforeACalendarHaveAStatus) {
  const std::tuple<u16, i32, const char*> cases[] = {
      {LXE_JAPANESE_IMPERIAL, 2403583, "status 85"},
      {LXE_ROC_OFFICIAL, 2419402, "status 85"},
      {LXE_THAI_BUDDHA, 1523092, "status 85"},
      {LXE_ARABIC_HIJRAH, kHijrahEpoch - 1, "status 84"},
      {LXE_ARABIC_HIJRAH, kHijrahEpoch - 10631, "status 84"},
      {LXE_ETHIOPIAN, kEthiopianEpoch - 1, "status 85"},
  };
  for (const auto& [number, day, status] : cases) EXPECT_EQ(Calendar(number).own(date_of(day)), status) << day;
}

// The Persian and Hijrah calendars let a day 30 run on: 1402-12-30 is taken as the following new
// year, and 1-02-30 as the first of month 3. The Ethiopian one refuses a day beyond the month,
// which for month 13 means 6 in 2000 but 7 in the leap year 1999. A Japanese date must also lie
// within the era given, and an unknown era has its own status.
TEST(Conversions, DatesThatACalendarLacksHaveAStatusOrCountOn) {
  const std::tuple<u16, const char*, i32, const char*> cases[] = {
      {LXE_JAPANESE_IMPERIAL, "1-01-01", 3, "status 85"}, {LXE_JAPANESE_IMPERIAL, "31-05-01", 3, "status 85"},
      {LXE_JAPANESE_IMPERIAL, "1-06-01", 5, "status 89"}, {LXE_JAPANESE_IMPERIAL, "1-06-01", -1, "status 89"},
      {LXE_PERSIAN, "1403-13-01", -1, "status 88"},       {LXE_PERSIAN, "-6000-01-01", -1, "status 88"},
      {LXE_PERSIAN, "1402-12-30", -1, "2024-03-20"},      {LXE_ARABIC_HIJRAH, "0-01-01", -1, "status 84"},
      {LXE_ARABIC_HIJRAH, "1445-13-01", -1, "status 82"}, {LXE_ARABIC_HIJRAH, "1445-01-00", -1, "status 82"},
      {LXE_ARABIC_HIJRAH, "1-02-30", -1, "622-09-13"},    {LXE_ETHIOPIAN, "0-01-01", -1, "status 84"},
      {LXE_ETHIOPIAN, "2000-14-01", -1, "status 83"},     {LXE_ETHIOPIAN, "2000-01-31", -1, "status 82"},
      {LXE_ETHIOPIAN, "2000-13-06", -1, "status 82"},     {LXE_ETHIOPIAN, "1999-13-07", -1, "status 82"},
  };
  for (const auto& [number, own, era, expected] : cases)
    EXPECT_EQ(Calendar(number).gregorian(date(own), era), expected) << number << ' ' << own;
}

TEST(Conversions, MisuseHasAStatus) {
  const ldxdate day = date("2000-01-01");
  // The converter is called directly, so a handle can be paired with one that is not its own.
  const auto status_of = [&](lxecconv convert, u16 number, u32 direction) {
    Calendar calendar(number);
    EXPECT_EQ(convert(&calendar.handle, &calendar.result, &day, direction, &calendar.era, calendar.nls), 0);
    return calendar.nls->status;
  };
  // Entry 0 is left out, and every other converter must refuse both a Gregorian handle and a
  // direction of 2.
  for (u16 number = 1; number < LXE_CALENDARS; ++number) {
    EXPECT_EQ(status_of(lxetbn[number]->convert, LXE_GREGORIAN, LXE_TO_CALENDAR), 81U);
    EXPECT_EQ(status_of(lxetbn[number]->convert, number, 2), 87U);
  }
  EXPECT_EQ(status_of(lxecg2e, LXE_ARABIC_HIJRAH, LXE_TO_CALENDAR), 83U);
  EXPECT_EQ(status_of(lxecg2l, LXE_ETHIOPIAN, LXE_TO_GREGORIAN), 82U);

  Calendar calendar(LXE_PERSIAN);
  // A date format that names the year twice makes even a plain conversion fail.
  calendar.nls.set(calendar.handle, LX_ITEM_DATE_FORMAT, "YYYY YYYY");
  EXPECT_EQ(calendar.own(day), "status 88");
  // This number is one past the last calendar. It is reported ahead of the bad format, which is
  // still set.
  calendar.handle.calendar = LXE_CALENDARS;
  EXPECT_EQ(calendar.own(day), "status 80");
  EXPECT_EQ(calendar.gregorian(day), "status 80");
}

TEST(Conversions, ACorrectionMovesTheHijrahDayButNotItsCycle) {
  Nls nls;
  const auto tabular = [&](i32 day, i16 correction) {
    ldxdate own{};
    const i32 found = lxecj2l(lxetbn[LXE_ARABIC_HIJRAH], day, correction, &own.month, &own.day, &own.year, nls);
    return found == 1 ? show(own) : "status " + std::to_string(nls->status);
  };
  // Year 1 has 354 days, so offset 353 moved on by one is the first day of year 2.
  EXPECT_EQ(tabular(kHijrahEpoch + 353, 1), "2-01-01");
  // Uncorrected, this is the last day of the second cycle, years 31 to 60. The correction carries
  // it past the end, but the cycle stays the second, so the date is the start of year 31 and not
  // of 61.
  EXPECT_EQ(tabular(kHijrahEpoch + 2 * 10631 - 1, 1), "31-01-01");
  EXPECT_EQ(tabular(kHijrahEpoch, -1), "status 84");
  // Subtracting from the smallest number must give the same status and not wrap round to a late
  // date.
  EXPECT_EQ(tabular(INT32_MIN, -1), "status 84");
}

}  // namespace
}  // namespace vornik::test
