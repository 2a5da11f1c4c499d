// Printing, reading and month arithmetic under a handle with a user calendar.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <string_view>

#include "lxe.h"
#include "lxl.h"
#include "ssosw.h"
#include "tests/corehto/ldx/dates.h"
#include "tests/support/counting_allocator.h"

// Counts the files that the library opens whose names end in `counted_name`; this host opens as the library would.
static std::atomic<int> opens_counted{0};
static const char* counted_name = "";

extern "C" i32 ssOswOpen(const char* path, i32 flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const auto mode = static_cast<mode_t>(va_arg(arguments, int));
  va_end(arguments);
  if (std::string_view{path}.ends_with(counted_name)) ++opens_counted;
  return open(path, flags, mode);
}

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

constexpr const char* kJapaneseModel = "EEYY\"年\"MM\"月\"DD\"日\"";

/** Empties the slot of the Japanese calendar's eras, so that their next use loads them. */
void forget_japanese_eras(Dates& dates) {
  const u16 slot = static_cast<const lxboot*>(dates.nls->table[0])->count() + LXE_JAPANESE_IMPERIAL - 1;
  lxldunl(dates.nls->callbacks, &dates.nls->table[slot]);
  forget_failed_load(dates.nls->table, slot);
  dates.nls->absent_era_objects = 0;
}

// The eras on file are read once, with the calendar's object, however many dates are printed and read.
TEST(UserCalendars, ReadTheirEraFileOnce) {
  Dates japanese{".AL32UTF8", "Japanese Imperial"};
  forget_japanese_eras(japanese);
  counted_name = "lxecalji.nlb";
  opens_counted = 0;
  for (const char* day : {"1989-01-07", "1989-01-08", "2019-04-30", "2019-05-01", "2024-02-29"}) {
    const std::string text = japanese.print(date(day), kJapaneseModel);
    EXPECT_EQ(japanese.parse(kJapaneseModel, text), day);
  }
  EXPECT_EQ(japanese.print(date("2024-02-29"), kJapaneseModel), "令和06年02月29日");
  EXPECT_LE(opens_counted, 2);
  counted_name = "";
}

// Eras that cannot be loaded, for want of memory or of file descriptors, make an error: never the date of an era
// list without them. The next call, with memory and descriptors back, gives the date.
TEST(UserCalendars, ReportEraFilesThatCannotBeLoaded) {
  Dates japanese{".AL32UTF8", "Japanese Imperial"};
  const ldxdate leap_day = date("2024-02-29");
  const auto expect_date_or_error = [&](const std::string& at) {
    const std::string text = japanese.print(leap_day, kJapaneseModel);
    if (text.starts_with("error")) return;
    EXPECT_EQ(text, "令和06年02月29日") << at;
    EXPECT_EQ(japanese.parse(kJapaneseModel, "令和06年02月29日"), "2024-02-29") << at;
  };
  for (long successes = 0;; ++successes) {
    forget_japanese_eras(japanese);
    fail_allocation_after(successes);
    expect_date_or_error("allocation " + std::to_string(successes));
    const bool failed = allocation_failed();
    fail_allocation_after(-1);
    if (!failed) break;
  }
  EXPECT_EQ(japanese.print(leap_day, kJapaneseModel), "令和06年02月29日");

  forget_japanese_eras(japanese);
  std::vector<int> descriptors;
  for (int descriptor; (descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) descriptors.push_back(descriptor);
  const std::string without_descriptors = japanese.print(leap_day, kJapaneseModel);
  const std::string reading = japanese.parse(kJapaneseModel, "平成36年02月29日");
  for (const int descriptor : descriptors) close(descriptor);
  EXPECT_TRUE(without_descriptors.starts_with("error")) << without_descriptors;
  EXPECT_TRUE(reading.starts_with("error")) << reading;
  EXPECT_EQ(japanese.print(leap_day, kJapaneseModel), "令和06年02月29日");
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
