// Dates as text.
#include <barrier>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "lxs.h"
#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

// Checks the text that the date printer writes, by fixed cases, by digits reckoned separately and
// by names fetched from NLS the long way. Dates sets up a language and character set, and its
// print gives text, or an error as text, so failures are compared like any other result. Other
// tests call for exact rooms, terminators and the limit on UTF-16 text. name_the_slow_way is the
// yardstick for month, weekday and half-day names: it rebuilds each one without the printer's kept
// copies, and the threaded test uses it while several threads fill those copies at once.
struct PrintCase {
  const char* date;
  const char* model;
  const char* text;
};

constexpr PrintCase kAmericanCases[] = {
    {"2024-03-15 09:05:07", "DD-MON-YYYY HH24:MI:SS", "15-MAR-2024 09:05:07"},
    {"2024-03-15 09:05:07", "fmDD/MM/YYYY HH24:MI:SS", "15/3/2024 9:5:7"},
    {"2024-03-15 09:05:07", "CC SCC Q WW W IW D DDD J SSSSS", "21  21 1 11 3 11 6 075 2460385 32707"},
    {"2024-12-30", "Y YY YYY RR RRRR I IY IYY IYYY IW", "4 24 024 24 2024 5 25 025 2025 01"},
    {"2024-03-15", "SYYYY/NYYYY/Y,YYY/SY,YYY", " 2024/2024/2,024/ 2,024"},
    {"-44-03-15", "YYYY/SYYYY/NYYYY/SY,YYY/YY/SCC/fmSYYYY", "0044/-0044/-0044/-0,044/44/-01/-44"},
    {"-44-03-15", "syyyysp/SYEAR/BC/b.c.", "-forty-four/-FORTY-FOUR/BC/b.c."},
    {"1984-03-15", "Year/syear/AD/B.C.", "Nineteen Eighty-Four/ nineteen eighty-four/AD/A.D."},
    {"9999-12-31", "CC", "100"},
    {"2024-08-01", "ddth fmddth fmDDTH DDSPTH Ddspth ddsp", "01st 1st 01ST FIRST First one"},
    {"2024-08-01", "hh24spth", "zeroeth"},
    {"2024-08-01", "HH AM a.m.", "12 AM a.m."},
    {"2024-08-01 13:00:00", "HH fmHH am A.M.", "01 1 pm P.M."},
    {"2024-08-01", "RM/rm", "VIII/viii"},
    {"2024-01-01", "RM/fmRM/", "I   /I/"},
    {"2024-05-03", "MONTH/Day/fmMonth/day/Dy", "MAY      /Friday   /May/friday/Fri"},
    {"2024-05-03", "FX\"Week \"IW", "Week 18"},
    {"2024-05-03", "E", "error 1822"},
    {"2024-13-03", "MONTH", "error 1843"},
    {"2024-00-03", "MON", "error 1843"},
    {"10000-01-01", "YYYY", "error 1801"},
};

TEST(Printer, WritesEveryElementInEverySet) {
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const PrintCase& row : kAmericanCases) {
      EXPECT_EQ(dates.print(date(row.date), row.model), row.text) << specification << ' ' << row.model;
    }
  }
}

TEST(Printer, SpeaksTheHandlesLanguage) {
  // Territory and language both show: Germany groups the year with a point and counts Saturday as
  // day 6, its week starting on Monday. Turkish capitals keep the dot on the I, and CP930 has to
  // shift between digits and kanji.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"GERMAN_GERMANY", "Day, DD. MONTH Y,YYY D", "Samstag   , 06. APRIL     2.024 6"},
      {"RUSSIAN_RUSSIA.AL16UTF16", "Month|DD", "Апрель  06"},
      {"TURKISH_TURKEY", "fmDAY MONTH", "CUMARTESİ NİSAN"},
      {"JAPANESE_JAPAN.EUC-JP", "YYYY\"年\"MONTH|DD\"日\"DAY A.M.", "2024年4月 06日土曜日 午前"},
      {"JAPANESE_JAPAN.CP930", "YYYY\"年\"MONTHDD\"日\"DAY A.M.", "2024年4月 06日土曜日 午前"},
      {"JAPANESE_JAPAN.CP930", "\"第\"RM\"号\"SYYYY\"年\"DDth", "第IV  号 2024年06TH"},
  };
  for (const auto& [specification, model, text] : cases) {
    EXPECT_EQ(Dates{specification}.print(date("2024-04-06"), model), text) << specification;
  }
}

