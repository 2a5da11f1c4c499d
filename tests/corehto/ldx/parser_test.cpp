// Text as dates, through both parsers.
#include <gmock/gmock.h>

#include <random>

#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;

struct ParseCase {
  const char* model;
  std::string_view text;
  i32 strict_error;
  const char* result;  // after both passes; null when the strict pass's error stands
};

// The reference date is 15 March 2024.
constexpr ParseCase kCases[] = {
    {"YYYY", "2024", 0, "2024-03-01"},
    {"DD-MON-YYYY", " 01- jan- 2000  ", 0, "2000-01-01"},
    {"DD-MM-YYYY", {"1/2.2024 \0", 10}, 0, "2024-02-01"},
    {"YYYYMMDD", "20240315", 0, "2024-03-15"},
    {"YYDDD", "24061", 0, "2024-03-01"},
    {"DD", "", 1840},
    {"DD-MM-YYYY", "01-02-2024X", 1830},

    // Years
    {"Y", "7", 0, "2027-03-01"},
    {"YY", "99", 0, "2099-03-01"},
    {"YYY", "999", 0, "2999-03-01"},
    {"RR", "49", 0, "2049-03-01"},
    {"RR", "50", 0, "1950-03-01"},
    {"RRRR", "50", 0, "1950-03-01"},
    {"RRRR", "0050", 0, "50-03-01"},
    {"RRRR", "150", 0, "150-03-01"},
    {"Y,YYY", "1,999", 0, "1999-03-01"},
    {"SYYYY", "-4712", 0, "-4712-03-01"},
    {"SY,YYY", "-4,712", 0, "-4712-03-01"},
    {"NYYYY", "+2024", 0, "2024-03-01"},
    {"YYYY BC", "44 bc", 0, "-44-03-01"},
    {"YYYY A.D.", "44 B.c.", 0, "-44-03-01"},
    {"YYYY A.D.", "44 P.M.", 1856},
    {"SYYYY", "0", 1841},
    {"SYYYY", "-4713", 1841},
    {"YYYY", "x", 1841},
    {"YYYY", "-x", 1841},
    {"SYYYY", "x", 1858},

    // The year retry and missing separators
    {"DD-MON-YY", "15-JAN-2024", 1830, "2024-01-15"},
    {"RR-MM", "1999-12", 1861, "1999-12-01"},
    {"YY-MM", "2401", 1861, "2024-01-01"},
    {"DD-MM-YYYY", "0102-2024", 1861, "2024-02-01"},
    {"DD-MM-YYYY", "012-2024", 1861},
    {"DD-MM-RRRR", "010299", 1861, "1999-02-01"},
    {"DD, MM", "01,02", 1861, "2024-02-01"},
    {"DD-MM", "01 02", 0, "2024-02-01"},
    {"DD--MM", "01 02", 1861, "2024-02-01"},

    // Literals
    {"DD\" of \"MON", "01 OF JAN", 0, "2024-01-01"},
    {"DD\" of \"MON", "01 in JAN", 1861},
    {"DD\"th of\"", "01th o", 1861},
    {"DD MM", "01 %2", 1861},
    {"DD-SYYYY", "01-44", 0, "44-03-01"},
    {"DD SYYYY", "01 -44", 0, "-44-03-01"},
    {"DD--SYYYY", "01-44", 1861},
    {"SS DD", "30.5", 0, "2024-03-05 00:00:30"},

    // Exact mode
    {"FXDD-MM-YYYY", "01-02-2024", 0, "2024-02-01"},
    {"FXDD-MM-YYYY", "1-2-2024", 1862},
    {"FXFMDD-MM-YYYY", "1-2-2024", 0, "2024-02-01"},
    {"FXDD-MM", "01/02", 1861},
    {"FXDD---", "01-", 1861},
    {"FXDDFX-MM", "01 / 2", 0, "2024-02-01"},

    // Months and weekdays
    {"DD-MON-YYYY", "01-JANUARY-2024", 1861, "2024-01-01"},
    {"MONTH", "Feb", 1843, "2024-02-01"},
    {"DD-MM-YYYY", "15-JAN-2024", 1858, "2024-01-15"},
    {"MM", "13", 1843},
    {"RM/DD", "xii/2", 0, "2024-12-02"},
    {"RM", "L", 1843},
    {"Day DD", "FRIDAY 15", 0, "2024-03-15"},
    {"D DD", "6 15", 0, "2024-03-15"},
    {"DY DD", "Mon 15", 1835},
    {"DY", "Xyz", 1846},

    // Days
    {"DD", "32", 1847},
    {"YYYY-MM-DD", "2023-02-29", 1839},
    {"YYYY-MM-DD", "1582-10-10", 0, "1582-10-15"},
    {"YYYY DDD", "2024 60", 0, "2024-02-29"},
    {"DDD MM", "60 3", 1833},
    {"J", "2451545", 0, "2000-01-01"},
    {"J", "1721058", 1841},
    {"J", "5373485", 1854},
    {"J YYYY", "2451545 1999", 1831},
    {"J DD", "2451545 2", 1834},

    // Times
    {"DD HH24:MI:SS", "01", 1840, "2024-03-01"},
    {"DD HH:MI AM", "01 9", 1840, "2024-03-01 09:00:00"},
    {"DD MI:HH24", "01", 1840},
    {"HH:MI AM", "12:05 am", 0, "2024-03-01 00:05:00"},
    {"HH:MI AM", "12:05 PM", 0, "2024-03-01 12:05:00"},
    {"HH A.M.", "1 p.m.", 0, "2024-03-01 13:00:00"},
    {"HH A.M.", "1 B.C.", 1855},
    {"HH", "0", 1849},
    {"HH24:MI:SS", "23:60:00", 1851},
    {"SSSSS", "3661", 0, "2024-03-01 01:01:01"},
    {"HH24 SSSSS", "02 3661", 1836},
    {"MI SSSSS", "02 3661", 1837},
    {"SS SSSSS", "02 3661", 1838},
};

