// The months of every calendar, named in the calendar's own character set.
#pragma once

#include <array>
#include <string_view>

#include "lxe.h"

namespace vornik::nls {

// One month of a calendar's common year, with the Gregorian month and day on which it begins and
// ends. The leap day is kept apart in leap_days and is counted neither in days nor in ends.
struct MonthSpan {
  u8 days;
  // Stays empty, as does ends, where a month has no fixed place in the Gregorian year, as in the
  // Hijrah table.
  const char* begins = "";
  const char* ends = "";
  u8 leap_days = 0;
};

// A name given alone, such as {"Tir"}, serves as its own abbreviation. This relies on full being
// declared first, because members are initialised in the order of their declaration.
struct MonthNames {
  std::string_view full;
  std::string_view abbreviation = full;
};

// Joins the lengths and names of a calendar by position, so both lists must be in the order of the
// year. They share N, so lists of different lengths do not compile. The records point at the name
// literals and own nothing.
template <size_t N>
constexpr std::array<lxemonth, N> month_table(const MonthSpan (&spans)[N], const MonthNames (&names)[N]) {
  std::array<lxemonth, N> months{};
  u16 days_before = 0;
  for (size_t i = 0; i < N; ++i) {
    // The name lengths are counted in bytes, not characters, and have to fit in a u8.
    months[i] = {.number = static_cast<u8>(i + 1),
                 .name = names[i].full.data(),
                 .abbreviation = names[i].abbreviation.data(),
                 .name_length = static_cast<u8>(names[i].full.size()),
                 .abbreviation_length = static_cast<u8>(names[i].abbreviation.size()),
                 .first_day = static_cast<u16>(days_before + 1),
                 .last_day = static_cast<u16>(days_before + spans[i].days),
                 .begins = spans[i].begins,
                 .ends = spans[i].ends,
                 .leap_days = spans[i].leap_days};
    // Each month starts where the last one ended. For the Gregorian year this gives January days 1
    // to 31, February 32 to 59 and March 60 to 90. Leap days are left out of the sum, so in a leap
    // year whoever reads the table must allow for the shift after February.
    days_before = months[i].last_day;
  }
  return months;
}

inline constexpr MonthSpan kGregorianYear[] = {
    {31, "01-01", "01-31"}, {28, "02-01", "02-28", 1}, {31, "03-01", "03-31"}, {30, "04-01", "04-30"},
    {31, "05-01", "05-31"}, {30, "06-01", "06-30"},    {31, "07-01", "07-31"}, {31, "08-01", "08-31"},
    {30, "09-01", "09-30"}, {31, "10-01", "10-31"},    {30, "11-01", "11-30"}, {31, "12-01", "12-31"},
};

// Six months of 31 days, five of 30 and one of 29 make 365. The tenth month runs over the
// Gregorian new year, so its end, 01-20, is a smaller date than its beginning, 12-22.
inline constexpr MonthSpan kPersianYear[] = {
    {31, "03-21", "04-20"}, {31, "04-21", "05-21"}, {31, "05-22", "06-21"}, {31, "06-22", "07-22"},
    {31, "07-23", "08-22"}, {31, "08-23", "09-22"}, {30, "09-23", "10-22"}, {30, "10-23", "11-21"},
    {30, "11-22", "12-21"}, {30, "12-22", "01-20"}, {30, "01-21", "02-19"}, {29, "02-20", "03-20", 1},
};

inline constexpr MonthSpan kHijrahYear[] = {
    {30}, {29}, {30}, {29}, {30}, {29}, {30}, {29}, {30}, {29}, {30}, {29, "", "", 1},
};

// Twelve months of 30 days and one of 5 make 365. The leap day falls in the thirteenth month, in
// line with the rules in ethiopian.cpp.
inline constexpr MonthSpan kEthiopianYear[] = {
    {30, "09-11", "10-10"},   {30, "10-11", "11-09"}, {30, "11-10", "12-09"}, {30, "12-10", "01-08"},
    {30, "01-09", "02-07"},   {30, "02-08", "03-09"}, {30, "03-10", "04-08"}, {30, "04-09", "05-08"},
    {30, "05-09", "06-07"},   {30, "06-08", "07-07"}, {30, "07-08", "08-06"}, {30, "08-07", "09-05"},
    {5, "09-06", "09-10", 1},
};

/** The number and 月, as in the next table. */
inline constexpr MonthNames kJapaneseNames[] = {
    {"1\xB7\xEE", "1"}, {"2\xB7\xEE", "2"},   {"3\xB7\xEE", "3"},   {"4\xB7\xEE", "4"},
    {"5\xB7\xEE", "5"}, {"6\xB7\xEE", "6"},   {"7\xB7\xEE", "7"},   {"8\xB7\xEE", "8"},
    {"9\xB7\xEE", "9"}, {"10\xB7\xEE", "10"}, {"11\xB7\xEE", "11"}, {"12\xB7\xEE", "12"},
};

inline constexpr MonthNames kRocNames[] = {
    {"1\xC5\xCC", "1"}, {"2\xC5\xCC", "2"},   {"3\xC5\xCC", "3"},   {"4\xC5\xCC", "4"},
    {"5\xC5\xCC", "5"}, {"6\xC5\xCC", "6"},   {"7\xC5\xCC", "7"},   {"8\xC5\xCC", "8"},
    {"9\xC5\xCC", "9"}, {"10\xC5\xCC", "10"}, {"11\xC5\xCC", "11"}, {"12\xC5\xCC", "12"},
};

// No abbreviation here begins another, so input matches one month at most. The full stop also ends
// the hex escape before it; a digit or a letter from A to F there would be read as part of the
// escape.
inline constexpr MonthNames kThaiNames[] = {
    {"\xC1\xA1\xC3\xD2\xA4\xC1", "\xC1.\xA4."},                  // มกราคม
    {"\xA1\xD8\xC1\xC0\xD2\xBE\xD1\xB9\xB8\xEC", "\xA1.\xBE."},  // กุมภาพันธ์
    {"\xC1\xD5\xB9\xD2\xA4\xC1", "\xC1\xD5.\xA4."},              // มีนาคม
    {"\xE0\xC1\xC9\xD2\xC2\xB9", "\xE0\xC1.\xC2."},              // เมษายน
    {"\xBE\xC4\xC9\xC0\xD2\xA4\xC1", "\xBE.\xA4."},              // พฤษภาคม
    {"\xC1\xD4\xB6\xD8\xB9\xD2\xC2\xB9", "\xC1\xD4.\xC2."},      // มิถุนายน
    {"\xA1\xC3\xA1\xAE\xD2\xA4\xC1", "\xA1.\xA4."},              // กรกฎาคม
    {"\xCA\xD4\xA7\xCB\xD2\xA4\xC1", "\xCA.\xA4."},              // สิงหาคม
    {"\xA1\xD1\xB9\xC2\xD2\xC2\xB9", "\xA1.\xC2."},              // กันยายน
    {"\xB5\xD8\xC5\xD2\xA4\xC1", "\xB5.\xA4."},                  // ตุลาคม
    {"\xBE\xC4\xC8\xA8\xD4\xA1\xD2\xC2\xB9", "\xBE.\xC2."},      // พฤศจิกายน
    {"\xB8\xD1\xB9\xC7\xD2\xA4\xC1", "\xB8.\xA4."},              // ธันวาคม
};

inline constexpr MonthNames kPersianNames[] = {
    {"Farvardin"}, {"Ordibehesht"}, {"Khordad"}, {"Tir"}, {"Mordad"}, {"Shahrivar"},
    {"Mehr"},      {"Aban"},        {"Azar"},    {"Dey"}, {"Bahman"}, {"Esfand"},
};

/** The names of the next table, in Arabic. */
inline constexpr MonthNames kArabicHijrahNames[] = {
    {"\xE5\xCD\xD1\xE5"},
    {"\xD5\xE1\xD1"},
    {"\xD1\xC8\xEA\xD9 \xC7\xE4\xC3\xE8\xE4"},
    {"\xD1\xC8\xEA\xD9 \xC7\xE4\xCB\xC7\xE6\xEA"},
    {"\xCC\xE5\xC7\xCF\xEA \xC7\xE4\xC3\xE8\xE4\xE9"},
    {"\xCC\xE5\xC7\xCF\xEA \xC7\xE4\xCB\xC7\xE6\xEA\xC9"},
    {"\xD1\xCC\xC8"},
    {"\xD4\xD9\xC8\xC7\xE6"},
    {"\xD1\xE5\xD6\xC7\xE6"},
    {"\xD4\xE8\xC7\xE4"},
    {"\xD0\xE8 \xC7\xE4\xE2\xD9\xCF\xC9"},
    {"\xD0\xE8 \xC7\xE4\xCD\xCC\xC9"},
};

// Some names share their first word, such as "Rabi' Awwal" and "Rabi' Thani", so only the whole
// name tells the months apart.
inline constexpr MonthNames kEnglishHijrahNames[] = {
    {"Muharram"}, {"Safar"},   {"Rabi' Awwal"}, {"Rabi' Thani"}, {"Jamada El Oula"}, {"Jamada El Thaniah"},
    {"Rajab"},    {"Sha'ban"}, {"Ramadan"},     {"Shawwal"},     {"Thoul Ki'dah"},   {"Thoul Hijjah"},
};

// Abbreviations are the first three characters; names of three or fewer have none of their own and
// are used whole.
inline constexpr MonthNames kEthiopianNames[] = {
    {"መስከረም", "መስከ"}, {"ጥቅምት", "ጥቅም"}, {"ኅዳር"}, {"ታኅሣሥ", "ታኅሣ"}, {"ጥር"},  {"የካቲት", "የካቲ"}, {"መጋቢት", "መጋቢ"},
    {"ሚያዝያ", "ሚያዝ"},  {"ግንቦት", "ግንቦ"}, {"ሰኔ"},  {"ሐምሌ"},         {"ነሐሴ"}, {"ጳጉሜን", "ጳጉሜ"},
};

// The next three calendars share the Gregorian month lengths and differ only in their names.
inline constexpr auto kJapaneseMonths = month_table(kGregorianYear, kJapaneseNames);
inline constexpr auto kRocMonths = month_table(kGregorianYear, kRocNames);
inline constexpr auto kThaiMonths = month_table(kGregorianYear, kThaiNames);
inline constexpr auto kPersianMonths = month_table(kPersianYear, kPersianNames);
// Both Hijrah tables are built from the same spans, so a change to a month's length reaches the
// two languages alike.
inline constexpr auto kArabicHijrahMonths = month_table(kHijrahYear, kArabicHijrahNames);
inline constexpr auto kEnglishHijrahMonths = month_table(kHijrahYear, kEnglishHijrahNames);
// This table has 13 entries where the others have 12, so code that walks months must take the
// count from the calendar.
inline constexpr auto kEthiopianMonths = month_table(kEthiopianYear, kEthiopianNames);

}  // namespace vornik::nls
