#include "tests/nls/text/texts.h"

namespace vornik::test {
namespace {

constexpr u32 kLastMonthAbbreviation = LX_ITEM_MONTH_ABBR + 11;

TEST(NameMatching, FindsEveryMonthInCapitals) {
  const std::pair<const char*, const char*> locales[] = {
      {"FRENCH", "ISO-8859-1"}, {"FRENCH", "UTFE"},   {"RUSSIAN", "KOI8-R"}, {"RUSSIAN", "AL16UTF16"},
      {"GERMAN", "CP037"},      {"CZECH", "GB18030"}, {"JAPANESE", "CP930"}, {"JAPANESE", "SHIFT-JIS"},
      {"RUSSIAN", "CP930"},     {"CZECH", "AL32UTF8"}};
  for (const auto& [language, set] : locales) {
    Locale locale{set, "BINARY", language};
    for (u32 month = LX_ITEM_MONTH; month < LX_ITEM_MONTH_ABBR; ++month) {
      const std::string name = capitals(locale.decode(Nls{}.item(*locale.handle(), month)));
      SCOPED_TRACE(set + " "s + name);
      const std::string text = locale.encode("5 " + name + "-5");
      lxmcur cursor;
      lxmcpen(text.data(), text.size(), &cursor, locale.handle(), locale.area());
      lxoSkip(&cursor, 2, LXS_CHARACTERS, locale.area());
      EXPECT_EQ(lxlMatch(&cursor, 99, LX_ITEM_MONTH, LX_ITEM_MONTH_ABBR - 1, LXO_MATCH_LONGEST, locale.area()), month);
      EXPECT_EQ(text.substr(cursor.current - cursor.start), locale.encode("-5"));
      EXPECT_EQ(locale->consumed, text.size() - locale.encode(cursor.single_byte != 0 ? "5 -5" : "-5").size());
    }
  }
}

TEST(NameMatching, FollowsTheCollationInSingleByteText) {
  for (const auto& [sort, item] :
       {std::pair<const char*, u64>{"BINARY", LXO_NO_MATCH}, {"BINARY_AI", LX_ITEM_MONTH + 3}}) {
    Locale locale{"ISO-8859-1", sort};
    EXPECT_EQ(
        lxlMatch(Input{locale, "Ápril"}, 5, LX_ITEM_MONTH, kLastMonthAbbreviation, LXO_MATCH_LONGEST, locale.area()),
        item);
  }
}

TEST(NameMatching, TakesTheLongestOrTheFirstGoodMatch) {
  const struct {
    const char* text;
    u32 first, last, flags;
    u64 item, consumed;
  } cases[] = {
      {"JANUARY 5", LX_ITEM_MONTH, kLastMonthAbbreviation, LXO_MATCH_LONGEST, LX_ITEM_MONTH, 7},
      {"jan 5", LX_ITEM_MONTH, kLastMonthAbbreviation, LXO_MATCH_LONGEST, LX_ITEM_MONTH_ABBR, 3},
      {"May 5", LX_ITEM_MONTH, kLastMonthAbbreviation, LXO_MATCH_LONGEST, LX_ITEM_MONTH + 4, 3},
      {"Monday 5", LX_ITEM_DAY, LX_ITEM_MONTH, LXO_MATCH_FIRST, LX_ITEM_DAY + 1, 6},
      {"MA", LX_ITEM_DAY, LX_ITEM_BC, LXO_MATCH_FIRST, LXO_NO_MATCH, 0},
      {"", LX_ITEM_DAY, LX_ITEM_BC, LXO_MATCH_FIRST, LXO_NO_MATCH, 0},
      {"jan", LX_ITEM_MONTH_ABBR, LX_ITEM_MONTH, LXO_MATCH_LONGEST, LXO_NO_MATCH, 0},
      {"bc", LX_ITEM_AD, LX_ITEM_BC + 1, LXO_MATCH_LONGEST, LXO_NO_MATCH, 0},
      {"bc", LX_ITEM_AD, LX_ITEM_BC + 1, LXO_MATCH_FIRST, LX_ITEM_BC, 2},
      {"Nay", LX_ITEM_YES, LX_ITEM_NO, LXO_MATCH_FIRST, LX_ITEM_NO, 1},
      {"yes", LX_ITEM_YES, LX_ITEM_NO, LXO_MATCH_LONGEST, LX_ITEM_YES, 1},
      {"y", LX_ITEM_YES, LX_ITEM_NO, LXO_MATCH_FIRST, LXO_NO_MATCH, 0},
      {"nov", LX_ITEM_MONTH, LX_ITEM_NO, LXO_MATCH_LONGEST, LX_ITEM_MONTH_ABBR + 10, 3},
  };
  for (const char* set : {"US7ASCII", "AL32UTF8"}) {
    Locale locale{set};
    for (const auto& [text, first, last, flags, item, consumed] : cases) {
      Input in{locale, text + "y"s};
      EXPECT_EQ(lxlMatch(in, in.size() - 1, first, last, flags, locale.area()), item) << set << " " << text;
      EXPECT_EQ(std::tuple(locale->consumed, in.offset()), std::tuple(consumed, consumed)) << set << " " << text;
    }
  }
}

}  // namespace
}  // namespace vornik::test
