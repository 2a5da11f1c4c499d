// The descriptors of the calendars, and finding one by its name.

#include "lxcs.h"
#include "lxe.h"
#include "nls/env/names.h"

namespace vornik::nls {
namespace {

constexpr u16 kEucTw = 860;
constexpr u16 kTis620 = 41;
constexpr u16 kWindows1256 = 500;
constexpr u16 kIso8859Arabic = 36;

// Filled by position in the descriptors below: {1, 0, 12, 10, 5} gives Thai Buddha one era, no
// year cycle, twelve months, 10 columns for a month and 5 for its abbreviation.
struct Shape {
  u8 eras;
  u8 cycle_years;
  u16 months;
  u16 month_columns;
  u16 month_abbreviation_columns;
};

constexpr lxecdesc calendar(const char* name, const char* short_name, u16 charset_id, const char* description,
                            const char* date_format, Shape shape) {
  lxecdesc descriptor{};
  descriptor.name = name;
  descriptor.short_name = short_name;
  descriptor.charset_id = charset_id;
  descriptor.description = description;
  descriptor.date_format = date_format;
  descriptor.era_count = shape.eras;
  descriptor.cycle_years = shape.cycle_years;
  descriptor.month_count = shape.months;
  descriptor.month_columns = shape.month_columns;
  descriptor.month_abbreviation_columns = shape.month_abbreviation_columns;
  return descriptor;
}

// The escaped quote after the bytes also ends the hex escape; \xEE followed directly by DD would
// be read as one number.
constexpr lxecdesc kJapaneseImperial =
    calendar("Japanese Imperial", "ji", LXCS_ID_EUC_JP, "Japanese - Imperial Calendar",
             "EEYY\"\xC7\xAF\"MM\"\xB7\xEE\"DD\"\xC6\xFC\"", {4, 0, 12, 4, 2});
constexpr lxecdesc kRocOfficial = calendar("ROC Official", "co", kEucTw, "Republic of China - Official/Solar calendar",
                                           "EEyy\"\xC8\xA1\"mm\"\xC5\xCC\"dd\"\xC5\xCA\"", {1, 0, 12, 4, 2});
constexpr lxecdesc kThaiBuddha = calendar("Thai Buddha", "tb", kTis620, "Thailand - buddha calendar",
                                          "\"\xC7\xD1\xB9\xB7\xD5\xE8\" dd month EE yyyy", {1, 0, 12, 10, 5});
constexpr lxecdesc kPersian = calendar("Persian", "pg", kWindows1256, "Persian - Gregorian equivalent calendar",
                                       "DD Month YYYY", {0, 0, 12, 11, 11});
// The 30 is the length of the tabular Hijrah leap cycle. Month and abbreviation get the same 13
// columns here, and 17 each in the English descriptor.
constexpr lxecdesc kArabicHijrah = calendar("Arabic Hijrah", "ah", kIso8859Arabic, "Arabic Hijrah - Lunar calendar",
                                            "DD Month YYYY", {0, 30, 12, 13, 13});
constexpr lxecdesc kEnglishHijrah = calendar("English Hijrah", "eh", LXCS_ID_US7ASCII,
                                             "English Hijrah - Lunar calendar", "DD Month YYYY", {0, 30, 12, 17, 17});
// Twelve months of thirty days and a short thirteenth make 13; leap years return every four years.
constexpr lxecdesc kEthiopian = calendar("Ethiopian", "ep", LXCS_ID_AL32UTF8, "Ethiopian calendar",
                                         "Month DD \"\xE1\x89\x80\xE1\x8A\x95\" yyyy", {0, 4, 13, 15, 15});

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

constinit const lxecdesc lxetnul = calendar("", "", LXCS_ID_US7ASCII, "", "", {0, 0, 12, 0, 0});

// A descriptor's position is the number that a handle's calendar field holds, and find_calendar
// indexes with it, so reordering would change what such numbers mean. Thai Buddha is 3.
constinit const lxecdesc* const lxetbn[LXE_CALENDARS + 1] = {
    &lxetnul,       &kJapaneseImperial, &kRocOfficial, &kThaiBuddha, &kPersian,
    &kArabicHijrah, &kEnglishHijrah,    &kEthiopian,   nullptr,
};

// An unknown name yields the Gregorian number too, so only not_found tells it from a request for
// the Gregorian calendar.
extern "C" u16 lxedget(const void* name, u64 length, u32* not_found) {
  const Name wanted = name_from(name, length);
  if (same_name(wanted, lxdlcag)) return found(LXE_GREGORIAN, not_found);
  // Starts at 1, so that an empty name does not match the empty one in place 0.
  for (u16 number = 1; number < LXE_CALENDARS; ++number)
    if (same_name(wanted, lxetbn[number]->name)) return found(number, not_found);
  return fallen_back(LXE_GREGORIAN, not_found);
}