// A name is cased before its set replaces the letters that it lacks, whether its names are kept or not (shifts).
TEST(Printer, CasesANameBeforeItsSetLosesALetter) {
  // Casing after the loss could take the question mark for the end of a word and write M?Rz. The
  // Turkish capitals are the exception: the dotless i of Aralık would become a plain I, which
  // ASCII has, but ARALIK would no longer match Aral?k, so ARAL?K stands.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"GERMAN_GERMANY.US7ASCII", "2024-03-07", "Month MONTH Mon fmDay", "M?rz      M?RZ      M?r Donnerstag"},
      {"CZECH.US7ASCII", "2024-03-06", "fmMonth Day", "B?ezen St?eda"},
      {"CZECH.US7ASCII", "2024-03-06", "fmMONTH DAY", "B?EZEN ST?EDA"},
      {"GERMAN_GERMANY.CP930", "2024-03-07", "Month MONTH", "M?rz      M?RZ     "},
      {"TURKISH_TURKEY.US7ASCII", "2024-12-03", "fmMONTH DAY Day", "ARAL?K SAL? Sal?"},
  };
  for (const auto& [specification, value, model, text] : cases) {
    Dates dates{specification};
    // The expected text makes the same trip into the set and back, so that whatever the set does
    // to its characters affects both sides alike.
    EXPECT_EQ(dates.print(date(value), model), dates.decode(dates.encode(text))) << specification << ' ' << model;
  }
}

/** The room ends at an unmapped page. */
TEST(Printer, RefusesEveryRoomThatIsTooSmall) {
  const ldxdate value = date("2024-09-04");
  for (const char* specification : {kAmerican, "JAPANESE_JAPAN.CP930", "JAPANESE_JAPAN.AL32UTF8", ".AL16UTF16"}) {
    Dates dates{specification};
    for (const char* model : {"SYYYY", "fmmonth", "DAY|DAY", "rm", "syear", "Ddspth", "ddth", "Y,YYY\"--\"", "a.m."}) {
      const std::string text = dates.print(value, model);
      // Rooms are measured in bytes of the set, not in characters: " 2024" needs 5 bytes in ASCII
      // but 10 in UTF-16.
      const size_t size = dates.encode(text).size();
      for (u32 room = 0; room <= size + 2; ++room) {
        // A room of exactly the text's size must be enough, as the terminator is optional; one
        // byte less must give the error and never a shortened text.
        EXPECT_EQ(dates.print(value, model, room), room < size ? "error 1801" : text) << specification << ' ' << model;
      }
    }
  }
}

TEST(Printer, TerminatesTheTextWhenThereIsRoom) {
  const ldxdate value = date("2024-09-04");
  // A format built by hand: the item and its modifier, then the end mark. The fill modifier is
  // what makes the 4th print as 04.
  const ldxfmt day[] = {LDX_ITEM_DD, LDX_MODIFIER_FILL, LDX_ITEM_END, 0};
  const auto printed = [&](const char* specification, u32 size) {
    // Seven marks, of which those left over show how far the printer has written.
    std::string out(7, '#');
    ldxdts(Dates{specification}.ctx, out.data(), size, &value, day);
    return out;
  };
  EXPECT_EQ(printed(kAmerican, 2), "04#####");
  // The length is given because the text contains a NUL. Four marks remain, so one terminator was
  // written and the rest of the room left alone.
  EXPECT_EQ(printed(kAmerican, 0x10003), std::string("04\0####", 7));
  // Four bytes of text leave one of the five, too few for a two-byte terminator, so none is
  // written. With six, as below, both of its bytes fit.
  EXPECT_EQ(printed(".AL16UTF16", 5), std::string("\0000\0004###", 7));
  EXPECT_EQ(printed(".AL16UTF16", 6), std::string("\0000\0004\0\0#", 7));
}

TEST(Printer, RefusesUtf16TextOfMoreThan255Bytes) {
  Dates dates{".AL16UTF16"};
  // 118 hyphens and a month padded to 9 columns make 127 characters, or 254 bytes. One more hyphen
  // makes 256 and passes the limit, although the room of 1000 would hold it.
  const std::string filler(118, '-');
  EXPECT_EQ(dates.print(dates.reference, filler + "MONTH", 1000), filler + "MARCH    ");
  EXPECT_EQ(dates.print(dates.reference, filler + "MONTH-", 1000), "error 1801");
}

