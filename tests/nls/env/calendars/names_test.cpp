/*
 * Checks the names of months and eras in both directions, as text made from a number and as a
 * number found in text. The wording tests run whole dates through each calendar in several
 * character sets, and others call lxeifnd() directly to look at lengths, cursor movement, cuts and
 * missing answers. A request carries either a buffer for the text or a cursor to match at, and the
 * item number decides which is used. The last test runs the same round trips in many threads at
 * once.
 */
#include <thread>

#include "tests/nls/env/calendars/calendars.h"

namespace vornik::test {
namespace {

// One calendar with the character sets that can hold its letters, and the texts expected for one
// date in it.
struct Wording {
  u16 calendar;
  std::vector<const char*> sets;  // besides UTF-8 and UTF-16
  const char* model;
  const char* text;          // 15 March 2024 under the model
  const char* default_text;  // and under the calendar's own format
};

// The default format of the ROC calendar prints two digits of the year, so year 113 appears as 13
// and must still be read back as 2024.
const Wording kWordings[] = {
    {LXE_JAPANESE_IMPERIAL,
     {".EUC-JP", ".SHIFT-JIS", ".CP930", ".GB18030"},
     "\"元号\"EE E YY Month\"の\"DD",
     "元号令和 R 6 3月の15",
     "令和06年03月15日"},
    {LXE_ROC_OFFICIAL,
     {".EUC-TW", ".BIG5", ".UTFE"},
     "EE E YYY Month DD",
     "中華民國 民國 113 3月 15",
     "中華民國13年03月15日"},
    {LXE_THAI_BUDDHA, {".TIS-620", ".CP838"}, "DD Mon E YYYY", "15 มี.ค. พ.ศ. 2567", "วันที่ 15 มีนาคม     พุทธศักราช 2567"},
    {LXE_PERSIAN, {kAmerican, ".CP037", ".WINDOWS-1256"}, "DD MONTH YYYY", "25 ESFAND 1402", "25 Esfand      1402"},
    {LXE_ARABIC_HIJRAH, {".ISO-8859-6", ".WINDOWS-1256"}, "DD Month YYYY", "5 رمضان 1445", "05 رمضان         1445"},
    {LXE_ENGLISH_HIJRAH, {kAmerican, ".CP037"}, "DD Mon YYYY", "5 Ramadan 1445", "05 Ramadan           1445"},
    {LXE_ETHIOPIAN, {".UTFE", ".GB18030"}, "Mon DD YYYY", "መጋቢ 6 2016", "መጋቢት            06 ቀን 2016"},
};

template <class Check>
void for_every_calendar_and_set(Check check) {
  for (const Wording& wording : kWordings) {
    std::vector sets{".AL32UTF8", ".AL16UTF16"};
    sets.insert(sets.end(), wording.sets.begin(), wording.sets.end());
    for (const char* set : sets) {
      SCOPED_TRACE(testing::Message() << lxetbn[wording.calendar]->name << ' ' << set);
      Calendar calendar(wording.calendar, set);
      check(calendar, wording);
    }
  }
}

void expect_every_month_to_be_read_back(Calendar& calendar) {
  // In a calendar with eras a year alone is ambiguous, so the era name goes into the model.
  const std::string year = lxetbn[calendar.handle.calendar]->era_count != 0 ? " EE YYYY" : " YYYY";
  for (const std::string& model : {"DD Month" + year, "fmDD MON" + year}) {
    // A step of 5 days over a full year cannot miss a month, not even the 13th Ethiopian month
    // with its 5 or 6 days.
    for (i32 day = 2460000; day < 2460370; day += 5)
      ASSERT_EQ(calendar.parse(model, calendar.print(date_of(day), model)), show(date_of(day))) << model;
  }
}

TEST(CalendarNames, DatesPrintAndParseInEveryCharacterSetThatHasTheirLetters) {
  for_every_calendar_and_set([](Calendar& calendar, const Wording& wording) {
    EXPECT_EQ(calendar.print(date("2024-03-15"), std::string("fm") + wording.model), wording.text);
    // The text was printed with fm and so has no padding, but it must also be read by the model
    // without fm.
    EXPECT_EQ(calendar.parse(wording.model, wording.text), "2024-03-15");
    // An empty model selects the calendar's own date format.
    EXPECT_EQ(calendar.print(date("2024-03-15"), ""), wording.default_text);
    EXPECT_EQ(calendar.parse("", wording.default_text), "2024-03-15");
    expect_every_month_to_be_read_back(calendar);
  });
}

TEST(CalendarNames, NoSortMakesTwoMonthsAlike) {
  Nls nls;
  const auto& boot = *static_cast<const lxboot*>(nls->table[0]);
  for (u16 number = 1; number < LXE_CALENDARS; ++number) {
    Calendar calendar(number);
    for (u32 sort = boot.first(LX_OBJECT_SORT); sort < boot.end(LX_OBJECT_SORT); ++sort) {
      // The sort decides which letters count as equal, so each one is set on the handle before the
      // names are matched.
      calendar.nls.set(calendar.handle, LX_ITEM_SORT, boot.entry(sort).name());
      for (i32 month = 1; month <= lxetbn[number]->month_count; ++month) {
        for (const auto& [ask, match] : {std::pair{LXE_ITEM_MONTH_NAME, LXE_MATCH_MONTH_NAME},
                                         {LXE_ITEM_MONTH_ABBREVIATION, LXE_MATCH_MONTH_ABBREVIATION}}) {
          std::string text(64, '\0');
          lxeifndreq request{.length = 64, .area = nls, .number = month, .buffer = reinterpret_cast<u8*>(text.data())};
          lxeifnd(&calendar.handle, &request, ask);
          // Drops the unused rest of the 64 bytes and puts more text behind the name, so the match
          // has to find the end of the name itself.
          text.replace(request.length, text.npos, ", 1 January 2000, noon");
          lxmcur cursor = nls.reader(text, calendar.handle);
          request = {.length = static_cast<u16>(text.size()), .area = nls, .cursor = &cursor};
          // The call returns 0 when nothing matches, which makes the product 0. Months start at 1,
          // so that can never pass for a right answer.
          EXPECT_EQ(lxeifnd(&calendar.handle, &request, match) * request.result, u32(month))
              << text << " under " << boot.entry(sort).name();
        }
      }
    }
  }
}

TEST(CalendarNames, AMatchReportsItsBytesAndMovesTheCursorPastThem) {
  // The longest name wins: "123" is month 12 with two bytes, not month 1. Eras count from 0, so 昭和
  // is 2. The tails of 600 letters show that only the name is consumed, and its bytes are counted
  // in the character set of the handle.
  const std::tuple<u16, const char*, u32, std::string, u32, u16> cases[] = {
      {LXE_JAPANESE_IMPERIAL, ".AL32UTF8", LXE_MATCH_MONTH_ABBREVIATION, "123", 12, 2},
      {LXE_JAPANESE_IMPERIAL, ".EUC-JP", LXE_MATCH_MONTH_ABBREVIATION, "1月", 1, 1},
      {LXE_JAPANESE_IMPERIAL, ".AL32UTF8", LXE_MATCH_ERA_NAME, "昭和64", 2, 6},
      {LXE_JAPANESE_IMPERIAL, ".AL16UTF16", LXE_MATCH_ERA_ABBREVIATION, "h1", 3, 2},
      {LXE_PERSIAN, ".AL16UTF16", LXE_MATCH_MONTH_NAME, "tIR" + std::string(600, 'x'), 4, 6},
      {LXE_ETHIOPIAN, ".AL32UTF8", LXE_MATCH_MONTH_NAME, "ጥር" + std::string(600, 'x'), 5, 6},
      {LXE_PERSIAN, kAmerican, LXE_MATCH_MONTH_NAME, "Ti", 0, 0},
      {LXE_PERSIAN, kAmerican, LXE_MATCH_MONTH_NAME, "", 0, 0},
      {LXE_PERSIAN, kAmerican, LXE_MATCH_ERA_NAME, "Tir", 0, 0},
  };
  for (const auto& [number, set, item, text, answer, bytes] : cases) {
    Calendar calendar(number, set);
    const auto input = calendar.place(text);
    lxmcur cursor;
    lxmcpen(input.data(), input.size(), &cursor, &calendar.handle, calendar.nls);
    lxeifndreq request{.length = static_cast<u16>(input.size()), .area = calendar.nls, .cursor = &cursor};
    ASSERT_EQ(lxeifnd(&calendar.handle, &request, item), bytes != 0) << text;
    // Without a match bytes is 0, so the cursor must not have moved.
    EXPECT_EQ(cursor.current - input.data(), bytes) << text;
    EXPECT_EQ(calendar.nls->status, 0U) << text;
    // Without a match the result carries no answer to compare.
    if (bytes == 0) continue;
    EXPECT_EQ(std::pair(request.result, request.length), std::pair(answer, bytes)) << text;
  }
}

TEST(CalendarNames, TextsAreCutAtACharacterAndTerminatedWithinTheirRoom) {
  using namespace std::string_literals;
  // The room includes the terminator. "Tir" in UTF-16 takes six bytes, so a room of 6 leaves two
  // letters, and 明治 in UTF-8 is cut to 明 for the same reason. A room of 1 gives an empty text, but
  // a room of 0 gives no answer. Names and formats of a calendar come as their stored bytes, not
  // in the handle's set.
  const std::tuple<u16, const char*, u32, i32, u16, std::string> cases[] = {
      {LXE_PERSIAN, ".AL16UTF16", LXE_ITEM_NAME, 0, 8, "Persian"},
      {LXE_PERSIAN, kAmerican, LXE_ITEM_DESCRIPTION, 0, 5, "Pers"},
      {LXE_ROC_OFFICIAL, ".AL32UTF8", LXE_ITEM_DATE_FORMAT, 0, 60, "EEyy\"\xC8\xA1\"mm\"\xC5\xCC\"dd\"\xC5\xCA\""},
      {LXE_PERSIAN, ".AL16UTF16", LXE_ITEM_MONTH_NAME, 4, 6, "\0T\0i"s},
      {LXE_ETHIOPIAN, ".AL32UTF8", LXE_ITEM_MONTH_NAME, 13, 9, "ጳጉ"},
      {LXE_JAPANESE_IMPERIAL, ".AL32UTF8", LXE_ITEM_ERA_NAME, 0, 6, "明"},
      {LXE_JAPANESE_IMPERIAL, ".AL32UTF8", LXE_ITEM_ERA_NAME, 0, 1, ""},
      {LXE_PERSIAN, kAmerican, LXE_ITEM_MONTH_ABBREVIATION, 13, 60, "none"},
      {LXE_PERSIAN, kAmerican, LXE_ITEM_MONTH_ABBREVIATION, 0, 60, "none"},
      {LXE_PERSIAN, kAmerican, LXE_ITEM_MONTH_NAME, 1, 0, "none"},
      {LXE_PERSIAN, kAmerican, 19, 1, 60, "none"},
      {LXE_GREGORIAN, kAmerican, LXE_ITEM_NAME, 0, 60, "none"},
  };
  const GuardedBuffer memory;
  for (const auto& [number, set, item, which, room, expected] : cases) {
    Calendar calendar(number, set);
    // The buffer is filled with '#', so a null found after the text was written by the call.
    u8* out = memory.place(std::string(room, '#'));
    lxeifndreq request{.length = room, .area = calendar.nls, .number = which, .buffer = out};
    const bool answered = lxeifnd(&calendar.handle, &request, item) == 1;
    // Compares one byte more than the reported length to include the terminator.
    EXPECT_EQ(answered ? std::string(out, out + request.length + 1) : "none\0"s, expected + '\0');
  }
}

TEST(CalendarNames, LengthsAndErasDaysNeedNoBuffer) {
  Calendar japanese(LXE_JAPANESE_IMPERIAL, ".AL16UTF16");
  // With no buffer and a length of 0 the call still reports how long the text is.
  lxeifndreq request{.area = japanese.nls, .number = 1};
  ASSERT_EQ(lxeifnd(&japanese.handle, &request, LXE_ITEM_NAME), 1);
  // "Japanese Imperial" has 17 letters at one byte each, even under UTF-16.
  EXPECT_EQ(request.length, 17);
  // Two pairs of items answer with the same days, the first and last of era 1: 30 July 1912 and 24
  // December 1926.
  for (const auto& [item, day] : {std::pair{9, 2419614U}, {10, 2424874U}, {15, 2419614U}, {16, 2424874U}}) {
    ASSERT_EQ(lxeifnd(&japanese.handle, &request, item), 1);
    EXPECT_EQ(request.result, day);
  }
}

TEST(CalendarThreads, ShareOneTable) {
  // Declared before the threads and so destroyed after them, when each jthread has been joined.
  // One user of the table thus remains for as long as any thread runs.
  const Nls keeps_the_table;
  std::vector<std::jthread> threads;
  for (u16 number = 0; number < 2 * LXE_CALENDARS; ++number) {
    threads.emplace_back([number] {
      // Halving the number gives each calendar two threads, which use the same names at the same
      // time.
      Calendar calendar(number / 2);
      expect_every_month_to_be_read_back(calendar);
    });
  }
}

}  // namespace
}  // namespace vornik::test