std::string expected_of(const ParseCase& row) {
  return row.result != nullptr ? row.result : show_error(row.strict_error);
}

/** What one pass returns, or raises. */
i32 pass_result(Dates& dates, const char* model, std::string_view text, u32 mode, u32* defaulted = nullptr) {
  i32 result = 0;
  const std::string raised =
      dates.read(model, text, [&](ldxdate* out, std::span<const u8> bytes, const ldxfmt* format) {
        result =
            ldxstdnew(dates.ctx, nullptr, out, &dates.reference, bytes.data(), bytes.size(), format, mode, defaulted);
      });
  return raised.starts_with("error") ? -std::stoi(raised.substr(6)) : result;
}

TEST(Parser, ReadsStrictlyAndThenForgivinglyInEverySet) {
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const ParseCase& row : kCases) {
      SCOPED_TRACE(testing::Message{} << specification << " [" << row.model << "] [" << row.text << ']');
      EXPECT_EQ(dates.parse(row.model, row.text), expected_of(row));
      EXPECT_EQ(pass_result(dates, row.model, row.text, LDX_PARSE_STRICT), row.strict_error);
      if (row.result == nullptr) {
        EXPECT_EQ(pass_result(dates, row.model, row.text, LDX_PARSE_RELAXED), -1);
      }
    }
  }
}

TEST(Parser, RaisesSomeErrorsInEveryMode) {
  Dates dates;
  for (const u32 mode : {LDX_PARSE_RAISING, LDX_PARSE_RELAXED, LDX_PARSE_STRICT}) {
    EXPECT_EQ(pass_result(dates, "YYYY DDD", "2023 366", mode), -LDX_ERROR_DAY_OF_YEAR);
    EXPECT_EQ(pass_result(dates, "E YYYY", "H 1", mode), -LDX_ERROR_CALENDAR_WITHOUT_ERAS);
  }
  EXPECT_EQ(pass_result(dates, "DD", "32", LDX_PARSE_RAISING), -LDX_ERROR_DAY);
}

TEST(Parser, TellsWhichFieldsItTookFromDefaults) {
  Dates dates;
  for (const auto& [model, text, expected] :
       {std::tuple{"YYYY", "2024", 0x3EU}, {"DDD MI", "1 1", 0x29U}, {"J SSSSS", "1 1", 0U}}) {
    u32 defaulted = 0xFF;
    EXPECT_EQ(pass_result(dates, model, text, LDX_PARSE_STRICT, &defaulted), 0);
    EXPECT_EQ(defaulted, expected) << model;
  }
}

TEST(Parser, TakesTwoDigitYearsNearALateReference) {
  Dates dates;
  dates.reference.year = 2075;
  for (const auto& [text, expected] : {std::pair{"10", "2110-03-01"}, {"60", "2060-03-01"}}) {
    EXPECT_EQ(dates.parse("RR", text), expected);
    EXPECT_EQ(dates.parse_fast("RRRR", text), expected);
  }
}

TEST(Parser, SeesTextLeftOverBeyondWhatItConvertsOfUtf16) {
  Dates dates{".AL16UTF16"};
  EXPECT_EQ(dates.parse("DD", "1" + std::string(600, ' ')), "2024-03-01");
  EXPECT_EQ(dates.parse("DD", "1" + std::string(600, ' ') + "x"), "error 1830");
}

TEST(Parser, ReadsLiteralsAndNumbersAcrossShifts) {
  Dates dates{"JAPANESE_JAPAN.CP930"};
  EXPECT_EQ(dates.parse("YYYY\"年\"MM\"月\"DD\"日\"DAY", "2024年4月6日土曜日"), "2024-04-06");
  EXPECT_EQ(dates.parse("FXYYYY\"年\"MM\"月\"", "2024年04月"), "2024-04-01");
  EXPECT_EQ(dates.parse("YYYY\"年\"MM", "2024月04"), "error 1861");
  EXPECT_EQ(dates.parse("HH24", "年"), "error 1858");
}

