// The descriptors of the calendars, and finding one by its name.

#include "lxcs.h"
#include "lxe.h"
#include "nls/env/calendars/month_tables.h"
#include "nls/env/names.h"

namespace vornik::nls {
namespace {

// Holds a constant descriptor for each calendar and finds a calendar's number by its name. A
// descriptor brings together the texts, the character set they are written in, the tables of
// months and eras, and the function that converts dates. The number is the position in lxetbn, so
// what lxedget returns can be used as an index there. The conversion function also serves to tell
// kinds of calendar apart, as the leap year and month length rules do.
constexpr u16 kEucTw = 860;
constexpr u16 kTis620 = 41;
constexpr u16 kWindows1256 = 500;
constexpr u16 kIso8859Arabic = 36;

// Builds an era from string literals, whose storage lasts as long as the program. Lengths are
// counted in bytes, not characters, and must fit in a u8. Without a last day the field is 0.
constexpr lxeera era(std::string_view name, std::string_view abbreviation, i32 first_day, i32 last_day = 0) {
  // The fields are plain char pointers, hence the cast. The bytes still belong to literals and
  // must not be written to.
  const auto text = [](std::string_view view) { return const_cast<char*>(view.data()); };
  return {{text(name), text(abbreviation), text(""), text("")},
          {static_cast<u8>(name.size()), static_cast<u8>(abbreviation.size())},
          first_day,
          last_day};
}

// Ordered from the oldest, each era starting on the day after the one before it ends: 2419613 is
// followed by 2419614. A gap would leave days without an era.
constexpr lxeera kJapaneseEras[] = {
    era("\xCC\xC0\xBC\xA3", "M", 2403584, 2419613),  // 明治
    era("\xC2\xE7\xC0\xB5", "T", 2419614, 2424874),  // 大正
    era("\xBE\xBC\xCF\xC2", "S", 2424875, 2447534),  // 昭和
    era("\xCA\xBF\xC0\xAE", "H", 2447535),           // 平成, until the era file says otherwise
};
constexpr lxeera kRocEras[] = {era("\xC4\xE3\xE1\xDE\xC6\xE1\xD9\xCF", "\xC6\xE1\xD9\xCF", 2419403)};
constexpr lxeera kThaiEras[] = {era("\xBE\xD8\xB7\xB8\xC8\xD1\xA1\xC3\xD2\xAA", "\xBE.\xC8.", 1523093)};  // พุทธศักราช

// The bytes of the format are in the set that charset_id names, so set_calendar converts them to
// the handle's set before storing them. The two must be changed together.
constexpr lxecdesc kJapaneseImperial{
    .name = "Japanese Imperial",
    .short_name = "ji",
    .charset_id = LXCS_ID_EUC_JP,
    .description = "Japanese - Imperial Calendar",
    .date_format = "EEYY\"\xC7\xAF\"MM\"\xB7\xEE\"DD\"\xC6\xFC\"",
    .era_count = std::size(kJapaneseEras),
    .month_count = kJapaneseMonths.size(),
    .eras = kJapaneseEras,
    .months = kJapaneseMonths.data(),
    .month_columns = 4,
    .month_abbreviation_columns = 2,
    .convert = lxecg2i,
};

constexpr lxecdesc kRocOfficial{
    .name = "ROC Official",
    .short_name = "co",
    .charset_id = kEucTw,
    .description = "Republic of China - Official/Solar calendar",
    .date_format = "EEyy\"\xC8\xA1\"mm\"\xC5\xCC\"dd\"\xC5\xCA\"",
    .era_count = std::size(kRocEras),
    .month_count = kRocMonths.size(),
    .eras = kRocEras,
    .months = kRocMonths.data(),
    .month_columns = 4,
    .month_abbreviation_columns = 2,
    .convert = lxecg2i,
};

// Years are counted in a single era without a last day. The conversion function is shared with the
// Japanese and ROC calendars, which marks the months as Gregorian.
constexpr lxecdesc kThaiBuddha{
    .name = "Thai Buddha",
    .short_name = "tb",
    .charset_id = kTis620,
    .description = "Thailand - buddha calendar",
    .date_format = "\"\xC7\xD1\xB9\xB7\xD5\xE8\" dd month EE yyyy",
    .era_count = std::size(kThaiEras),
    .month_count = kThaiMonths.size(),
    .eras = kThaiEras,
    .months = kThaiMonths.data(),
    .month_columns = 10,
    .month_abbreviation_columns = 5,
    .convert = lxecg2i,
};

// There are no eras and no cycle here, because the leap years come from lxeLeapYrPr, chosen by the
// conversion function.
constexpr lxecdesc kPersian{
    .name = "Persian",
    .short_name = "pg",
    .charset_id = kWindows1256,
    .description = "Persian - Gregorian equivalent calendar",
    .date_format = "DD Month YYYY",
    .month_count = kPersianMonths.size(),
    .months = kPersianMonths.data(),
    .month_columns = 11,
    .month_abbreviation_columns = 11,
    .convert = lxecg2e,
};

// The cycle length is taken from lxeyhl itself, so it stays right if the table grows. This table
// also tells which years are leap years.
constexpr lxecdesc kArabicHijrah{
    .name = "Arabic Hijrah",
    .short_name = "ah",
    .charset_id = kIso8859Arabic,
    .description = "Arabic Hijrah - Lunar calendar",
    .date_format = "DD Month YYYY",
    .cycle_years = std::size(lxeyhl),
    .month_count = kArabicHijrahMonths.size(),
    .years = lxeyhl,
    .months = kArabicHijrahMonths.data(),
    .month_columns = 13,
    .month_abbreviation_columns = 13,
    .convert = lxecg2l,
};

// Shares the cycle and the conversion with the Arabic calendar. What differs is the character set,
// the table of months and the column widths.
constexpr lxecdesc kEnglishHijrah{
    .name = "English Hijrah",
    .short_name = "eh",
    .charset_id = LXCS_ID_US7ASCII,
    .description = "English Hijrah - Lunar calendar",
    .date_format = "DD Month YYYY",
    .cycle_years = std::size(lxeyhl),
    .month_count = kEnglishHijrahMonths.size(),
    .years = lxeyhl,
    .months = kEnglishHijrahMonths.data(),
    .month_columns = 17,
    .month_abbreviation_columns = 17,
    .convert = lxecg2l,
};

// The cycle length comes from the leap year table, but the list of years stays empty. Code that
// looks up a leap year must therefore test for lxecg2eth before it turns to the years of a cycle.
constexpr lxecdesc kEthiopian{
    .name = "Ethiopian",
    .short_name = "ep",
    .charset_id = LXCS_ID_AL32UTF8,
    .description = "Ethiopian calendar",
    .date_format = "Month DD \"ቀን\" yyyy",
    .cycle_years = std::size(lxeLeapYrEp),
    .month_count = kEthiopianMonths.size(),
    .months = kEthiopianMonths.data(),
    .month_columns = 15,
    .month_abbreviation_columns = 15,
    .convert = lxecg2eth,
};

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

// Stands for plain Gregorian months and borrows the Japanese month table. It has no conversion
// function and is recognised by its address, so a copy would not be taken for it.
constinit const lxecdesc lxetnul{
    .name = "",
    .short_name = "",
    .charset_id = LXCS_ID_US7ASCII,
    .description = "",
    .date_format = "",
    .month_count = kJapaneseMonths.size(),
    .months = kJapaneseMonths.data(),
};

// Handles store a position in this array as their calendar, so the order must agree with the LXE
// numbers. The last entry is null.
constinit const lxecdesc* const lxetbn[LXE_CALENDARS + 1] = {
    &lxetnul,       &kJapaneseImperial, &kRocOfficial, &kThaiBuddha, &kPersian,
    &kArabicHijrah, &kEnglishHijrah,    &kEthiopian,   nullptr,
};

extern "C" u16 lxedget(const void* name, u64 length, u32* not_found) {
  const Name wanted = name_from(name, length);
  // The Gregorian name is kept outside the table, so it is compared separately and first.
  if (same_name(wanted, lxdlcag)) return found(LXE_GREGORIAN, not_found);
  // Stops before LXE_CALENDARS, which keeps the closing null from being dereferenced.
  for (u16 number = 1; number < LXE_CALENDARS; ++number)
    if (same_name(wanted, lxetbn[number]->name)) return found(number, not_found);
  return fallen_back(LXE_GREGORIAN, not_found);
}