/** 1 January as day 1. */
u32 day_of_year(const ldxdate& value) {
  using namespace std::chrono;
  // The variable's own name hides the type inside its initialiser, hence the full
  // std::chrono::day.
  const sys_days day{year_month_day{year{value.year}, month{value.month}, std::chrono::day{value.day}}};
  // The difference counts from 0, so one is added: 15 March 2024 is 74 days after 1 January and
  // gives 75.
  return static_cast<u32>((day - sys_days{year_month_day{year{value.year}, January, std::chrono::day{1}}}).count()) + 1;
}

// The digits of the number elements, reckoned here, with and without FM; years before Christ print their magnitude.
TEST(Printer, WritesNumbersAsTheirDigits) {
  std::mt19937 random{107};
  for (const char* specification : {kAmerican, ".CP037", ".AL32UTF8"}) {
    Dates dates{specification};
    for (int round = 0; round < 3000; ++round) {
      // Every third round takes a year from -4712 to -1, the others one from 1583 to 9999.
      // Starting at 1583 avoids the change of calendar in October 1582, as std::chrono reckons in
      // Gregorian dates throughout.
      const i32 year = round % 3 == 0 ? static_cast<i32>(random() % 4712) - 4712 : 1583 + random() % 8417;
      // Days stop at 28, so that any month drawn has them.
      const ldxdate value{
          static_cast<i16>(year),         static_cast<u8>(1 + random() % 12), static_cast<u8>(1 + random() % 28),
          static_cast<u8>(random() % 24), static_cast<u8>(random() % 60),     static_cast<u8>(random() % 60)};
      const u32 magnitude = static_cast<u32>(std::abs(year));
      // Midnight and noon both give 12, and 13 gives 1.
      const u32 hour12 = value.hour == 0 ? 12 : value.hour > 12 ? value.hour - 12U : value.hour;
      std::vector<std::tuple<const char*, u32, int>> numbers = {
          {"YYYY", magnitude, 4},
          {"RRRR", magnitude, 4},
          {"YYY", magnitude % 1000, 3},
          {"YY", magnitude % 100, 2},
          {"RR", magnitude % 100, 2},
          {"Y", magnitude % 10, 1},
          {"Q", (value.month + 2U) / 3, 1},
          {"MM", value.month, 2},
          {"W", (value.day + 6U) / 7, 1},
          {"DD", value.day, 2},
          {"HH24", value.hour, 2},
          {"HH", hour12, 2},
          {"MI", value.minute, 2},
          {"SS", value.second, 2},
          {"SSSSS", value.hour * 3600U + value.minute * 60U + value.second, 5},
      };
      // day_of_year rests on the Gregorian calendar, so these two are compared only for the later
      // years.
      if (year > 0)
        numbers.insert(numbers.end(), {{"DDD", day_of_year(value), 3}, {"WW", (day_of_year(value) + 6) / 7, 2}});
      std::string model;
      std::string expected;
      for (const auto& [element, number, width] : numbers) {
        const bool fill = random() % 2 == 0;
        // The first fm turns padding off and the second turns it on again, so the choice made for
        // one element does not reach the next.
        model += (fill ? std::string{element} : "fm" + std::string{element} + "fm") + " ";
        // Zeros make up the width only under fill: month 3 gives 03, or 3 with fm. The minimum
        // keeps the count from going below zero if a number has more digits than its width.
        expected += std::string(fill ? width - std::min<int>(width, std::to_string(number).size()) : 0, '0') +
                    std::to_string(number) + " ";
      }
      ASSERT_EQ(dates.print(value, model), expected) << specification << ' ' << show(value) << ' ' << model;
    }
  }
}

/** 0 for Sunday. */
u32 weekday_of(const ldxdate& value) {
  using namespace std::chrono;
  const year_month_day day{year{value.year}, month{value.month}, std::chrono::day{value.day}};
  // Counting from Sunday as 0 matches the order of the weekday items, so the result can be added
  // straight to an element's first item.
  return weekday{sys_days{day}}.c_encoding();
}

std::string cased_in(const lxhnd* handle, const std::string& text, u32 case_flags, lxglo* area) {
  // Casing can lengthen a text, so there is spare room; the string is then cut to the length that
  // the conversion reports.
  std::string cased(2 * text.size() + 8, '\0');
  cased.resize(lxsCnvCase(reinterpret_cast<u8*>(cased.data()), cased.size(), reinterpret_cast<const u8*>(text.data()),
                          text.size(), case_flags | LXS_EXACT_LENGTH, handle, area));
  return cased;
}

/**
 * A name as the printer writes it without any names kept: item text, padded by its columns, then cased. A name that
 * its set cannot hold whole is cased in UTF-8, under the same language and sort, and then brought into the set as NLS
 * brings its items, by way of UTF-16.
 */
