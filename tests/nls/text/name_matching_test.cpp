#include <unicode/normalizer2.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

#include "nls/records/boot_file.h"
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

/** Hides what the table keeps beside its objects while it lives, so that lxlMatch reads every name from its object. */
class NothingKept {
 public:
  explicit NothingKept(lxglo* area) : boot_{*static_cast<lxboot*>((*area->table_ref)[0])}, origin_{boot_.origin} {
    boot_.origin &= ~nls::kBootAnnexed;
  }
  ~NothingKept() { boot_.origin = origin_; }
  NothingKept(const NothingKept&) = delete;
  NothingKept& operator=(const NothingKept&) = delete;

 private:
  lxboot& boot_;
  u32 origin_;
};

/** What lxlMatch answers and leaves behind for a text. */
struct Answer {
  u64 item, offset, consumed, status, lossy;
  bool operator==(const Answer&) const = default;
};

Answer answer(Locale& locale, const std::string& text, u32 first, u32 last, u32 flags) {
  lxmcur cursor;
  lxmcpen(text.data(), text.size(), &cursor, locale.handle(), locale.area());
  locale->status = 99;  // what the call leaves must not depend on whether the names were kept
  locale->lossy = 0;
  const u64 item =
      lxlMatch(&cursor, static_cast<i32>(text.size()), first, static_cast<i32>(last), flags, locale.area());
  return {item, static_cast<u64>(cursor.current - cursor.start), locale->consumed, locale->status, locale->lossy};
}

/** A name as given, in capitals and in small letters, abbreviated, cut, padded, followed by more, and misspelt. */
std::vector<std::string> spellings(const std::string& name) {
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(name);
  icu::UnicodeString lower = units;
  lower.toLower(icu::Locale::getRoot());
  std::vector<std::string> texts{name,
                                 capitals(name),
                                 utf8(lower),
                                 name + "   ",
                                 name + "-5",
                                 capitals(name) + "x",
                                 "x" + name,
                                 utf8(units.tempSubString(0, 3)),
                                 utf8(units.tempSubString(1))};
  if (units.length() > 1) texts.push_back(utf8(units.tempSubString(0, units.length() - 1)));
  return texts;
}

/** A name's bytes less the last, which cuts a character of several; and with 0xFF or a NUL after the first byte. */
std::vector<std::string> damaged(const std::string& name) {
  if (name.size() < 2) return {};
  return {name.substr(0, name.size() - 1), name.substr(0, 1) + "\xff" + name.substr(1),
          name.substr(0, 1) + std::string(1, '\0') + name.substr(1)};
}

std::vector<std::string> shipped_languages() {
  Nls nls;
  const auto& boot = *static_cast<const lxboot*>(nls->table[0]);
  std::vector<std::string> languages;
  for (u32 index = boot.first(LX_OBJECT_LANGUAGE); index < boot.end(LX_OBJECT_LANGUAGE); ++index)
    languages.emplace_back(boot.entry(index).name());
  return languages;
}

using Kind = std::pair<const char*, const char*>;  // a set and a sort

