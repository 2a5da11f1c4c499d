#include <gtest/gtest.h>

#include <map>
#include <set>

#include "nls/env/objects.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

TEST(LocaleData, EveryLanguagesDefaultSetHoldsAllItsTexts) {
  Nls nls;
  const lxboot& boot = nls::boot_of(nls.area());
  ASSERT_GE(boot.end(LX_OBJECT_LANGUAGE), 44);
  for (u16 index = 1; index < boot.end(LX_OBJECT_LANGUAGE); ++index) {
    const std::string language(boot.entry(index).name());
    const lxhnd handle = nls.handle(language);
    EXPECT_EQ(lxhninfo(&handle, LX_ITEM_LANGUAGE_ID, nls), index);
    for (u32 item = 0; item < LX_ITEM_TEXT_LIMIT; ++item) {
      nls->lossy = 0;
      const std::string text = nls.item(handle, item);
      EXPECT_EQ(nls->lossy, 0) << language << item;
      EXPECT_FALSE(item <= LX_ITEM_CALENDAR && text.empty()) << language << item;
    }
    // The date parser can only tell names apart that differ.
    for (const auto& [first, count] : {std::pair{0U, 7U}, {7, 7}, {14, 12}, {26, 12}, {38, 2}, {40, 2}, {42, 2}}) {
      std::set<std::string> names;
      for (u32 i = 0; i < count; ++i) names.insert(nls.item(handle, first + i));
      EXPECT_EQ(names.size(), count) << language << first;
    }
  }
}

TEST(LocaleData, TextsFollowLocalUsage) {
  const std::map<std::string, std::map<u32, std::string>> expected = {
      {"AMERICAN",
       {{7, "sun"}, {34, "sep"}, {42, "ad"}, {76, "DD-MON-YY"}, {143, "fmDay, Month DD, YYYY"}, {144, "HH:MI:SS AM"}}},
      {"GERMAN", {{1, "montag"}, {71, ",."}, {53, "EUR"}, {76, "DD.MM.YYYY"}, {80, "GERMAN"}, {144, "HH24:MI:SS"}}},
      {"FRENCH", {{21, "août"}, {71, ", "}, {73, ";"}}},
      {"SPANISH", {{143, R"(fmday, DD "de" month "de" YYYY)"}}},
      {"SWEDISH", {{69, "kr"}, {121, "€"}, {76, "YYYY-MM-DD"}}},
      {"TURKISH", {{18, "mayıs"}, {69, "₺"}}},
      {"HINDI", {{46, "3;2"}}},
      {"HEBREW", {{83, "RTL"}}},
      {"JAPANESE", {{14, "1月"}, {80, "BINARY"}, {143, R"(fmYYYY"年"MM"月"DD"日"Day)"}}},
  };
  Nls nls;
  for (const auto& [language, items] : expected) {
    const lxhnd handle = nls.handle(language + ".AL32UTF8");
    for (const auto& [item, text] : items) EXPECT_EQ(nls.item(handle, item), text) << language << item;
  }
}

}  // namespace
}  // namespace vornik::test