std::string name_the_slow_way(Dates& dates, u32 item, u32 longest_item, u32 case_flags) {
  lxglo* area = dates.nls;
  const lxhnd* handle = dates.ctx->handle;
  u8 name[256] = {};
  // The flag is shared by the whole area, so it is cleared just before the lookup to make it speak
  // for this name alone.
  area->lossy = 0;
  lxhlinfo(handle, item, name, sizeof name, area);
  const bool lost_letters = area->lossy != 0;
  std::string text(reinterpret_cast<const char*>(name));
  std::string blanks;
  if (longest_item != 0) {
    // Padding goes by display columns and not by bytes or characters, as a kanji takes two
    // columns.
    const u64 columns = lxsCntDisp(name, text.size(), LXS_NUL_TERMINATED, handle, area);
    const u64 width = lxhninfo(handle, longest_item, area);
    // In EBCDIC sets the blank is 0x40.
    if (columns < width) blanks.assign(width - columns, (handle->flags & LX_HANDLE_ASCII_BASED) != 0 ? ' ' : '\x40');
  }
  if (case_flags == 0) return text + blanks;
  // Nothing was replaced, so casing the name in its own set gives the right answer and the
  // conversion below is not needed.
  if (!lost_letters) return cased_in(handle, text + blanks, case_flags, area);
  // A copy, so that changing the set leaves the caller's handle alone while language and sort,
  // which steer the casing, carry over.
  lxhnd utf8 = *handle;
  utf8.charset = 0;
  u32 not_found = 0;
  EXPECT_EQ(lxpcset(lxpcget("AL32UTF8", 8, *area->table_ref, 0, &not_found), &utf8, area), 1U);
  lxhlinfo(&utf8, item, name, sizeof name, area);
  const std::string cased = cased_in(&utf8, reinterpret_cast<const char*>(name), case_flags, area);
  u16 units[512];
  const u32 count = lxgt2u(units, 512, reinterpret_cast<const u8*>(cased.data()), dates.nls.charset("AL32UTF8"),
                           static_cast<u32>(cased.size()), 0, area);
  u8 in_set[512];
  const auto* set = static_cast<const lxcsobj*>((*area->table_ref)[handle->charset]);
  const std::string converted(reinterpret_cast<const char*>(in_set),
                              lxgu2t(in_set, set, sizeof in_set, units, count, 0, area));
  // Unless a letter came back in the case, so that the name no longer reads as itself.
  for (const u32 letter_case : {LXS_LOWER, LXS_UPPER}) {
    // Compares the converted name with the plain one, both lowered and both raised. For Aralık in
    // ASCII, ARALIK lowers to aralik but Aral?k to aral?k; they differ, so the name already in the
    // set is cased instead and ARAL?K results.
    if (cased_in(handle, converted, letter_case, area) != cased_in(handle, text, letter_case, area))
      return cased_in(handle, text + blanks, case_flags, area);
  }
  // The blanks are in the set's own code already and are added last, so they do not pass through
  // the conversion.
  return converted + blanks;
}

// Ties a model to the NLS items behind it, so that name_the_slow_way can build what the printer
// should write.
struct NameModel {
  const char* model;
  u32 first_item;    // of the element's names
  u32 longest_item;  // of the padding, 0 for none
  u32 case_flags;
};

// Items run by element: weekdays from 0, short ones from 7, months from 14, short ones from 26,
// halves of the day from 40 and eras from 42. Models with fm have no padding item, and neither do
// halves and eras, which are not padded.
constexpr NameModel kNameModels[] = {
    {"Day", 0, LX_ITEM_MONTH_COLUMNS + 2, LXS_INITCAP},
    {"DAY", 0, LX_ITEM_MONTH_COLUMNS + 2, LXS_UPPER},
    {"fmday", 0, 0, 0},
    {"Dy", 7, LX_ITEM_MONTH_COLUMNS + 3, LXS_INITCAP},
    {"fmDY", 7, 0, LXS_UPPER},
    {"Month", 14, LX_ITEM_MONTH_COLUMNS, LXS_INITCAP},
    {"month", 14, LX_ITEM_MONTH_COLUMNS, 0},
    {"fmMONTH", 14, 0, LXS_UPPER},
    {"Mon", 26, LX_ITEM_MONTH_COLUMNS + 1, LXS_INITCAP},
    {"MON", 26, LX_ITEM_MONTH_COLUMNS + 1, LXS_UPPER},
    {"am", 40, 0, 0},
    {"AM", 40, 0, LXS_UPPER},
    {"Ad", 42, 0, LXS_INITCAP},
    {"B.C.", 42, 0, LXS_UPPER},
};

