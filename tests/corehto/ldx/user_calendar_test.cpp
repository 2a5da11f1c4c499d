// Printing, reading and month arithmetic under a handle with a user calendar.
#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

TEST(UserCalendars, PrintAndReadTheirOwnYearsMonthsAndEras) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Japanese Imperial", "EEYY\"年\"MM\"月\"DD\"日\"", "平成12年03月25日"},
      {"Japanese Imperial", "EYY.MM.DD", "H12.03.25"},
      {"Thai Buddha", "YYYY-MM-DD", "2543-03-25"},
      {"Persian", "fmDay DD Month YYYY", "Saturday 6 Farvardin 1379"},
      {"Ethiopian", "YYYY-MM-DD", "1992-07-16"},
  };
  for (const char* specification : {".AL32UTF8", ".AL16UTF16"}) {
    for (const auto& [calendar, model, text] : cases) {
      Dates dates{specification, calendar};
      EXPECT_EQ(dates.print(date("2000-03-25"), model), text) << specification;
      EXPECT_EQ(dates.parse(model, text), "2000-03-25") << specification << ' ' << calendar;
    }
  }
}

// Calendar month and era names are printed whole, however many bytes a set gives them, so that they read back.
TEST(UserCalendars, ReadBackTheirLongestNamesInEverySet) {
  for (const char* calendar : {"Thai Buddha", "Arabic Hijrah", "English Hijrah", "Persian", "Japanese Imperial"}) {
    for (const char* language : {"THAI_THAILAND", "ARABIC_EGYPT", "AMERICAN_AMERICA"}) {
      for (const char* set : {".GB18030", ".UTFE", ".AL32UTF8"}) {
        Dates dates{std::string{language} + set, calendar};
        for (u8 month = 1; month <= 12; ++month) {
          const ldxdate value{2000, month, 15};
          for (std::string model : {"EE DD Month YYYY", "EE YYYY MM DD"}) {
            std::string text = dates.print(value, model);
            if (text == show_error(LDX_ERROR_CALENDAR_WITHOUT_ERAS)) text = dates.print(value, model.erase(0, 3));
            ASSERT_EQ(dates.parse(model, text), show(value)) << calendar << ' ' << language << set << ' ' << text;
          }
        }
      }
    }
  }
}

TEST(UserCalendars, TurnTheirFailuresIntoDateErrors) {
  Dates japanese{".AL32UTF8", "Japanese Imperial"};
  EXPECT_EQ(japanese.print(date("1800-01-01"), "YY"), "error 1863");
  EXPECT_EQ(japanese.parse("EYY.MM.DD", "H01.01.01"), "error 1864");
  EXPECT_EQ(japanese.parse("EYY", "X01"), "error 1865");
  Dates hijrah{kAmerican, "English Hijrah"};
  EXPECT_EQ(hijrah.print(date("2000-01-01"), "E"), "error 1822");
  EXPECT_EQ(hijrah.parse("YYYY", "9999"), "error 1841");
  EXPECT_EQ(hijrah.parse("MM", "13"), "error 1843");
  EXPECT_EQ(Dates(".AL32UTF8", "Ethiopian").parse("YYYY-MM-DD", "1992-13-01"), "2000-09-06");
}

TEST(UserCalendars, CountTheirOwnMonths) {
  Dates dates{kAmerican, "Persian"};
  const ldxdate sixth_of_farvardin = date("2000-03-25");
  EXPECT_EQ(dates.result_of([&](ldxdate* out) { ldxldd(dates.ctx, out, &sixth_of_farvardin); }), "2000-04-19");
  ldxdate later;
  ldxadm(dates.ctx, &later, &sixth_of_farvardin, 2);
  EXPECT_EQ(show(later), "2000-05-26");
  u8 months[22];
  EXPECT_EQ(ldxsbml(dates.ctx, months, &later, &sixth_of_farvardin), 2U);
  EXPECT_EQ(std::vector(months, months + 3), (std::vector<u8>{2, 193, 3}));
}

}  // namespace
}  // namespace vornik::test
