// The Persian calendar: solar years that begin at Nowruz, with eight leap years in 33.

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

#include "nls/env/calendars/conversion.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

// Converts dates between the Gregorian and the Persian calendar by finding the day on which a
// Persian year begins. Both directions read the start of year 1 from the calendar's first month,
// move it by the drift between the two sets of leap years, and count days from there. A calendar
// without that start gives an error status. convert_date receives both functions together with the
// direction.
constexpr i32 kYearsBehind = 621;
constexpr i32 kCycleYears = 33;

constexpr auto kLeapYears = tabulate<kCycleYears>([](u32 year) -> u8 {
  constexpr std::array<u32, 8> kPositions{1, 5, 9, 13, 17, 22, 26, 30};
  return std::ranges::binary_search(kPositions, year);
});

// Entry n counts the leap years at positions 0 to n, so entry 5 is 2, for positions 1 and 5. The
// last entry is the total of a cycle.
constexpr auto kLeapDays = tabulate<kCycleYears>(
    [](u32 year) -> u8 { return std::reduce(kLeapYears.begin(), kLeapYears.begin() + year + 1, 0); });

constexpr i32 gregorian_leap_days(i32 year) { return year / 4 - year / 100 + year / 400; }

/** The days by which the two calendars' leap years have moved Nowruz since year 1. */
constexpr i32 drift(i32 year) {
  // Gregorian dates before year 622 lead here with years below 1, whose remainder could be a
  // negative index.
  if (year < 1) return 0;
  // Year 1400 has 1399 years before it: 42 cycles of 8 leap days and 4 more make 340. The
  // Gregorian side gives 490 - 150 = 340, so the drift is 0.
  const i32 own_leap_days = kLeapDays[(year - 1) % kCycleYears] + kLeapDays.back() * ((year - 1) / kCycleYears);
  return own_leap_days - (gregorian_leap_days(year + kYearsBehind) - gregorian_leap_days(1 + kYearsBehind));
}

/** The Gregorian month and day on which year 1 began. */
struct Nowruz {
  u8 month = 0;
  u8 day = 0;

  i32 day_number(i32 year) const { return ldxctj(nullptr, year + kYearsBehind, month, day + drift(year)); }
};

std::optional<Nowruz> nowruz_of(const lxecdesc& calendar) {
  const std::string_view text = calendar.months[0].begins;
  if (text.empty()) return {};
  Nowruz nowruz;
  // Parsing stops at the character between month and day, and the next line steps over it.
  const char* dash = std::from_chars(text.begin(), text.end(), nowruz.month).ptr;
  std::from_chars(dash + 1, text.end(), nowruz.day);
  return nowruz;
}

lxgstatus to_persian(Conversion& conversion) {
  ldxdate& date = conversion.date;
  const auto nowruz = nowruz_of(conversion.calendar);
  if (!nowruz) return LX_STATUS_BAD_CALENDAR_MONTH;
  const i32 day = day_number(date);
  i32 year = date.year - kYearsBehind;
  i32 new_year = nowruz->day_number(year);
  // A date before the new year still belongs to the previous Persian year; the new year's day
  // itself does not.
  if (day < new_year) new_year = nowruz->day_number(--year);
  date.year = static_cast<i16>(year);
  return set_day_of_year(date, conversion.calendar, day - new_year + 1, is_leap_in(kLeapYears, year));
}

lxgstatus from_persian(Conversion& conversion) {
  const ldxdate& date = conversion.date;
  const auto nowruz = nowruz_of(conversion.calendar);
  if (!nowruz) return LX_STATUS_BAD_CALENDAR_MONTH;
  // A month of 0 is read as the first month.
  const lxemonth* month = month_at(conversion.calendar, std::max<i32>(date.month, 1));
  if (month == nullptr) return LX_STATUS_DATE_ERROR;
  // Both first_day and day count from 1. Day 10 of a month that starts on day 32 lies 31 + 9 = 40
  // days after the new year.
  conversion.set_day_number(nowruz->day_number(date.year) + (month->first_day - 1) + (date.day - 1));
  return LX_STATUS_OK;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

VORNIK_DEFINE_TABLE(lxeLeapYrPr, kLeapYears);
VORNIK_DEFINE_TABLE(lxeNumLeapDaysPr, kLeapDays);

extern "C" i32 lxecg2e(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area) {
  return convert_date({to_persian, from_persian}, handle, out, in, direction, era, area);
}
