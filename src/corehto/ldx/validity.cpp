// What is wrong with a date, field by field.
#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/external_date.h"

namespace vornik::date {
namespace {

/** A field's fault, with the LOW bit above it for a value below the range. */
constexpr u32 range_faults(i32 value, i32 lowest, i32 highest, u32 fault) {
  // Month 0 yields LDX_FAULT_MONTH and the bit above it, month 13 only LDX_FAULT_MONTH; both
  // bounds are themselves valid.
  if (value < lowest) return fault | fault << 1;
  return value > highest ? fault : 0;
}

constexpr u32 calendar_faults(const ldxdate& date) {
  const u32 month_faults = range_faults(date.month, 1, kDecember, LDX_FAULT_MONTH);
  // days_in_month() is asked only about a month from 1 to 12. For a bad month the day is held to
  // 31, so month 13 with day 32 reports both faults.
  const i32 last_day = month_faults == 0 ? days_in_month(date.year, date.month) : 31;
  return range_faults(date.year, LDX_FIRST_YEAR, LDX_LAST_YEAR, LDX_FAULT_YEAR) | month_faults |
         range_faults(date.day, 1, last_day, LDX_FAULT_DAY) | (is_in_gap(date) ? u32{LDX_FAULT_GAP} : 0) |
         (date.year == 0 ? u32{LDX_FAULT_YEAR_ZERO} : 0);
}

constexpr u32 time_faults(i32 hour, i32 minute, i32 second) {
  return range_faults(hour, 0, 23, LDX_FAULT_HOUR) | range_faults(minute, 0, 59, LDX_FAULT_MINUTE) |
         range_faults(second, 0, 59, LDX_FAULT_SECOND);
}

constexpr u32 faults_of(const ldxdate& date) {
  return calendar_faults(date) | time_faults(date.hour, date.minute, date.second);
}

constexpr u32 faults_of(const ldxjday& moment) {
  // Negative seconds and seconds past the end of the day give the same bit, without the LOW bit.
  const bool within_day = moment.seconds >= 0 && moment.seconds < kSecondsPerDay;
  return range_faults(moment.day, 1, LDX_LAST_DAY, LDX_FAULT_DAY) | (within_day ? 0 : u32{LDX_FAULT_SECOND});
}

constexpr u32 faults_of(const ldxextdate& date) {
  // The century and year parts are checked separately from the date that to_internal() makes of
  // them: a year part of 120 is a fault even if the joined year lies in range.
  return range_faults(date.century - kYearByteBias, LDX_FIRST_YEAR / 100, LDX_LAST_YEAR / 100, LDX_FAULT_YEAR) |
         range_faults(date.year - kYearByteBias, -99, 99, LDX_FAULT_YEAR) | calendar_faults(to_internal(date)) |
         time_faults(date.hour - kTimeByteBias, date.minute - kTimeByteBias, date.second - kTimeByteBias);
}

u32 ldxchki(const void* value, u32 kind) {
  // The kind decides which struct the value is read as, so it must match what the pointer refers
  // to; an unknown kind returns before the value is touched.
  switch (kind) {
    case LDX_KIND_INTERNAL: return faults_of(*static_cast<const ldxdate*>(value));
    case LDX_KIND_JULIAN: return faults_of(*static_cast<const ldxjday*>(value));
    case LDX_KIND_EXTERNAL: return faults_of(*static_cast<const ldxextdate*>(value));
    default: return LDX_FAULT_KIND;
  }
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" u32 ldxchk(ldxctx* /*ctx*/, const void* value, u32 kind) { return ldxchki(value, kind); }
