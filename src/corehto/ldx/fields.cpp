// From the fields of a text to a date.
#include "src/corehto/ldx/fields.h"

#include "ldxx.h"
#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

constexpr u32 kStatusUnknownCalendarItem = 86;

constexpr StatusError kReferenceErrors[] = {
    {LX_STATUS_BAD_CALENDAR_DAY, LDX_ERROR_DAY_NOT_IN_MONTH},
    {LX_STATUS_BAD_CALENDAR_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BEFORE_EPOCH, LDX_ERROR_YEAR},
    {LX_STATUS_OUTSIDE_ERAS, LDX_ERROR_OUTSIDE_CALENDAR},
    {kStatusUnknownCalendarItem, LDX_ERROR_UNKNOWN_ELEMENT},
    {LX_STATUS_DATE_ERROR, LDX_ERROR_NLS},
    {LX_STATUS_NO_ERA, LDX_ERROR_ERA},
};

constexpr StatusError kCalendarDateErrors[] = {
    {LX_STATUS_BAD_CALENDAR_DAY, LDX_ERROR_DAY},
    {LX_STATUS_BAD_CALENDAR_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BEFORE_EPOCH, LDX_ERROR_OUTSIDE_CALENDAR},
    {LX_STATUS_OUTSIDE_ERAS, LDX_ERROR_OUTSIDE_ERA},
    {LX_STATUS_NO_ERA, LDX_ERROR_ERA},
};

/** The RR rule: two digits from the other half of a century than the reference's mean the neighbouring century. */
constexpr i32 century_shift(i32 reference_year, i32 two_digits) {
  const bool late_reference = reference_year % 100 >= 50;
  if (late_reference == (two_digits >= 50)) return 0;
  return late_reference ? 100 : -100;
}

}  // namespace

Outcome DateFields::read_reference() {
  ldxdate now;
  u32 milliseconds = 0;
  if (const Error error = reference_ == nullptr ? read_clock(ctx_, now, milliseconds) : LDX_OK) return fatal(error);
  if (!to_calendar_date(ctx_->handle, base_, reference_ == nullptr ? now : *reference_, base_era_, ctx_->area)) {
    return fatal(error_for(ctx_->area->status, kReferenceErrors, LDX_ERROR_INTERNAL));
  }
  has_reference_ = true;
  return {};
}

Outcome DateFields::store_short_year(u8 code, i32 value) {
  if (const Outcome outcome = ldxstdref(); outcome.failed()) return outcome;
  const i32 reference = base_.year;
  if (code == LDX_ITEM_Y || code == LDX_ITEM_YYY) {
    year_ = reference - reference % (code == LDX_ITEM_Y ? 10 : 1000) + value;
    return {};
  }
  const i32 shift = code == LDX_ITEM_YY ? 0 : century_shift(reference, value);
  year_ = reference - reference % 100 + shift + value;
  guessed_century_ |= code != LDX_ITEM_RRRR || shift != 0;
  return {};
}

Outcome DateFields::complete() {
  const bool has_year_and_month = day_number_ || (year_ && (month_ || day_of_year_));
  if (!has_year_and_month || (!era_ && has_user_calendar(ctx_->handle))) {
    if (const Outcome outcome = ldxstdref(); outcome.failed()) return outcome;
  }
  if (const Outcome outcome = complete_day(); outcome.failed()) return outcome;
  if (const Error error = weekday_ && !is_in_user_calendar() ? check_weekday(as_date()) : LDX_OK) return error;
  return complete_time();
}

/** A field that the text left out becomes `implied`; one that it gave must equal that if it is `binding`. */
bool DateFields::settle(Field& field, i32 implied, bool binding, u32 default_bit) {
  if (field) return !binding || *field == implied;
  field = implied;
  if (!binding) defaulted_ |= default_bit;
  return true;
}

Outcome DateFields::complete_day() {
  ldxdate implied{.year = base_.year, .month = base_.month, .day = 1};
  if (day_number_) set_day_number(implied, *day_number_);

  if (year_ && before_christ_) year_ = -*year_;
  if (!settle(year_, implied.year, day_number_.has_value(), LDX_DEFAULTED_YEAR)) return LDX_ERROR_YEAR_CONFLICT;
  if (!is_valid_year(*year_)) return LDX_ERROR_YEAR;

  if (day_of_year_) {
    if (is_missing_leap_day(*year_, *day_of_year_)) return fatal(LDX_ERROR_DAY_OF_YEAR);
    implied.year = static_cast<i16>(*year_);
    set_day_of_year(implied, static_cast<u32>(*day_of_year_));
  }
  const bool counted = day_number_ || day_of_year_;
  if (!settle(month_, implied.month, counted, LDX_DEFAULTED_MONTH)) return LDX_ERROR_MONTH_CONFLICT;
  return settle(day_, implied.day, counted, LDX_DEFAULTED_DAY) ? LDX_OK : LDX_ERROR_DAY_CONFLICT;
}

Error DateFields::complete_time() {
  if (afternoon_ && hour_) hour_ = *hour_ % kNoon + (*afternoon_ ? kNoon : 0);
  ldxdate implied{};
  const bool counted = seconds_of_day_.has_value();
  if (counted) set_seconds_of_day(implied, *seconds_of_day_);
  if (!settle(hour_, implied.hour, counted, LDX_DEFAULTED_HOUR)) return LDX_ERROR_HOUR_CONFLICT;
  if (!settle(minute_, implied.minute, counted, LDX_DEFAULTED_MINUTE)) return LDX_ERROR_MINUTE_CONFLICT;
  return settle(second_, implied.second, counted, LDX_DEFAULTED_SECOND) ? LDX_OK : LDX_ERROR_SECOND_CONFLICT;
}

/** A day number makes the fields Gregorian in every calendar. */
bool DateFields::is_in_user_calendar() const { return has_user_calendar(ctx_->handle) && !day_number_; }

Error DateFields::check_weekday(const ldxdate& date) const {
  return ldxdow(ctx_, day_number(date)) == *weekday_ ? LDX_OK : LDX_ERROR_WEEKDAY_CONFLICT;
}

ldxdate DateFields::as_date() const {
  const auto byte = [](const Field& field) { return static_cast<u8>(field.value_or(0)); };
  return {static_cast<i16>(year_.value_or(0)), byte(month_), byte(day_), byte(hour_), byte(minute_), byte(second_), 0};
}

Error DateFields::write(ldxdate& out) const {
  const ldxdate fields = as_date();
  if (is_in_user_calendar()) {
    i32 era = era_.value_or(base_era_);
    out = {};
    if (lxeu2g(ctx_->handle, &out, &fields, &era, ctx_->area) == 0) {
      return error_for(ctx_->area->status, kCalendarDateErrors, LDX_ERROR_INTERNAL);
    }
    if (!is_valid_year(out.year)) return LDX_ERROR_YEAR;
    if (const Error error = weekday_ ? check_weekday(out) : LDX_OK) return error;
  } else {
    out = fields;
  }
  if (out.day > days_in_month(out.year, out.month)) return LDX_ERROR_DAY_NOT_IN_MONTH;
  leave_gap(out);
  return LDX_OK;
}

}  // namespace vornik::date
