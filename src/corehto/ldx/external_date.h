// The seven bytes of a stored DATE. No byte of a valid one is zero, and they compare as the dates do.
#pragma once

#include "ldx.h"
#include "src/corehto/ldx/calendar.h"

namespace vornik::date {

inline constexpr i32 kYearByteBias = 100;
inline constexpr i32 kTimeByteBias = 1;

constexpr ldxdate to_internal(const ldxextdate& date) {
  return date_of(100 * (date.century - kYearByteBias) + date.year - kYearByteBias, date.month, date.day,
                 static_cast<u32>(date.hour - kTimeByteBias), static_cast<u32>(date.minute - kTimeByteBias),
                 static_cast<u32>(date.second - kTimeByteBias));
}

constexpr ldxextdate to_external(const ldxdate& date) {
  return {.century = static_cast<u8>(date.year / 100 + kYearByteBias),
          .year = static_cast<u8>(date.year % 100 + kYearByteBias),
          .month = date.month,
          .day = date.day,
          .hour = static_cast<u8>(date.hour + kTimeByteBias),
          .minute = static_cast<u8>(date.minute + kTimeByteBias),
          .second = static_cast<u8>(date.second + kTimeByteBias)};
}

}  // namespace vornik::date
