// What a text says about a date, and how a date is made of it. Both parsers fill this record.
#pragma once

#include <array>
#include <initializer_list>

#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** How a parse ended. */
struct Outcome {
  /** As wide as the error, so that an outcome travels in one register. */
  enum class Kind : u32 {
    Mismatch, /**< the text does not fit the format as it was read */
    Final,    /**< nor will it when a short year is read as a long one */
    Fatal,    /**< raised at once, whatever the pass */
  };

  constexpr Outcome(Error number = LDX_OK, Kind how = Kind::Mismatch) : error{number}, kind{how} {}  // NOLINT

  constexpr bool failed() const { return error != LDX_OK; }
  constexpr bool is_fatal() const { return failed() && kind == Kind::Fatal; }

  Error error;
  Kind kind;
};

constexpr Outcome fatal(Error error) { return {error, Outcome::Kind::Fatal}; }

/** The elements that give the last digits of a year whatever the text is. */
constexpr bool is_short_year(u8 code) {
  return code == LDX_ITEM_Y || code == LDX_ITEM_YY || code == LDX_ITEM_YYY || code == LDX_ITEM_RR;
}

inline bool is_in_range(u8 code, i32 value, const lxhnd* handle) {
  const bool has_13_months = code == LDX_ITEM_MM && handle->calendar == LXE_ETHIOPIAN;
  return value >= kAttributes[code].minimum && value <= kAttributes[code].maximum + (has_13_months ? 1 : 0);
}

/** What an element can tell about a date. */
enum class Field : u8 {
  Year,
  Month,
  Day,
  Hour,
  Minute,
  Second,
  DayNumber,
  DayOfYear,
  Weekday,
  SecondsOfDay,
  Afternoon,
  BeforeChrist,
  Era,
  Count
};

inline constexpr auto kFieldOfElement = [] {
  std::array<Field, LDX_ITEM_LITERAL> fields{};  // the elements that are not named give the year
  const auto tells = [&](Field field, std::initializer_list<u8> codes) {
    for (const u8 code : codes) fields[code] = field;
  };
  tells(Field::Month, {LDX_ITEM_MM, LDX_ITEM_RM, LDX_ITEM_MON, LDX_ITEM_MONTH});
  tells(Field::Day, {LDX_ITEM_DD});
  tells(Field::Hour, {LDX_ITEM_HH24, LDX_ITEM_HH12});
  tells(Field::Minute, {LDX_ITEM_MI});
  tells(Field::Second, {LDX_ITEM_SS});
  tells(Field::DayNumber, {LDX_ITEM_J});
  tells(Field::DayOfYear, {LDX_ITEM_DDD});
  tells(Field::Weekday, {LDX_ITEM_D, LDX_ITEM_DY, LDX_ITEM_DAY});
  tells(Field::SecondsOfDay, {LDX_ITEM_SSSSS});
  tells(Field::Afternoon, {LDX_ITEM_AM, LDX_ITEM_AM_DOTTED});
  tells(Field::BeforeChrist, {LDX_ITEM_AD, LDX_ITEM_AD_DOTTED});
  tells(Field::Era, {LDX_ITEM_E, LDX_ITEM_EE});
  return fields;
}();

class DateFields {
 public:
  /** A null reference stands for the current date. */
  DateFields(ldxctx* ctx, const ldxdate* reference) : ctx_{ctx}, reference_{reference} {}

  /** Takes the year, month and era of the reference date in the handle's calendar, once. */
  Outcome ldxstdref() { return has_reference_ ? Outcome{} : read_reference(); }

  /** Notes the value of an element as it stands. */
  void set(u8 code, i32 value) { set(kFieldOfElement[code], value); }

  /** Notes the value of an element, a short year completed; `digits` is the length of a number in the text. */
  Outcome store(u8 code, i32 value, u32 digits = 0) {
    if (is_short_year(code) || (code == LDX_ITEM_RRRR && digits != 4 && value <= 99))
      return store_short_year(code, value);
    set(code, value);
    return {};
  }

  /** Whether a two-digit year was read that may have been meant as the start of a longer one. */
  bool has_guessed_century() const { return guessed_century_; }

  /** Fills in what the text left out and checks that what it gave agrees. */
  Outcome complete() { return is_whole_and_plain() ? Outcome{} : complete_from_each_other(); }

  /** The LDX_DEFAULTED_* bits of what complete() has filled in. */
  u32 defaulted() const { return defaulted_; }

  /** Writes the completed fields as a Gregorian date. */
  Error write(ldxdate& out) const {
    if (is_in_user_calendar()) return write_from_user_calendar(out);
    return write_existing(as_date(), out);
  }

 private:
  static constexpr u32 bit(Field field) { return 1U << static_cast<u32>(field); }

  bool has(Field field) const { return (given_ & bit(field)) != 0; }
  i32 get(Field field) const { return values_[static_cast<size_t>(field)]; }

  void set(Field field, i32 value) {
    values_[static_cast<size_t>(field)] = value;
    given_ |= bit(field);
  }

  /** The text gave year to second and nothing else: there is nothing to fill in or to compare. */
  bool is_whole_and_plain() const {
    return given_ == bit(Field::DayNumber) - 1 && is_valid_year(get(Field::Year)) && !is_in_user_calendar();
  }

  /** A day number makes the fields Gregorian in every calendar. */
  bool is_in_user_calendar() const { return has_user_calendar(ctx_->handle) && !has(Field::DayNumber); }

  ldxdate as_date() const {
    const auto byte = [&](Field field) { return static_cast<u32>(get(field)); };
    return date_of(get(Field::Year), byte(Field::Month), byte(Field::Day), byte(Field::Hour), byte(Field::Minute),
                   byte(Field::Second));
  }

  static Error write_existing(ldxdate date, ldxdate& out) {
    leave_gap(date);
    out = date;
    return date.day <= days_in_month(date.year, date.month) ? LDX_OK : LDX_ERROR_DAY_NOT_IN_MONTH;
  }

  Outcome read_reference();
  Outcome store_short_year(u8 code, i32 value);
  Outcome complete_from_each_other();
  Outcome complete_day();
  Error complete_time();
  bool settle(Field field, i32 implied, bool binding);
  Error check_weekday(const ldxdate& date) const;
  Error write_from_user_calendar(ldxdate& out) const;

  ldxctx* ctx_;
  const ldxdate* reference_;
  ldxdate base_{};  // the reference date in the handle's calendar
  i32 base_era_ = LXE_NO_ERA;
  bool has_reference_ = false;
  bool guessed_century_ = false;
  u32 given_ = 0;
  u32 defaulted_ = 0;
  std::array<i32, static_cast<size_t>(Field::Count)> values_{};
};

}  // namespace vornik::date
