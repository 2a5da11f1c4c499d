// The lengths of a calendar's months, and arithmetic in them.

#include <algorithm>
#include <array>
#include <limits>

#include "lnx.h"
#include "nls/env/calendars/conversion.h"
#include "nls/env/calendars/hijrah.h"

namespace vornik::nls {
namespace {

// Answers questions about months in the calendar of a handle: whether a year is a leap year, how
// long a month is, where a date lands after some months, and how many months lie between two
// dates. The exported functions put a Calendar around the handle, turn the Gregorian input into
// the calendar's own date, calculate there and convert the result back. Adding months and counting
// the months between two dates are declined for calendars with Gregorian months, and the caller
// learns this from the return value or from the handled flag.
constexpr i32 kGregorianMonths = 12;
constexpr i32 kLongestMonthDays = 31;

/** The shortest month of all, the thirteenth Ethiopian one, has it too. */
constexpr u8 kDayOfEveryMonth = 5;

// A date in a calendar's own years and months. The era travels with it because lxeu2g needs it for
// the way back to a Gregorian date.
struct CalendarDate {
  ldxdate date;
  i32 era;
};

// The nameless descriptor has no conversion function to compare, so it is recognised by its
// address.
bool has_gregorian_months(const lxecdesc& calendar) { return &calendar == &lxetnul || calendar.convert == lxecg2i; }

// Tests the upper limits only. A month or day of zero passes, so month_length rejects those
// itself.
bool is_within_bounds(const ldxdate& date) { return date.month <= kGregorianMonths && date.day <= kLongestMonthDays; }

// Counts the days from 28 February to 1 March: 2 when the 29th lies between them, otherwise 1.
bool is_gregorian_leap_year(i32 year) { return ldxctj(nullptr, year, 3, 1) - ldxctj(nullptr, year, 2, 28) == 2; }

/** The calendar of a handle, for the length of one call. */
class Calendar {
 public:
  Calendar(const lxhnd* handle, lxglo* area) : handle_(handle), area_(area), descriptor_(find_calendar(handle, area)) {}

  // The descriptor is null when find_calendar has no answer, and such a handle counts as having no
  // months of its own.
  bool has_own_months() const { return descriptor_ != nullptr && !has_gregorian_months(*descriptor_); }

  /** For a calendar that has converted a date. */
  const lxecdesc& descriptor() const { return *descriptor_; }

  std::optional<CalendarDate> from_gregorian(const ldxdate& gregorian) const {
    CalendarDate own;
    if (lxeg2u(handle_, &own.date, &gregorian, &own.era, area_) == 0) return {};
    return own;
  }

  // The date is taken by value because lxeu2g writes its result over it; the caller's copy keeps
  // the calendar's own date.
  std::optional<ldxdate> to_gregorian(CalendarDate own) const {
    if (lxeu2g(handle_, &own.date, &own.date, &own.era, area_) == 0) return {};
    return own.date;
  }

  /** Writes the Gregorian date of a result, unless there is none within the years of DATE. */
  bool store(const CalendarDate& own, ldxdate* out) const {
    const auto date = to_gregorian(own);
    if (!date || date->year < LDX_FIRST_YEAR || date->year > LDX_LAST_YEAR || date->year == 0) return false;
    *out = *date;
    return true;
  }

  bool is_leap_year(const ldxdate& gregorian) const {
    if (descriptor_ == nullptr || !is_within_bounds(gregorian)) return false;
    if (has_gregorian_months(*descriptor_)) return is_gregorian_leap_year(gregorian.year);
    // The year that counts is the calendar's own, which can begin in the middle of a Gregorian
    // one, so the date is converted before the year is looked up.
    const auto own = from_gregorian(gregorian);
    if (!own) return false;
    if (descriptor_->convert == lxecg2e) return is_leap_in(lxeLeapYrPr, own->date.year);
    if (descriptor_->convert == lxecg2eth) return is_leap_in(lxeLeapYrEp, own->date.year);
    // Of the calendars in the table, the two Hijrah ones get this far. They list the years of
    // their cycle in the descriptor.
    return year_in_cycle(*descriptor_, own->date.year)->is_leap != 0;
  }

  /** 0 when it is unknown. */
  i32 month_length(const ldxdate& gregorian) const {
    if (gregorian.month == 0 || gregorian.day == 0 || !is_within_bounds(gregorian)) return 0;
    const auto own = from_gregorian(gregorian);
    // A successful conversion comes first, since descriptor_ may be dereferenced only after one.
    const lxemonth* month = own ? month_at(*descriptor_, own->date.month) : nullptr;
    if (month == nullptr) return 0;
    // A lunar month may deviate from the table, and a deviating length takes precedence over the
    // calculated one.
    if (descriptor_->convert == lxecg2l) {
      if (const auto length = deviating_month_length(handle_, own->date, area_)) return *length;
    }
    // A month listed as days 337 to 365 with one leap day has 365 - 337 + 1 = 29 days, and 30 in a
    // leap year.
    const i32 leap_days = month->leap_days != 0 && is_leap_year(gregorian) ? month->leap_days : 0;
    return month->last_day - month->first_day + 1 + leap_days;
  }

