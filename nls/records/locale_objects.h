// The language and territory objects: a few numbers, then a directory of UTF-16 texts that each end with a zero unit.
#pragma once

#include <cstddef>
#include <span>

#include "nls/records/object_header.h"

namespace vornik::nls {

/** Entries of a language's directory. */
enum LanguageText : u8 {
  kLanguageAbbreviation = 3,
  kDayAbbreviations = 4,  // seven, from Sunday
  kDayNames = 11,
  kMonthAbbreviations = 18,  // twelve, from January
  kMonthNames = 30,
  kYes = 42,
  kNo,
  kMorning,
  kAfternoon,
  kCommonEra,
  kBeforeCommonEra,
  kLanguageTexts = 94,  // the number of texts, and the entry of the 8-bit name
};

/** Entries of a territory's directory. */
enum TerritoryText : u8 {
  kUnionCurrency,
  kTerritoryAbbreviation,
  kDecimal,
  kGroup,
  kGrouping,
  kIsoCurrency,
  kLocalCurrency,
  kMonetaryDecimal,
  kMonetaryGroup,
  kMonetaryGrouping,
  kListSeparator,
  kDebit,
  kCredit,
  kIsoCurrencySeparator,
  kCDateTimeFormat,  // these three in the notation of strftime
  kCDateFormat,
  kCTimeFormat,
  kDateFormat,
  kClockFormat,
  kTimeFormat,
  kTimestampFormat,
  kTimeTzFormat,
  kTimestampTzFormat,
  kFurtherFormats,  // four
  kShortTimeFormat = 27,
  kLongDateFormat = 28,
  kShortDateFormat = 31,
  kTerritoryTexts = 46,  // the number of texts, and the entry of the 8-bit name
};

/** Bits of lxlangobj::flags that a handle copies. */
inline constexpr u32 kLanguageMark = 0x4;
inline constexpr u32 kLanguageRightToLeft = 0x8;

/** A text of a language or territory without its zero unit. An entry of two bytes or fewer is empty. */
template <class Object>
std::span<const u16> text_of(const Object& object, size_t entry) {
  const size_t bytes = object.offsets[entry + 1] - object.offsets[entry];
  const auto* units = reinterpret_cast<const u16*>(&object + 1) + object.offsets[entry] / 2;
  return {units, bytes <= 2 ? 0 : bytes / 2 - 1};
}

/** The name of a language or territory. */
template <class Object>
const char* name_of(const Object& object) {
  return reinterpret_cast<const char*>(&object + 1) + object.offsets[std::size(object.offsets) - 2];
}

}  // namespace vornik::nls

struct lxlangobj {
  lxobjhdr header;
  u32 flags;
  u16 id;
  u16 territory_id;  // the language's defaults
  u16 charset_id;
  u16 spare_id;
  u16 sort_id;  // 0 = binary
  u16 offsets[vornik::nls::kLanguageTexts + 2];
  u16 spare_word;
  u16 numbers[2];
  u16 month_columns;  // of the longest name of each kind
  u16 day_columns;
  u16 month_abbreviation_columns;
  u16 day_abbreviation_columns;
  u16 spare_words[6];
};

struct lxterrobj {
  lxobjhdr header;
  u32 flags;
  u16 id;
  u16 middle_number;  // the third of the five territory numbers
  u16 first_weekday;  // 1 = Monday; 0 and 7 = Sunday
  u16 week_numbers[4];
  u16 outer_numbers[4];  // the first two territory numbers and the last two
  u16 spare_words[7];
  u16 offsets[vornik::nls::kTerritoryTexts + 2];
};

static_assert(sizeof(lxlangobj) == 324 && offsetof(lxlangobj, offsets) == 106 && offsetof(lxlangobj, numbers) == 300);
static_assert(sizeof(lxterrobj) == 228 && offsetof(lxterrobj, outer_numbers) == 110 &&
              offsetof(lxterrobj, offsets) == 132);
