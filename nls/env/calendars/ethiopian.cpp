// The Ethiopian calendar: twelve months of 30 days and a thirteenth of five, or of six in every fourth year.

#include "nls/env/calendars/conversion.h"

namespace vornik::nls {
namespace {

constexpr i32 kEpoch = 1724221;  // 29 August 8, in the Julian calendar
constexpr i32 kMonths = 13;
constexpr i32 kMonthDays = 30;
constexpr i32 kCommonYearDays = 365;
constexpr i32 kCycleYears = 4;
constexpr i32 kCycleDays = kCycleYears * kCommonYearDays + 1;

constexpr i32 first_day_of(i32 year) { return kEpoch + kCommonYearDays * (year - 1) + year / kCycleYears; }

/** The inverse of first_day_of. The two quarter days put the leap day at the end of a cycle's third year. */
constexpr i32 year_of(i32 day) { return (kCycleYears * (day - kEpoch) + 2) / kCycleDays + 1; }

lxgstatus to_ethiopian(Conversion& conversion) {
  ldxdate& date = conversion.date;
  const i32 day = day_number(date);
  if (day < kEpoch) return LX_STATUS_OUTSIDE_ERAS;
  const i32 year = year_of(day);
  const i32 days_into_year = day - first_day_of(year);
  date.year = static_cast<i16>(year);
  date.month = static_cast<u8>(days_into_year / kMonthDays + 1);
  date.day = static_cast<u8>(days_into_year % kMonthDays + 1);
  return LX_STATUS_OK;
}

lxgstatus from_ethiopian(Conversion& conversion) {
  const ldxdate& date = conversion.date;
  if (date.year < 1) return LX_STATUS_BEFORE_EPOCH;
  if (date.month < 1 || date.month > kMonths) return LX_STATUS_BAD_CALENDAR_MONTH;
  const i32 day = first_day_of(date.year) + (date.month - 1) * kMonthDays + (date.day - 1);
  if (date.day < 1 || date.day > kMonthDays || day >= first_day_of(date.year + 1)) return LX_STATUS_BAD_CALENDAR_DAY;
  conversion.set_day_number(day);
  return LX_STATUS_OK;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

constinit const u8 lxeLeapYrEp[kCycleYears] = {0, 0, 0, 1};

extern "C" i32 lxecg2eth(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area) {
  constexpr CalendarRules kRules{.to_calendar = to_ethiopian, .to_gregorian = from_ethiopian, .needs_context = false};
  return convert_date(kRules, handle, out, in, direction, era, area);
}