 private:
  const lxhnd* handle_;
  lxglo* area_;
  const lxecdesc* descriptor_;
};

/** Moves year and month. A year too far out for its field stops at the field's limit, which no date converts from. */
void add_months(ldxdate& date, i32 months, i32 per_year) {
  using Years = std::numeric_limits<i16>;
  // Counts months from the start of the lowest year, so that division and remainder work on a
  // number that isn't negative. With 12 months a year, month 11 of 1445 plus 3 gives 34213 * 12 +
  // 10 + 3 = 410569, which is 34214 years and 1 month, or month 2 of 1446.
  const i64 count = i64{date.year - Years::min()} * per_year + (date.month - 1) + months;
  const i64 kept = std::clamp<i64>(count, 0, i64{Years::max() - Years::min()} * per_year);
  date.year = static_cast<i16>(kept / per_year + Years::min());
  date.month = static_cast<u8>(kept % per_year + 1);
}

/** From the start of the month, less a constant. */
i32 seconds_into_month(const ldxdate& date) {
  // Day 1 at midnight gives 86,400 and not 0. The surplus cancels out because the results are used
  // only as a difference.
  return ((date.day * 24 + date.hour) * 60 + date.minute) * 60 + date.second;
}

/** Writes months + seconds / the seconds of 31 days, and returns the length. */
u64 store_months(i32 months, i32 seconds, u8* number) {
  u64 length = 0;
  lnxmin(&months, sizeof months, LNX_SIGNED, number, &length);
  // Whole months need no division and stay an exact integer.
  if (seconds == 0) return length;
  std::array<u8, LNX_BUFFER_SIZE> fraction;
  lnxmin(&seconds, sizeof seconds, LNX_SIGNED, fraction.data(), nullptr);
  // Half of 31 days is 1,339,200 seconds, and over 2,678,400 that adds 0.5. Negative seconds lower
  // the number of months.
  lnxdiv(fraction.data(), 0, lxesbmc, 0, fraction.data(), nullptr);
  lnxadd(number, length, fraction.data(), 0, number, &length);
  return length;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

constinit const u8 lxesbmc[5] = {4, 196, 3, 68, 85};

extern "C" i32 lxeisl(const lxhnd* handle, const ldxdate* date, lxglo* area) {
  return Calendar(handle, area).is_leap_year(*date) ? 1 : 0;
}

extern "C" i32 lxeldm(const lxhnd* handle, const ldxdate* date, lxglo* area) {
  return Calendar(handle, area).month_length(*date);
}

extern "C" i32 lxeadm(const lxhnd* handle, ldxdate* out, const ldxdate* in, i32 months, lxglo* area) {
  const Calendar calendar(handle, area);
  // A calendar with Gregorian months, a failed conversion and an unknown length all end as a
  // start_length of 0, so one test covers them.
  const auto start = calendar.has_own_months() ? calendar.from_gregorian(*in) : std::nullopt;
  const i32 start_length = start ? calendar.month_length(*in) : 0;
  if (start_length == 0) return 0;

  CalendarDate target = *start;
  add_months(target.date, months, calendar.descriptor().month_count);
  // The day of the start may not exist in the target month. A day found in every month lets the
  // target be converted, and its length measured, before the final day is chosen.
  target.date.day = kDayOfEveryMonth;
  const auto within_target = calendar.to_gregorian(target);
  const i32 length = within_target ? calendar.month_length(*within_target) : 0;
  if (length == 0) return 0;

  const i32 day = start->date.day;
  // The last day of a month stays the last day: 29 of 29 becomes 30 in a month of 30. Another day
  // is kept if it exists, so 30 of 31 becomes 29 in a month of 29.
  target.date.day = static_cast<u8>(day == start_length ? length : std::min(day, length));
  return calendar.store(target, out) ? 1 : 0;
}

extern "C" i32 lxeldd(const lxhnd* handle, ldxdate* out, const ldxdate* in, lxglo* area) {
  const Calendar calendar(handle, area);
  // Tests for the Gregorian calendar itself and not for Gregorian months, so calendars that differ
  // only in their eras are answered here too.
  auto last = handle->calendar == LXE_GREGORIAN ? std::nullopt : calendar.from_gregorian(*in);
  if (!last) return 0;
  // An unknown length arrives as 0, which the return below turns into a failure before anything is
  // stored.
  last->date.day = static_cast<u8>(calendar.month_length(*in));
  return last->date.day != 0 && calendar.store(*last, out) ? 1 : 0;
}

extern "C" u64 lxesbm(const lxhnd* handle, u8* number, const ldxdate* later, const ldxdate* earlier, u8* handled,
                      lxglo* area) {
  const Calendar calendar(handle, area);
  const auto end = calendar.has_own_months() ? calendar.from_gregorian(*later) : std::nullopt;
  // The earlier date is converted only if the later one was, so a start implies an end, and
  // handled is 1 only when both exist.
  const auto start = end ? calendar.from_gregorian(*earlier) : std::nullopt;
  *handled = start ? 1 : 0;
  if (!end || !start) return 0;

  // Equal days, or the last days of both months, make whole months whatever the time of day. Day
  // 30 of 30 against day 29 of 29 is such a case.
  const bool whole_months = end->date.day == start->date.day || (end->date.day == calendar.month_length(*later) &&
                                                                 start->date.day == calendar.month_length(*earlier));
  const i32 seconds = whole_months ? 0 : seconds_into_month(end->date) - seconds_into_month(start->date);
  return store_months(months_between(calendar.descriptor(), end->date, start->date), seconds, number);
}
