// Text as dates, through both parsers.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>

#include "lxl.h"
#include "nls/records/locale_objects.h"
#include "tests/corehto/ldx/dates.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;

// Checks two date parsers against a table of models and texts, against fixed corner cases and
// against text that the printer has just written. The Dates helper holds one language and
// character set; its parse and parse_fast give back either a date or an error as text, so one
// string comparison covers both outcomes. The table kCases serves the full parser, whose strict
// and relaxed passes are also called singly through pass_result, and the fast parser. The round
// trips print a date, read it back, then damage the text and ask for one common answer, or for a
// valid date or an error.
struct ParseCase {
  const char* model;
  // A view with a length, not a C string, so that a row can hold a NUL: {"1/2.2024 \0", 10} counts
  // nine characters and the NUL after them.
  std::string_view text;
  // Positive, as the strict pass returns it; 0 when that pass accepts the text.
  i32 strict_error;
  // Rows that leave this out get a null pointer from aggregate initialisation. A row may have both
  // an error and a date: "15-JAN-2024" under DD-MON-YY fails strictly with 1830, yet the whole
  // parse gives 2024-01-15.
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

    // What the printer writes: padded names, blanks for plus signs, grouped years and runs of literals
    {"MONTH\"-\"YYYY", "MAY      -2024", 0, "2024-05-01"},
    {"DAY\"T\"YYYY", "FRIDAY   T2024", 0, "2024-03-01"},
    {"MON-SYYYY", "MAY - 2024", 0, "2024-05-01"},
    {"FXMONTH\"-\"YYYY", "MAY      -2024", 0, "2024-05-01"},
    {"FXRM/YYYY", "I   /2024", 0, "2024-01-01"},
    {"FXRM/YYYY", "I/2024", 0, "2024-01-01"},
    {"FXSYYYY", " 2024", 0, "2024-03-01"},
    {"FXSYYYY", "-0044", 0, "-44-03-01"},
    {"FXNYYYY", "2024", 0, "2024-03-01"},
    {"FXNYYYY", "-0044", 0, "-44-03-01"},
    {"Y,YYY:", "1,956", 1840, "1956-03-01"},
    {"Y,YYY HH24", "2 10", 0, "2-03-01 10:00:00"},
    {"Y,YYY:MM", "2,02:3", 1830},
    {"HH24/RR-FM\"T\"YYY.D\"T\"", "20/44-T44.3T", 0, "2044-03-01 20:00:00"},
    {"DD-MON\"x\"YYYY", "15-MAR  x2024", 0, "2024-03-15"},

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

// The strict pass's error is the one reported when both passes fail, so a row without a date
// expects that number as text.
std::string expected_of(const ParseCase& row) {
  return row.result != nullptr ? row.result : show_error(row.strict_error);
}

/** What one pass returns, or raises. */
i32 pass_result(Dates& dates, const char* model, std::string_view text, u32 mode, u32* defaulted = nullptr) {
  i32 result = 0;
  // read gives back only text, so the callback stores the parser's own return value on the side,
  // in result.
  const std::string raised =
      dates.read(model, text, [&](ldxdate* out, std::span<const u8> bytes, const ldxfmt* format) {
        // The reference fills in what the model does not name: "2024" under YYYY takes March from
        // it, while the day becomes 1. defaulted may be null when the caller does not want the
        // mask.
        result =
            ldxstdnew(dates.ctx, nullptr, out, &dates.reference, bytes.data(), bytes.size(), format, mode, defaulted);
      });
  // Raised errors come out negative and returned ones positive, which lets a test tell the two
  // apart. "error 1839" loses its first six characters and becomes -1839.
  return raised.starts_with("error") ? -std::stoi(raised.substr(6)) : result;
}

// Runs the table in each kind of character set, since matching works on encoded bytes. The whole
// parse is checked first, then the strict pass by itself.
TEST(Parser, ReadsStrictlyAndThenForgivinglyInEverySet) {
  for (const char* specification : kEverySortOfSet) {
    Dates dates{specification};
    for (const ParseCase& row : kCases) {
      SCOPED_TRACE(testing::Message{} << specification << " [" << row.model << "] [" << row.text << ']');
      EXPECT_EQ(dates.parse(row.model, row.text), expected_of(row));
      EXPECT_EQ(pass_result(dates, row.model, row.text, LDX_PARSE_STRICT), row.strict_error);
      // Where a date is expected in spite of a strict error, parse above has already shown that
      // the text can be rescued, so the relaxed pass is called by itself only for rows that must
      // fail.
      if (row.result == nullptr) {
        // The relaxed pass returns a bare -1 in place of an error number, so the number to report
        // has to come from the strict pass.
        EXPECT_EQ(pass_result(dates, row.model, row.text, LDX_PARSE_RELAXED), -1);
      }
    }
  }
}

// The negative results show that these errors are raised even in the modes that otherwise return
// their failures.
TEST(Parser, RaisesSomeErrorsInEveryMode) {
  Dates dates;
  for (const u32 mode : {LDX_PARSE_RAISING, LDX_PARSE_RELAXED, LDX_PARSE_STRICT}) {
    // 2023 has 365 days, so day 366 is in range for the element but not for the year.
    EXPECT_EQ(pass_result(dates, "YYYY DDD", "2023 366", mode), -LDX_ERROR_DAY_OF_YEAR);
    EXPECT_EQ(pass_result(dates, "E YYYY", "H 1", mode), -LDX_ERROR_CALENDAR_WITHOUT_ERAS);
  }
  // The strict pass returns this same failure as a positive number in kCases; the raising mode
  // turns it into a raised error.
  EXPECT_EQ(pass_result(dates, "DD", "32", LDX_PARSE_RAISING), -LDX_ERROR_DAY);
}

// One bit stands for each field, from the year in bit 0 to the second in bit 5. YYYY supplies only
// the year, leaving 0x3E; DDD and MI supply month, day and minute, leaving year, hour and second,
// which is 0x29; J with SSSSS supplies all six, leaving 0.
TEST(Parser, TellsWhichFieldsItTookFromDefaults) {
  Dates dates;
  for (const auto& [model, text, expected] :
       {std::tuple{"YYYY", "2024", 0x3EU}, {"DDD MI", "1 1", 0x29U}, {"J SSSSS", "1 1", 0U}}) {
    // Starts with all eight bits set, so that a mask never written, or stray high bits, cannot
    // pass for the expected value, above all where that is 0.
    u32 defaulted = 0xFF;
    EXPECT_EQ(pass_result(dates, model, text, LDX_PARSE_STRICT, &defaulted), 0);
    EXPECT_EQ(defaulted, expected) << model;
  }
}

// With a reference in the second half of a century, two digits below 50 belong to the next century
// and the others to the current one: from 2075, 10 gives 2110 and 60 gives 2060. From 2024, kCases
// has 49 as 2049 and 50 as 1950.
TEST(Parser, TakesTwoDigitYearsNearALateReference) {
  Dates dates;
  dates.reference.year = 2075;
  for (const auto& [text, expected] : {std::pair{"10", "2110-03-01"}, {"60", "2060-03-01"}}) {
    EXPECT_EQ(dates.parse("RR", text), expected);
    // RRRR follows the same rule when it finds just two digits, and the fast parser must apply it
    // too.
    EXPECT_EQ(dates.parse_fast("RRRR", text), expected);
  }
}

TEST(Parser, SeesTextLeftOverBeyondWhatItConvertsOfUtf16) {
  Dates dates{".AL16UTF16"};
  // 601 characters take 1202 bytes in UTF-16. Trailing blanks are allowed however many there are,
  // so this one must pass.
  EXPECT_EQ(dates.parse("DD", "1" + std::string(600, ' ')), "2024-03-01");
  // The same text with a letter at its far end must still fail, so the parser may not judge the
  // rest by the part it has converted.
  EXPECT_EQ(dates.parse("DD", "1" + std::string(600, ' ') + "x"), "error 1830");
}

// CP930 switches between single-byte and double-byte characters with shift codes, so each change
// from digit to kanji puts a code into the text that belongs to neither the number nor the
// literal.
TEST(Parser, ReadsLiteralsAndNumbersAcrossShifts) {
  Dates dates{"JAPANESE_JAPAN.CP930"};
  // The weekday is checked against the date, not skipped: 6 April 2024 is a Saturday, as the text
  // says.
  EXPECT_EQ(dates.parse("YYYY\"年\"MM\"月\"DD\"日\"DAY", "2024年4月6日土曜日"), "2024-04-06");
  EXPECT_EQ(dates.parse("FXYYYY\"年\"MM\"月\"", "2024年04月"), "2024-04-01");
  // A month sign stands where the model's literal has a year sign; both are double-byte
  // characters, so the comparison has to cover the character itself.
  EXPECT_EQ(dates.parse("YYYY\"年\"MM", "2024月04"), "error 1861");
  EXPECT_EQ(dates.parse("HH24", "年"), "error 1858");
}

TEST(FastParser, AgreesWithTheFullOneAndCountsItsRoads) {
  Dates dates;
  for (const ParseCase& row : kCases) {
    // The expected answers are those of the full parser, including rows that the fast one hands
    // over, so a caller cannot tell from the result which road was taken.
    EXPECT_EQ(dates.parse_fast(row.model, row.text), expected_of(row)) << '[' << row.model << "] [" << row.text << ']';
  }
  // Clears what the table above has counted, so that the totals at the end come from the five
  // calls below alone.
  EXPECT_EQ(ldxstd_reset_stat(dates.cache()), 0);
  // An error by itself does not force a handover: J with a contradicting year fails on the fast
  // road, and a four-digit year under YY is retried there. Separators that differ from the
  // model's, and month 13, are handed over.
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
  // Nothing went straight to the full parser; three of the rows were fast and two handed over.
  EXPECT_THAT(counts, ElementsAre(0, 3, 2));
}

// Readiness depends on language and set together: UTF-8 will do for American names, which are
// ASCII, but not for German ones, where the a-umlaut of March takes two bytes. CP037 is not ready
// either, although it is a single-byte set. The date must be the same in all of them.
TEST(FastParser, NeedsNamesOfSingleBytes) {
  for (const auto& [specification, ready] : {std::pair{"GERMAN_GERMANY", true},
                                             {".AL32UTF8", true},
                                             {"GERMAN_GERMANY.AL32UTF8", false},
                                             {".CP037", false},
                                             {".AL16UTF16", false}}) {
    Dates dates{specification};
    EXPECT_EQ(dates.parse_fast("DD", "5"), "2024-03-05");
    EXPECT_EQ(dates.road, ready ? LDX_ROAD_FAST : LDX_ROAD_FULL) << specification;
    // The count lives in the cache of this Dates, so one parse on the full road leaves exactly 1.
    EXPECT_EQ(dates.cache()->full_count, ready ? 0U : 1U);
  }
}

// The Turkish for Friday, "cuma", begins the word for Saturday, "cumartesi". Stopping at the first
// match would give the wrong weekday for 16 March 2024, a Saturday, and leave "rtesi" unread.
TEST(FastParser, TakesTheLongestName) {
  Dates dates{"TURKISH_TURKEY.ISO-8859-9"};
  EXPECT_EQ(dates.parse_fast("DD DAY", "16 cumartesi"), "2024-03-16");
  EXPECT_EQ(dates.road, LDX_ROAD_FAST);
  // A slash in place of the model's hyphen makes the second text a candidate for handing over, and
  // the longest name must win there as well.
  EXPECT_EQ(dates.parse_fast("DD-DAY", "16/cumartesi"), "2024-03-16");
}

/** Changes "anvier" to "invier" wherever an object holds it, in single bytes or in 16-bit units. */
void rename_january(void* object) {
  const auto& header = *static_cast<const lxobjhdr*>(object);
  // The object begins with its header, whose size is taken as the length of the whole, so the
  // search runs over header and contents alike.
  const std::span bytes(static_cast<u8*>(object), header.size);
  const std::u16string_view units = u"anvier";
  // The bound leaves room for the longer pattern, 12 bytes in 16-bit units, which keeps both
  // comparisons inside the object.
  for (size_t at = 0; at + 2 * units.size() <= bytes.size(); ++at) {
    // Replacing one byte by another keeps lengths and offsets in the object valid. The pattern
    // omits the J, so it matches the name in either case.
    if (std::memcmp(&bytes[at], "anvier", 6) == 0) bytes[at] = 'i';
    // On a little-endian machine the low byte of a unit comes first, so 0x0061 becomes 0x0069.
    if (std::memcmp(&bytes[at], units.data(), 2 * units.size()) == 0) bytes[at] = 'i';
  }
}

/** Empties the slot of the handle's date language and loads it again, through `load`. */
void load_language_anew(Dates& dates, decltype(lxldcbk_table::load) load) {
  lxldcbk_table& callbacks = *dates.nls->callbacks;
  // The new loader has to be in place before the slot is looked up below, as that lookup is what
  // fills it again.
  const auto before = std::exchange(callbacks.load, load);
  const u16 slot = dates.handle.date_language;
  lxldunl(&callbacks, &dates.nls->table[slot]);
  // An EXPECT and not an ASSERT, which would return at once and leave the substitute loader
  // installed.
  EXPECT_NE(lxdgetobj(slot, LX_OBJECT_LANGUAGE, dates.nls), nullptr);
  callbacks.load = before;
}

// A language slot that a host empties and fills with another object gives the new object's names to printing and
// to reading alike, not the ones that were kept from the first object.
TEST(RoundTrip, NamesFollowTheObjectThatALanguageSlotIsFilledWithAnew) {
  Dates french{"FRENCH_FRANCE.AL32UTF8"};
  const ldxdate january = date("2024-01-15");
  // This first round trip makes both printer and parser use the original names, so that any names
  // they keep are there to go stale.
  ASSERT_EQ(french.parse("DD Month YYYY", french.print(january, "DD Month YYYY")), "2024-01-15");
  // The lambda captures nothing, as it must convert to the plain function pointer of the callback
  // table. A failed load is passed on as null, without a rename.
  load_language_anew(french, [](void* context, const char* name, lxobjtab* table, u16 index) {
    void* object = lxldlod(context, name, table, index);
    if (object != nullptr) rename_january(object);
    return object;
  });
  const std::string renamed = french.print(january, "DD Month YYYY");
  EXPECT_THAT(renamed, testing::HasSubstr("Jinvier"));
  EXPECT_EQ(french.parse("DD Month YYYY", renamed), "2024-01-15");
  // The parser must also forget the old name: 1843 is the error for an unknown month.
  EXPECT_EQ(french.parse("DD Month YYYY", "15 janvier 2024"), "error 1843");
  // Loading through lxldlod brings the original names back, and the last check shows that the
  // changed ones were not kept either.
  load_language_anew(french, lxldlod);
  EXPECT_EQ(french.parse("DD Month YYYY", french.print(january, "DD Month YYYY")), "2024-01-15");
}

TEST(RoundTrip, EveryLanguageReadsWhatItPrints) {
  const std::vector<std::string> languages = shipped_languages();
  // Guards against an empty or shortened list, with which the loops below would pass without
  // testing much.
  ASSERT_GE(languages.size(), 43U);
  for (const std::string& language : languages) {
    for (const char* set : {"", ".AL32UTF8", ".AL16UTF16"}) {
      Dates dates{language + set};
      for (u8 month = 1; month <= 12; ++month) {
        // The time stays at midnight because some of the models print none, and midnight is what
        // the parser then fills in.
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

/** A model of readable elements that gives a whole date, in any order and case, with any literals between. */
class RandomModel {
 public:
  explicit RandomModel(std::mt19937& random) : random_{random} {}

  std::string for_date(const ldxdate& value) {
    std::vector<std::string> parts;
    // One model in five gives the date as a Julian day, one as year and day of year, and three as
    // year, month and day.
    const u32 day_part = below(5);
    if (day_part == 0) {
      parts.push_back("J");
    } else {
      add_year(value, parts);
      if (day_part == 1) {
        parts.push_back("DDD");
      } else {
        parts.push_back(cased(one_of({"MM", "MON", "MONTH", "RM"})));
        parts.push_back("DD");
      }
    }
    // The weekday adds nothing to the date but has to agree with it, or the parser reports 1835;
    // printing it from the same value ensures that.
    if (below(2) == 0) parts.push_back(cased(one_of({"D", "DAY", "DY"})));
    if (below(3) == 0) {
      parts.push_back("SSSSS");
    } else {
      if (below(2) == 0) {
        parts.push_back("HH24");
      } else {
        parts.push_back(one_of({"HH", "HH12"}));
        // A 12-hour element needs its half of the day to be read back. It doesn't matter which of
        // the four is drawn, as the printer writes the half that the value is in.
        parts.push_back(cased(one_of({"AM", "PM", "A.M.", "P.M."})));
      }
      parts.push_back("MI");
      parts.push_back("SS");
    }
    // Elements land in any order, so the parser may meet the half of the day before its hour, or
    // the day before its month.
    std::shuffle(parts.begin(), parts.end(), random_);
    std::string model = below(6) == 0 ? "FX" : "";
    for (const std::string& part : parts) {
      // FM is a switch: each one reverses the padding for what follows, up to the next FM, and
      // does not apply to this element alone.
      if (below(5) == 0) model += "FM";
      // A territory's group separator may be a blank, a point or a comma: after a grouped year it would go on.
      model += part + (part.find(',') != std::string::npos
                           ? one_of({"-", "/", ":", "\"T\"", "\"-\"", "\"/\" "})
                           : one_of({"-", "/", " ", ", ", ".", ":", "\"T\"", "\"-\"", "\" de \"", "\"/\" "}));
    }
    return model;
  }

 private:
  // Gives 0 to bound - 1; a bound of zero would divide by zero, so one_of needs at least one
  // choice.
  u32 below(u32 bound) { return static_cast<u32>(random_() % bound); }

  std::string one_of(std::initializer_list<const char*> choices) { return *(choices.begin() + below(choices.size())); }

  /** MONTH, Month or month. */
  std::string cased(std::string name) {
    // Form 0 leaves the capitals, 1 lowers all but the first letter and 2 lowers everything;
    // points are unaffected, so A.M. may become A.m. or a.m.
    const u32 form = below(3);
    for (size_t i = form == 1 ? 1 : 0; form != 0 && i < name.size(); ++i)
      name[i] = static_cast<char>(std::tolower(name[i]));
    return name;
  }

  void add_year(const ldxdate& value, std::vector<std::string>& parts) {
    // These forms carry the sign themselves, so no era is needed beside them.
    if (below(2) == 0) {
      parts.push_back(one_of({"SYYYY", "SY,YYY", "NYYYY"}));
      return;
    }
    // RRRR reads two digits, which FM may leave of a year below 100, as a year of the reference's century.
    parts.push_back(std::abs(value.year) < 100 ? one_of({"YYYY", "Y,YYY"}) : one_of({"YYYY", "Y,YYY", "RRRR"}));
    // Without an era, -44 would print as 0044 and read back as 44 after Christ. AD serves as well
    // as BC, since the printer writes the era of the value.
    if (value.year < 0 || below(3) == 0) parts.push_back(cased(one_of({"AD", "BC", "A.D.", "B.C."})));
  }

  // Borrowed from the test, which draws its dates and damage from the same generator; a fixed seed
  // thus repeats the whole run, and the generator must outlive this object.
  std::mt19937& random_;
};

// The laws of the date text: a date printed under a model reads back under it, and both parsers give one answer.
TEST(RoundTrip, RandomModelsReadBackWhatTheyPrintInEveryLanguage) {
  std::mt19937 random{22};
  RandomModel models{random};
  for (const std::string& language : shipped_languages()) {
    for (const char* set : {"", ".AL32UTF8", ".AL16UTF16", ".UTFE", ".GB18030", ".CP930"}) {
      Dates dates{language + set};
      for (i32 round = 0; round < 60; ++round) {
        const ldxjday moment{static_cast<i32>(1 + random() % LDX_LAST_DAY), static_cast<i32>(random() % 86400)};
        ldxdate value;
        ldxdfd(dates.ctx, &moment, &value);
        // Year 0 is not accepted when read (1841 in kCases), so such a date could not make the
        // round trip.
        if (value.year == 0) continue;
        const std::string model = models.for_date(value);
        const std::string text = dates.print(value, model);
        if (text == show_error(LDX_ERROR_NO_ROOM)) continue;  // UTF-16 text of more than 255 bytes
        const std::string label = language + set + " [" + model + "] " + text;
        // A set that lacks a language's letters may make several names one row of replacement characters.
        const bool lossless = std::ranges::none_of(std::array<const char*, 3>{"?", "\uFF1F", "\uFFFD"},
                                                   [&](const char* mark) { return text.find(mark) != text.npos; });
        // Replaced letters only excuse the text from giving its date back; the two parsers must
        // still agree on it below.
        if (lossless) {
          ASSERT_EQ(dates.parse(model, text), show(value)) << label;
        }
        ASSERT_EQ(dates.parse_fast(model, text), dates.parse(model, text)) << label;
        // Damaged, the text gives both parsers one date or one error.
        std::string damaged = text;
        // The literal has 14 characters, and an index of 14 picks its terminating NUL, so a NUL is
        // among the replacements. 0xFF never occurs in UTF-8.
        damaged[random() % damaged.size()] = "0 -/.,:T+%_Aa\xff"[random() % 15];
        // Cuts off up to two bytes, which may leave half an element or half a character at the
        // end.
        damaged.resize(damaged.size() - random() % 3);
        ASSERT_EQ(dates.parse_fast(model, damaged), dates.parse(model, damaged)) << label << " as " << damaged;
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
      // An empty text would make the remainder below divide by zero. compile also leaves in
      // dates.format the items that the call further down reads.
      if (text.empty() || dates.compile(ldxsti, model) != 0) continue;
      // The damage is done after encoding and may be any byte value, so it can break shift codes
      // and double-byte characters as well as digits.
      text[random() % text.size()] = static_cast<char>(random());
      text.resize(text.size() - random() % 2);
      const GuardedBuffer buffer;
      // Placed so that its last byte touches the unmapped page: reading even one byte beyond the
      // text faults.
      const u8* bytes = buffer.place(text);
      ldxdate out{};
      const i32 error = dates.error_of([&] {
        ldxstd1(dates.ctx, dates.cache(), &out, &dates.reference, bytes, text.size(), dates.format.data(), &dates.road);
      });
      // Either outcome is right for damaged text, but an accepted date must have all its fields in
      // range.
      ASSERT_TRUE(error != 0 || ldxchk(nullptr, &out, LDX_KIND_INTERNAL) == 0) << specification << ' ' << model;
    }
  }
}

}  // namespace
}  // namespace vornik::test
