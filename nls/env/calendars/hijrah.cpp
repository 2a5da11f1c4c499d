// The Hijrah calendars: lunar years in a cycle of 30, and the deviations that make the tables follow the observed moon.

#include "nls/env/calendars/hijrah.h"

#include <algorithm>

#include "nls/env/calendars/conversion.h"
#include "nls/env/calendars/eras.h"
#include "nls/records/era_file.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

constexpr i32 kEpoch = 1948440;  // 1 Muharram of year 1
constexpr i32 kCycleYears = 30;
constexpr i32 kCommonYearDays = 354;
constexpr i32 kCycleLeapDays = 11;
constexpr i32 kCycleDays = kCycleYears * kCommonYearDays + kCycleLeapDays;
constexpr i32 kLongMonthDays = 30;
constexpr i32 kShortMonthDays = 29;

/** The correction of a deviation on a day 1 is this much more than the days that it adds. */
constexpr i32 kAddedDaysBias = 10;

/** The leap days are spread evenly; this phase puts them in years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26 and 29. */
constexpr u16 days_in_first(u32 years) { return years * kCommonYearDays + (kCycleLeapDays * years + 14) / kCycleYears; }

constexpr auto kCycle = tabulate<kCycleYears>([](u32 years_before) {
  const u16 before = days_in_first(years_before);
  const u16 last_day = days_in_first(years_before + 1);
  return lxeyear{static_cast<u16>(years_before + 1), static_cast<u16>(before + 1), last_day,
                 last_day - before > kCommonYearDays};
});

std::span<const lxeyear> cycle_of(const lxecdesc& calendar) {
  return {calendar.years, calendar.years == nullptr ? size_t{0} : calendar.cycle_years};
}

constexpr i32 cycles_before(i64 day) { return static_cast<i32>((day - kEpoch) / kCycleDays); }

/** Sets the year, month and day that the tables give a day number. */
lxgstatus set_tabular_date(ldxdate& date, const lxecdesc& calendar, i64 day) {
  if (day < kEpoch) return LX_STATUS_BEFORE_EPOCH;
  const auto in_cycle = static_cast<i32>((day - kEpoch) % kCycleDays + 1);
  const auto cycle = cycle_of(calendar);
  const auto year = std::ranges::find_if(cycle, [&](const lxeyear& each) { return in_cycle <= each.last_day; });
  if (year == cycle.end()) return LX_STATUS_BEFORE_EPOCH;
  date.year = static_cast<i16>(cycles_before(day) * kCycleYears + year->number);
  return set_day_of_year(date, calendar, in_cycle - year->first_day + 1, true);
}

/** A walk through a calendar's deviations, the built-in ones first, which sums how far they have moved its days. */
class DeviationWalk {
 public:
  DeviationWalk(const lxhnd* handle, const lxecdesc& calendar, lxglo* area)
      : calendar_(calendar), built_in_(calendar.deviations, calendar.deviation_count) {
    const EraObject object = era_object(handle, area);
    loaded_ = object.loaded;
    if (object.file != nullptr) on_file_ = object.file->deviations();
  }

  /** False when the era file's deviations could not be had: the area holds the status. */
  bool loaded() const { return loaded_; }

  /** What to add to a day number at this point of the walk before it is looked up in the tables. */
  i32 shift() const { return shift_; }

  bool next_is_by(i32 day) const { return !at_end() && next().day <= day; }

  /** Passes the next deviation. Returns whether it made `day` an added one, at the end of the month before. */
  bool pass(i32 day) {
    const lxedeviation& deviation = next();
    const u8 day_of_month = date_of_next().value_or(ldxdate{}).day;
    if (day_of_month >= kShortMonthDays) shift_ = static_cast<i16>(shift_ + deviation.correction);
    if (day_of_month == 1) shift_ = static_cast<i16>(shift_ - (deviation.correction - kAddedDaysBias));
    ++position_;
    return day_of_month == 1 && deviation.day == day;
  }

  /** The date that the first deviation after a day falls on. */
  std::optional<ldxdate> first_date_after(i32 day) {
    for (; !at_end(); pass(day)) {
      if (const auto date = date_of_next(); date && !next_is_by(day)) return date;
    }
    return {};
  }

 private:
  bool at_end() const { return position_ == built_in_.size() + on_file_.size(); }

  const lxedeviation& next() const {
    return position_ < built_in_.size() ? built_in_[position_] : on_file_[position_ - built_in_.size()];
  }

