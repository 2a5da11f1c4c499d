// The default territory, which the library has built in and the data files repeat.
#pragma once

#include <array>
#include <string_view>

#include "nls/records/locale_objects.h"

namespace vornik::nls {

/** The id of the default language, territory and character set. */
inline constexpr u16 kDefaultId = 1;

/** Its texts from kTerritoryAbbreviation to kTimestampTzFormat. */
inline constexpr auto kAmericaTexts = std::to_array<std::string_view>({
    // clang-format off
    "US", ".", ",", "3", "USD", "$", ".", ",", "3", ",", "-", "+", " ",
    "%a %b %m %H:%M:%S %Y", "%m/%d/%y", "%H:%M:%S",
    "DD-MON-YY", "HH.MI.SS AM", "HH:MI:SS.FF AM", "DD-MON-YY HH:MI:SS.FF AM",
    "HH.MI.SSXFF AM TZR", "DD-MON-YY HH.MI.SSXFF AM TZR",
    // clang-format on
});
static_assert(kAmericaTexts.size() == kTimestampTzFormat);

/** Its numbers. */
constexpr lxterrobj america_record() {
  lxterrobj record{};
  record.id = kDefaultId;
  record.middle_number = 1;
  record.week_numbers[2] = 5;
  record.week_numbers[3] = 1;
  record.outer_numbers[0] = 2;
  record.outer_numbers[1] = 2;
  return record;
}

}  // namespace vornik::nls
