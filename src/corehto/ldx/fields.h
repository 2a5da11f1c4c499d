// What a text says about a date, and how a date is made of it. Both parsers fill this record.
#pragma once

#include <optional>

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** How a parse ended. */
struct Outcome {
  enum class Kind : u8 {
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

class DateFields {
 public:
  /** A null reference stands for the current date. */
  DateFields(ldxctx* ctx, const ldxdate* reference) : ctx_{ctx}, reference_{reference} {}

  /** Takes the year, month and era of the reference date in the handle's calendar, once. */
  Outcome ldxstdref() { return has_reference_ ? Outcome{} : read_reference(); }

  /** Notes the value of an element; `digits` is the length of a number in the text. */
  Outcome store(u8 code, i32 value, u32 digits = 0) {
    switch (code) {
      case LDX_ITEM_MM:
      case LDX_ITEM_RM:
      case LDX_ITEM_MON:
      case LDX_ITEM_MONTH: month_ = value; break;
      case LDX_ITEM_D:
      case LDX_ITEM_DY:
      case LDX_ITEM_DAY: weekday_ = value; break;
      case LDX_ITEM_DD: day_ = value; break;
      case LDX_ITEM_DDD: day_of_year_ = value; break;
      case LDX_ITEM_J: day_number_ = value; break;
      case LDX_ITEM_HH24:
      case LDX_ITEM_HH12: hour_ = value; break;
      case LDX_ITEM_MI: minute_ = value; break;
      case LDX_ITEM_SS: second_ = value; break;
      case LDX_ITEM_SSSSS: seconds_of_day_ = value; break;
      case LDX_ITEM_AM:
      case LDX_ITEM_AM_DOTTED: afternoon_ = value != 0; break;
      case LDX_ITEM_AD:
      case LDX_ITEM_AD_DOTTED: before_christ_ = value != 0; break;
      case LDX_ITEM_E:
      case LDX_ITEM_EE: era_ = value; break;
      default:
        if (is_short_year(code) || (code == LDX_ITEM_RRRR && digits != 4 && value <= 99)) {
          return store_short_year(code, value);
        }
        year_ = value;
    }
    return {};
  }

  /** Whether a two-digit year was read that may have been meant as the start of a longer one. */
  bool has_guessed_century() const { return guessed_century_; }

  /** Fills in what the text left out and checks that what it gave agrees. */
  Outcome complete();

  /** The LDX_DEFAULTED_* bits of what complete() has filled in. */
  u32 defaulted() const { return defaulted_; }

  /** Writes the completed fields as a Gregorian date. */
  Error write(ldxdate& out) const;

 private:
  using Field = std::optional<i32>;

  Outcome read_reference();
  Outcome store_short_year(u8 code, i32 value);
  Outcome complete_day();
  Error complete_time();
  bool settle(Field& field, i32 implied, bool binding, u32 default_bit);
  bool is_in_user_calendar() const;
  Error check_weekday(const ldxdate& date) const;
  ldxdate as_date() const;

  ldxctx* ctx_;
  const ldxdate* reference_;
  ldxdate base_{};  // the reference date in the handle's calendar
  i32 base_era_ = LXE_NO_ERA;
  bool has_reference_ = false;
  bool guessed_century_ = false;
  bool before_christ_ = false;
  std::optional<bool> afternoon_;
  Field era_, year_, month_, day_, hour_, minute_, second_;
  Field day_number_, day_of_year_, weekday_, seconds_of_day_;
  u32 defaulted_ = 0;
};

}  // namespace vornik::date