  std::optional<ldxdate> date_of_next() const {
    ldxdate date{};
    if (set_tabular_date(date, calendar_, i64{next().day} + shift_) != LX_STATUS_OK) return {};
    return date;
  }

  const lxecdesc& calendar_;
  std::span<const lxedeviation> built_in_;
  std::span<const lxedeviation> on_file_;
  bool loaded_ = true;
  size_t position_ = 0;
  i16 shift_ = 0;
};

lxgstatus to_hijrah(Conversion& conversion) {
  const i32 day = day_number(conversion.date);
  DeviationWalk walk(conversion.handle, conversion.calendar, conversion.area);
  if (!walk.loaded()) return static_cast<lxgstatus>(conversion.area->status);
  bool is_added_day = false;
  while (walk.next_is_by(day)) is_added_day |= walk.pass(day);
  const lxgstatus status = set_tabular_date(conversion.date, conversion.calendar, day + walk.shift());
  if (is_added_day) ++conversion.date.day;
  return status;
}

lxgstatus from_hijrah(Conversion& conversion) {
  const ldxdate& date = conversion.date;
  if (date.year < 1) return LX_STATUS_BEFORE_EPOCH;
  const lxeyear* year = year_in_cycle(conversion.calendar, date.year);
  const lxemonth* month = month_at(conversion.calendar, date.month);
  const i32 day_of_year = month == nullptr ? 0 : month->first_day + date.day - 1;
  if (year == nullptr || day_of_year == 0) return LX_STATUS_BAD_CALENDAR_DAY;
  const i32 cycle_start = kEpoch + (date.year - 1) / kCycleYears * kCycleDays;
  const i32 tabular_day = cycle_start + (year->first_day - 1) + (day_of_year - 1);

  DeviationWalk walk(conversion.handle, conversion.calendar, conversion.area);
  if (!walk.loaded()) return static_cast<lxgstatus>(conversion.area->status);
  bool meets_added_day = false;
  while (walk.next_is_by(tabular_day - walk.shift())) meets_added_day |= walk.pass(tabular_day - walk.shift());
  // In the tables an added day 30 and the day 1 that follows it are the same day.
  conversion.set_day_number(tabular_day - walk.shift() - (meets_added_day && date.day == kLongMonthDays ? 1 : 0));
  return LX_STATUS_OK;
}

}  // namespace

const lxeyear* year_in_cycle(const lxecdesc& calendar, i32 year) {
  const auto cycle = cycle_of(calendar);
  return cycle.empty() ? nullptr : &cycle[static_cast<u32>(year - 1) % cycle.size()];
}

std::optional<i32> deviating_month_length(const lxhnd* handle, const ldxdate& date, lxglo* area) {
  ldxdate middle{.year = date.year, .month = date.month, .day = kLongMonthDays / 2};
  i32 era = LXE_NO_ERA;
  if (lxeu2g(handle, &middle, &middle, &era, area) == 0) return 0;

  const lxecdesc& calendar = *lxetbn[handle->calendar];
  DeviationWalk walk(handle, calendar, area);
  if (!walk.loaded()) return 0;
  const auto deviation = walk.first_date_after(day_number(middle));
  if (!deviation) return {};
  const i32 months_later = months_between(calendar, *deviation, date);
  if (months_later == 0 && deviation->day >= kShortMonthDays) return deviation->day - 1;
  if (months_later == 1 && deviation->day == 1) return kLongMonthDays;
  return {};
}

}  // namespace vornik::nls

using namespace vornik::nls;

VORNIK_DEFINE_TABLE(lxeyhl, kCycle);

extern "C" i32 lxecg2l(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area) {
  return convert_date({to_hijrah, from_hijrah}, handle, out, in, direction, era, area);
}

extern "C" i32 lxecj2l(const lxecdesc* calendar, i32 day_number, i16 correction, u8* month, u8* day, i16* year,
                       lxglo* area) {
  const i64 corrected = i64{day_number} + correction;
  ldxdate date{};
  if (const lxgstatus status = set_tabular_date(date, *calendar, corrected)) return fail<i32>(area, status);
  *month = date.month;
  *day = date.day;
  const i32 cycles_crossed = cycles_before(corrected) - cycles_before(day_number);
  if (year != nullptr) *year = static_cast<i16>(date.year - cycles_crossed * kCycleYears);
  return 1;
}
