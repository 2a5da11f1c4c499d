// From the fields of a text to a date.
#include "src/corehto/ldx/fields.h"

#include "ldxx.h"

namespace vornik::date {
namespace {

constexpr u32 kStatusUnknownCalendarItem = 86;

// For taking the reference into the user's calendar. The other direction has its own table,
// because the same status means a different error there: a bad day is LDX_ERROR_DAY_NOT_IN_MONTH
// here and LDX_ERROR_DAY below.
constexpr StatusError kReferenceErrors[] = {
    {LX_STATUS_BAD_CALENDAR_DAY, LDX_ERROR_DAY_NOT_IN_MONTH},
    {LX_STATUS_BAD_CALENDAR_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BEFORE_EPOCH, LDX_ERROR_YEAR},
    {LX_STATUS_OUTSIDE_ERAS, LDX_ERROR_OUTSIDE_CALENDAR},
    {kStatusUnknownCalendarItem, LDX_ERROR_UNKNOWN_ELEMENT},
    {LX_STATUS_DATE_ERROR, LDX_ERROR_NLS},
    {LX_STATUS_NO_ERA, LDX_ERROR_ERA},
};

// For taking the finished fields out of the user's calendar. A status in neither table becomes
// LDX_ERROR_INTERNAL.
constexpr StatusError kCalendarDateErrors[] = {
    {LX_STATUS_BAD_CALENDAR_DAY, LDX_ERROR_DAY},
    {LX_STATUS_BAD_CALENDAR_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BEFORE_EPOCH, LDX_ERROR_OUTSIDE_CALENDAR},
    {LX_STATUS_OUTSIDE_ERAS, LDX_ERROR_OUTSIDE_ERA},
    {LX_STATUS_NO_ERA, LDX_ERROR_ERA},
};

/** The RR rule: two digits from the other half of a century than the reference's mean the neighbouring century. */
constexpr i32 century_shift(i32 reference_year, i32 two_digits) {
  // With a reference of 1998, 05 shifts by 100 and gives 2005; with 2024, 97 shifts by -100 and
  // gives 1997. Digits from the same half stay in the reference's century.
  const bool late_reference = reference_year % 100 >= 50;
  if (late_reference == (two_digits >= 50)) return 0;
  return late_reference ? 100 : -100;
}

}  // namespace

// Converts the caller's reference, or the clock when there is none, to the user's calendar, and
// keeps its era in base_era_.
Outcome DateFields::read_reference() {
  ldxdate now;
  u32 milliseconds = 0;
  if (const Error error = reference_ == nullptr ? read_clock(ctx_, now, milliseconds) : LDX_OK) return fatal(error);
  if (!to_calendar_date(ctx_->handle, base_, reference_ == nullptr ? now : *reference_, base_era_, ctx_->area)) {
    return fatal(error_for(ctx_->area->status, kReferenceErrors, LDX_ERROR_INTERNAL));
  }
  // Set only after the conversion succeeded, so that a failure never passes for a usable base.
  has_reference_ = true;
  return {};
}

// Replaces the last digits of the reference's year. With 2024, Y and 7 give 2027, YYY and 999 give
// 2999, YY and 97 give 2097, but RR and 97 give 1997.
Outcome DateFields::store_short_year(u8 code, i32 value) {
  if (const Outcome outcome = ldxstdref(); outcome.failed()) return outcome;
  const i32 reference = base_.year;
  if (code == LDX_ITEM_Y || code == LDX_ITEM_YYY) {
    set(Field::Year, reference - reference % (code == LDX_ITEM_Y ? 10 : 1000) + value);
    return {};
  }
  const i32 shift = code == LDX_ITEM_YY ? 0 : century_shift(reference, value);
  set(Field::Year, reference - reference % 100 + shift + value);
  // YY and RR always leave the century to a guess; RRRR counts as guessed only if the shift moved
  // it.
  guessed_century_ |= code != LDX_ITEM_RRRR || shift != 0;
  return {};
}

// The day comes before the weekday, which needs a whole date. The reference is fetched only when
// something must be taken from it.
Outcome DateFields::complete_from_each_other() {
  const bool has_year_and_month =
      has(Field::DayNumber) || (has(Field::Year) && (has(Field::Month) || has(Field::DayOfYear)));
  // Without an era, a user calendar needs the reference even for a full date, since
  // write_from_user_calendar falls back on base_era_.
  if (!has_year_and_month || (!has(Field::Era) && has_user_calendar(ctx_->handle))) {
    if (const Outcome outcome = ldxstdref(); outcome.failed()) return outcome;
  }
  if (const Outcome outcome = complete_day(); outcome.failed()) return outcome;
  // In a user calendar the weekday waits for write_from_user_calendar, because it is counted on
  // the converted date.
  if (const Error error = is_in_user_calendar() ? LDX_OK : check_weekday(as_date())) return error;
  return complete_time();
}

/** A field that the text left out becomes `implied`; one that it gave must equal that if it is `binding`. */
bool DateFields::settle(Field field, i32 implied, bool binding) {
  // Field bits go into defaulted_ unchanged, so they must agree with the LDX_DEFAULTED_ flags.
  static_assert(bit(Field::Year) == LDX_DEFAULTED_YEAR && bit(Field::Second) == LDX_DEFAULTED_SECOND);
  if (has(field)) return !binding || get(field) == implied;
  set(field, implied);
  // A binding value follows from what the text gave and is therefore no default.
  if (!binding) defaulted_ |= bit(field);
  return true;
}

Outcome DateFields::complete_day() {
  // A missing day becomes the first of the month, not the reference's day.
  ldxdate implied{.year = base_.year, .month = base_.month, .day = 1};
  if (has(Field::DayNumber)) set_day_number(implied, get(Field::DayNumber));

  // The sign must be in place before the year is compared with that of a day number.
  if (has(Field::Year) && get(Field::BeforeChrist) != 0) set(Field::Year, -get(Field::Year));
  if (!settle(Field::Year, implied.year, has(Field::DayNumber))) return LDX_ERROR_YEAR_CONFLICT;
  if (!is_valid_year(get(Field::Year))) return LDX_ERROR_YEAR;

  if (has(Field::DayOfYear)) {
    // The year decides what the count means: day 60 is February 29 in a leap year and March 1 in
    // others.
    implied.year = static_cast<i16>(get(Field::Year));
    if (is_missing_leap_day(implied.year, get(Field::DayOfYear))) return fatal(LDX_ERROR_DAY_OF_YEAR);
    set_day_of_year(implied, static_cast<u32>(get(Field::DayOfYear)));
  }
  const bool counted = has(Field::DayNumber) || has(Field::DayOfYear);
  if (!settle(Field::Month, implied.month, counted)) return LDX_ERROR_MONTH_CONFLICT;
  return settle(Field::Day, implied.day, counted) ? LDX_OK : LDX_ERROR_DAY_CONFLICT;
}

Error DateFields::complete_time() {
  // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. This precedes the comparison with the
  // seconds of the day, which imply a 24-hour value.
  if (has(Field::Afternoon) && has(Field::Hour))
    set(Field::Hour, get(Field::Hour) % kNoon + kNoon * get(Field::Afternoon));
  // Missing parts default to midnight, not to the reference's time. A count of 3661 implies
  // 01:01:01 and binds all three.
  ldxdate implied{};
  const bool counted = has(Field::SecondsOfDay);
  if (counted) set_seconds_of_day(implied, get(Field::SecondsOfDay));
  if (!settle(Field::Hour, implied.hour, counted)) return LDX_ERROR_HOUR_CONFLICT;
  if (!settle(Field::Minute, implied.minute, counted)) return LDX_ERROR_MINUTE_CONFLICT;
  return settle(Field::Second, implied.second, counted) ? LDX_OK : LDX_ERROR_SECOND_CONFLICT;
}

// Weekday numbers start at the territory's first day of the week, which ldxdow applies. A text
// without a weekday passes.
Error DateFields::check_weekday(const ldxdate& date) const {
  return !has(Field::Weekday) || ldxdow(ctx_, day_number(date)) == get(Field::Weekday) ? LDX_OK
                                                                                       : LDX_ERROR_WEEKDAY_CONFLICT;
}

Error DateFields::write_from_user_calendar(ldxdate& out) const {
  const ldxdate fields = as_date();
  i32 era = has(Field::Era) ? get(Field::Era) : base_era_;
  out = {};
  if (lxeu2g(ctx_->handle, &out, &fields, &era, ctx_->area) == 0) {
    return error_for(ctx_->area->status, kCalendarDateErrors, LDX_ERROR_INTERNAL);
  }
  // complete_day checked the year of the user's calendar; the converted one can differ and is
  // checked anew.
  if (!is_valid_year(out.year)) return LDX_ERROR_YEAR;
  if (const Error error = check_weekday(out)) return error;
  return write_existing(out, out);
}

}  // namespace vornik::date