void expect_names_of_nls(Dates& dates, const std::string& label) {
  const bool american = (dates.handle.flags & LX_HANDLE_AMERICAN_DATES) != 0;
  for (u8 month = 1; month <= 12; ++month) {
    // Every month and weekday, hours either side of noon, and some years before Christ.
    const ldxdate value{static_cast<i16>(month % 5 == 0 ? -44 : 2024), month, month, static_cast<u8>(month * 2)};
    for (const NameModel& name : kNameModels) {
      u32 index = 0;
      if (name.first_item < 14) {
        // weekday_of reckons by the Gregorian calendar, which does not give the weekday of a date
        // before Christ here.
        if (value.year < 0) continue;
        index = weekday_of(value);
      } else if (name.first_item < 40) {
        index = month - 1U;
      } else {
        // American dates write the points exactly as the model has them, so one item of the
        // language cannot stand for both AM and A.M.
        if (american && std::strchr(name.model, '.') != nullptr) continue;
        // The comparison gives 0 or 1 and so picks the first or second item of the pair: 41 from
        // noon on, 43 before Christ.
        index = name.first_item == 40 ? value.hour >= 12 : value.year < 0;
      }
      const std::string expected =
          name_the_slow_way(dates, name.first_item + index, name.longest_item, name.case_flags);
      // The slow way yields bytes of the set, which are decoded to compare with what print
      // returns.
      ASSERT_EQ(dates.print(value, name.model), dates.decode(expected)) << label << " " << name.model;
    }
  }
}

// The printer keeps each language's names converted and cased with the object table; it must write what it would
// write if it asked NLS for every name, in every set and under every kind of sort.
TEST(Printer, KeptNamesAreTheNamesOfNls) {
  const Nls table_kept;  // and with it what was derived from its objects
  for (const std::string& language : shipped_languages()) {
    for (const char* set : {"", ".AL32UTF8", ".UTFE", ".GB18030", ".CP037", ".CP930"}) {
      Dates dates{language + set};
      expect_names_of_nls(dates, language + set);
    }
  }
  for (const char* specification : {"TURKISH_TURKEY.AL32UTF8", "GERMAN_GERMANY.ISO-8859-1", "GREEK_GREECE.AL32UTF8"}) {
    for (const char* sort : {"BINARY", "TURKISH", "GERMAN_AI", "MULTILINGUAL", "UCA0001_DUCET", "THAI_DICTIONARY"}) {
      Dates dates{specification};
      dates.nls.set(dates.handle, LX_ITEM_SORT, sort);
      // Hands the changed handle to the date context again, so that printer and yardstick work
      // under the same sort.
      ldxsen(dates.ctx, &dates.handle);
      expect_names_of_nls(dates, std::string{specification} + " " + sort);
    }
  }
}

// The first threads to print in a language build its names and default format together; one of each is kept.
TEST(PrinterThreads, ShareWhatTheFirstOnesBuild) {
  // Declared before the threads, as is the barrier: destruction runs backwards, so the jthreads
  // are joined before either goes away.
  const Nls table_kept;
  // Has to equal the number of specifications below; with fewer threads, those that arrive would
  // wait for ever.
  std::barrier together{8};
  std::vector<std::jthread> threads;
  for (const char* specification :
       {"FRENCH_FRANCE.AL32UTF8", "GERMAN_GERMANY.AL32UTF8", "JAPANESE_JAPAN.AL32UTF8", "FRENCH_FRANCE.AL32UTF8",
        "GERMAN_GERMANY.AL32UTF8", "JAPANESE_JAPAN.AL32UTF8", "GREEK_GREECE.AL32UTF8", "GREEK_GREECE.AL32UTF8"}) {
    // The specification is captured by value because the loop variable moves on while the thread
    // runs.
    threads.emplace_back([&together, specification] {
      // The wait comes before Dates is built, so that loading the language is part of the contest
      // too. Each language appears twice, which makes two threads want the same names.
      together.arrive_and_wait();
      Dates dates{specification};
      for (u8 month = 1; month <= 12; ++month) {
        const ldxdate value{2024, month, 1};
        const std::string expected = name_the_slow_way(dates, 14 + month - 1U, LX_ITEM_MONTH_COLUMNS, LXS_UPPER) + "/" +
                                     name_the_slow_way(dates, weekday_of(value), 0, LXS_INITCAP);
        EXPECT_EQ(dates.print(value, "MONTH/fmDay"), dates.decode(expected)) << specification;
      }
    });
  }
}

}  // namespace
}  // namespace vornik::test