TEST(FastParser, AgreesWithTheFullOneAndCountsItsRoads) {
  Dates dates;
  for (const ParseCase& row : kCases) {
    EXPECT_EQ(dates.parse_fast(row.model, row.text), expected_of(row)) << '[' << row.model << "] [" << row.text << ']';
  }
  EXPECT_EQ(ldxstd_reset_stat(dates.cache()), 0);
  const std::tuple<const char*, const char*, u8> roads[] = {
      {"DD-MON-YYYY", "  15-mar-2024 ", LDX_ROAD_FAST},
      {"YY", "2024", LDX_ROAD_FAST},
      {"J YYYY", "2451545 1999", LDX_ROAD_FAST},
      {"DD-MM-YYYY", "15/03/2024", LDX_ROAD_HANDED_OVER},
      {"MM", "13", LDX_ROAD_HANDED_OVER},
  };
  for (const auto& [model, text, road] : roads) {
    dates.parse_fast(model, text);
    EXPECT_EQ(dates.road, road) << model;
  }
  u32 counts[3];
  ldxstd_get_stat(dates.cache(), counts);
  EXPECT_THAT(counts, ElementsAre(0, 3, 2));
}

TEST(FastParser, NeedsNamesOfSingleBytes) {
  for (const auto& [specification, ready] : {std::pair{"GERMAN_GERMANY", true},
                                             {".AL32UTF8", true},
                                             {"GERMAN_GERMANY.AL32UTF8", false},
                                             {".CP037", false},
                                             {".AL16UTF16", false}}) {
    Dates dates{specification};
    EXPECT_EQ(dates.parse_fast("DD", "5"), "2024-03-05");
    EXPECT_EQ(dates.road, ready ? LDX_ROAD_FAST : LDX_ROAD_FULL) << specification;
    EXPECT_EQ(dates.cache()->full_count, ready ? 0U : 1U);
  }
}

TEST(FastParser, TakesTheLongestName) {
  Dates dates{"TURKISH_TURKEY.ISO-8859-9"};
  EXPECT_EQ(dates.parse_fast("DD DAY", "16 cumartesi"), "2024-03-16");
  EXPECT_EQ(dates.road, LDX_ROAD_FAST);
  EXPECT_EQ(dates.parse_fast("DD-DAY", "16/cumartesi"), "2024-03-16");
}

TEST(RoundTrip, EveryLanguageReadsWhatItPrints) {
  const std::vector<std::string> languages = shipped_languages();
  ASSERT_GE(languages.size(), 43U);
  for (const std::string& language : languages) {
    for (const char* set : {"", ".AL32UTF8", ".AL16UTF16"}) {
      Dates dates{language + set};
      for (u8 month = 1; month <= 12; ++month) {
        const ldxdate value{2024, month, static_cast<u8>(month + 10)};
        for (const char* model :
             {"", "DL", "DS", "YYYY-MM-DD TS", "DAY, DD MONTH YYYY AD", "fmDy-Mon-DD-YYYY HH A.M."}) {
          const std::string text = dates.print(value, model);
          ASSERT_EQ(dates.parse(model, text), show(value)) << language << set << " [" << model << "] " << text;
          ASSERT_EQ(dates.parse_fast(model, text), show(value)) << language << set << " [" << model << "] " << text;
        }
      }
    }
  }
}

/** Texts and rooms end at an unmapped page, and the sanitizers watch the rest. */
TEST(RoundTrip, DamagedTextsGiveAValidDateOrAnError) {
  const char* elements[] = {"YY", "RRRR", "SY,YYY", "MM", "MON",  "MONTH", "RM", "DD", "DDD", "DY", "J", "HH",
                            "MI", "SS",   "SSSSS",  "AM", "B.C.", "FX",    "FM", "-",  " ",   ".",  "|", "\"年x\""};
  std::mt19937 random{9};
  for (const char* specification : {kAmerican, "JAPANESE_JAPAN.CP930", "JAPANESE_JAPAN.GB18030", ".AL16UTF16"}) {
    Dates dates{specification};
    for (i32 round = 0; round < 3000; ++round) {
      std::string model = "|";
      for (u32 count = 1 + random() % 6; count > 0; --count) model += elements[random() % std::size(elements)];
      std::string text = dates.encode(dates.print(dates.reference, model));
      if (text.empty() || dates.compile(ldxsti, model) != 0) continue;
      text[random() % text.size()] = static_cast<char>(random());
      text.resize(text.size() - random() % 2);
      const GuardedBuffer buffer;
      const u8* bytes = buffer.place(text);
      ldxdate out{};
      const i32 error = dates.error_of([&] {
        ldxstd1(dates.ctx, dates.cache(), &out, &dates.reference, bytes, text.size(), dates.format.data(), &dates.road);
      });
      ASSERT_TRUE(error != 0 || ldxchk(nullptr, &out, LDX_KIND_INTERNAL) == 0) << specification << ' ' << model;
    }
  }
}

}  // namespace
}  // namespace vornik::test