/** A kind's name for the name of its test, such as ISO_8859_1_GERMAN_AI. */
std::string kind_name(const testing::TestParamInfo<Kind>& kind) {
  std::string name = kind.param.first + "_"s + kind.param.second;
  std::ranges::replace_if(
      name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

/**
 * The names that lxlMatch keeps for each language and set must give every answer, and leave the area, as reading each
 * name from its object does, over the texts that `texts_of` makes of each name in every shipped language. Each kind
 * is a test of its own, so that they run side by side.
 */
template <class Texts>
void expect_kept_names_answer_as_the_objects(const Kind& kind, Texts texts_of) {
  const std::pair<u32, u32> ranges[] = {{LX_ITEM_DAY, LX_ITEM_DAY + 6},
                                        {LX_ITEM_MONTH, LX_ITEM_MONTH_ABBR - 1},
                                        {LX_ITEM_MONTH_ABBR, kLastMonthAbbreviation},
                                        {LX_ITEM_DAY, LX_ITEM_BC}};
  Nls nls;  // keeps the data loaded from one language to the next
  const auto& [set, sort] = kind;
  for (const std::string& language : shipped_languages()) {
    Locale locale{set, sort, language};
    // Names of several items share spellings, which need trying only once.
    std::set<std::string> texts;
    for (u32 item = 0; item <= LX_ITEM_BC; ++item) {
      std::ranges::move(texts_of(locale, locale.decode(nls.item(*locale.handle(), item))),
                        std::inserter(texts, texts.end()));
    }
    for (const std::string& text : texts) {
      for (const auto& [first, last] : ranges) {
        for (const u32 flags : {LXO_MATCH_FIRST, LXO_MATCH_LONGEST}) {
          const Answer kept = answer(locale, text, first, last, flags);
          const NothingKept hidden{locale.area()};
          ASSERT_EQ(kept, answer(locale, text, first, last, flags))
              << language << "." << set << " " << sort << " " << text << " " << first << "-" << last;
        }
      }
    }
  }
}

// Sets of every kind, and sorts that equate letters.
class KeptNamesAnswerAsTheObjects : public testing::TestWithParam<Kind> {};

TEST_P(KeptNamesAnswerAsTheObjects, AsTheyAreSpelt) {
  expect_kept_names_answer_as_the_objects(GetParam(), [](Locale& locale, const std::string& name) {
    std::vector<std::string> texts;
    for (const std::string& spelling : spellings(name)) texts.push_back(locale.encode(spelling));
    return texts;
  });
}

INSTANTIATE_TEST_SUITE_P(NameMatching, KeptNamesAnswerAsTheObjects,
                         testing::Values(Kind{"US7ASCII", "BINARY"}, Kind{"ISO-8859-1", "BINARY_AI"},
                                         Kind{"CP037", "BINARY"}, Kind{"AL32UTF8", "BINARY"},
                                         Kind{"ISO-8859-1", "GERMAN_AI"}, Kind{"UTFE", "BINARY"},
                                         Kind{"GB18030", "BINARY"}, Kind{"CP037", "TURKISH"}, Kind{"CP930", "BINARY"},
                                         Kind{"AL16UTF16", "BINARY"}, Kind{"ISO-8859-15", "FRENCH"},
                                         Kind{"ISO-8859-1", "GERMAN"}, Kind{"ISO-8859-5", "RUSSIAN"},
                                         Kind{"ISO-8859-2", "CZECH"}, Kind{"ISO-8859-1", "SPANISH"},
                                         Kind{"ISO-8859-1", "FRENCH_CI"}),
                         kind_name);

// The sets whose names are compared through characters lowered beforehand, and a sort whose weights are kept.
class KeptNamesAnswerAsTheObjectsOverCutAndInvalidBytes : public testing::TestWithParam<Kind> {};

TEST_P(KeptNamesAnswerAsTheObjectsOverCutAndInvalidBytes, InEveryLanguage) {
  expect_kept_names_answer_as_the_objects(
      GetParam(), [](Locale& locale, const std::string& name) { return damaged(locale.encode(name)); });
}

INSTANTIATE_TEST_SUITE_P(NameMatching, KeptNamesAnswerAsTheObjectsOverCutAndInvalidBytes,
                         testing::Values(Kind{"AL32UTF8", "BINARY"}, Kind{"UTFE", "BINARY"}, Kind{"GB18030", "BINARY"},
                                         Kind{"AL16UTF16", "BINARY"}, Kind{"ISO-8859-15", "FRENCH"}),
                         kind_name);

/** A text decomposed, less its combining marks. */
icu::UnicodeString without_accents(const icu::UnicodeString& text) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::UnicodeSet marks{icu::UnicodeString{u"[:Mn:]"}, error};
  icu::UnicodeString plain = icu::Normalizer2::getNFDInstance(error)->normalize(text, error);
  for (i32 at = plain.length() - 1; at >= 0; --at) {
    if (marks.contains(plain.charAt(at))) plain.remove(at, 1);
  }
  EXPECT_TRUE(U_SUCCESS(error));
  return plain;
}

/**
 * A name as it is printed with a capital first, without its accents, with punctuation or a blank after its first
 * letter (characters that a sort may give no major weight), and its first bytes followed by garbage.
 */
std::vector<std::string> respellings(const Locale& locale, const std::string& name, std::mt19937& random) {
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(name);
  if (units.isEmpty()) return {};
  icu::UnicodeString initial = units;
  initial.toLower(icu::Locale::getRoot());
  initial.replace(0, 1, icu::UnicodeString{units, 0, 1}.toUpper(icu::Locale::getRoot()));
  std::vector<std::string> texts{locale.encode(utf8(initial)), locale.encode(utf8(without_accents(units)))};
  for (const char* inserted : {"-", " ", ".", "'"}) {
    icu::UnicodeString spaced = units;
    texts.push_back(locale.encode(utf8(spaced.insert(1, icu::UnicodeString::fromUTF8(inserted)))));
  }
  const std::string encoded = locale.encode(name);
  std::uniform_int_distribution<u32> byte{0, 255};
  for (size_t kept = 0; kept <= std::min<size_t>(encoded.size(), 2); ++kept) {
    std::string garbage = encoded.substr(0, kept);
    for (u32 i = 0; i < 6; ++i) garbage += static_cast<char>(byte(random));
    texts.push_back(garbage);
  }
  return texts;
}

// The sorts that compare single-byte text by their weights, whose names are decided by the kept weights of their bytes,
// and sets of several bytes a character beside them.
class KeptNamesAnswerAsTheObjectsWhenRespelt : public testing::TestWithParam<Kind> {};

TEST_P(KeptNamesAnswerAsTheObjectsWhenRespelt, InEveryLanguage) {
  std::mt19937 random{22};
  expect_kept_names_answer_as_the_objects(
      GetParam(), [&](Locale& locale, const std::string& name) { return respellings(locale, name, random); });
}

INSTANTIATE_TEST_SUITE_P(NameMatching, KeptNamesAnswerAsTheObjectsWhenRespelt,
                         testing::Values(Kind{"ISO-8859-15", "FRENCH"}, Kind{"ISO-8859-1", "GERMAN"},
                                         Kind{"ISO-8859-1", "SPANISH"}, Kind{"ISO-8859-5", "RUSSIAN"},
                                         Kind{"ISO-8859-9", "TURKISH"}, Kind{"ISO-8859-2", "CZECH"},
                                         Kind{"ISO-8859-1", "SWEDISH"}, Kind{"CP037", "FRENCH"},
                                         Kind{"AL32UTF8", "BINARY"}),
                         kind_name);

}  // namespace
}  // namespace vornik::test
