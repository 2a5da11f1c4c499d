// The shipped sorts against ICU's collator for the same locale, on real words of several scripts.

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "lxs.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

using Words = std::vector<std::string>;

int sign(i32 order) { return (order > 0) - (order < 0); }

/** A sample of a word list of /usr/share/dict, the same on every run. */
Words dictionary(const std::string& name, size_t count) {
  std::ifstream file{"/usr/share/dict/" + name};
  EXPECT_TRUE(file.is_open()) << name << " is missing: scripts/packages.txt installs it";
  Words all;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) all.push_back(line);
  }
  std::mt19937 random{7};
  std::ranges::shuffle(all, random);
  all.resize(std::min(count, all.size()));
  return all;
}

/** The names of languages and countries in a language, as CLDR has them: words in that language's scripts. */
Words names_in(const char* language) {
  std::set<std::string> names;
  const icu::Locale in{language};
  i32 count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (i32 i = 0; i < count; ++i) {
    icu::UnicodeString language_name;
    icu::UnicodeString country_name;
    locales[i].getDisplayLanguage(in, language_name);
    locales[i].getDisplayCountry(in, country_name);
    for (const icu::UnicodeString& name : {language_name, country_name}) {
      std::string text;
      if (name.length() != 0 && name.indexOf(u' ') < 0) names.insert(name.toUTF8String(text));
    }
  }
  return {names.begin(), names.end()};
}

/** Words that the sort may order otherwise than ICU: ideographs that its locale does not list weigh after scripts. */
bool has_unlisted_ideograph(const std::string& word, const icu::UnicodeSet& listed) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
  for (i32 at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
    const UChar32 code = text.char32At(at);
    if (u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC) && !listed.contains(code)) return true;
  }
  return false;
}

struct Tailoring {
  const char* sort;
  const char* locale;
  std::vector<std::pair<const char*, size_t>> dictionaries;
  const char* names;  // a language whose names of languages and countries are words too; null for none
};

const Tailoring kTailorings[] = {
    {"DUCET", "und", {{"french", 150}, {"ngerman", 150}, {"bulgarian", 100}}, "el"},
    {"ROOT", "und", {{"french", 150}, {"ngerman", 150}, {"bulgarian", 100}}, "el"},
    // ICU's Danish puts capitals first, which the library records but does not apply.
    {"DANISH", "da-u-kf-false", {{"danish", 300}, {"bulgarian", 100}}, "el"},
    {"TSPANISH", "es-u-co-trad", {{"spanish", 300}, {"bulgarian", 100}}, "el"},
    {"JAPANESE", "ja", {{"french", 100}, {"bulgarian", 100}}, "ja"},
    {"SCHINESE", "zh", {{"ngerman", 100}, {"bulgarian", 100}}, "zh"},
};

/** The options of a collation name, and the ICU strength and variable handling that match them. */
struct Strength {
  const char* options;
  UColAttributeValue strength;
  UColAttributeValue alternate;
};

constexpr Strength kStrengths[] = {
    {"", UCOL_QUATERNARY, UCOL_SHIFTED},
    {"_VN", UCOL_TERTIARY, UCOL_NON_IGNORABLE},
    {"_CI", UCOL_SECONDARY, UCOL_SHIFTED},
    {"_AI", UCOL_PRIMARY, UCOL_SHIFTED},
};

class RealWords : public testing::TestWithParam<Tailoring> {};

TEST_P(RealWords, OrderAsIcuForTheLocale) {
  const Tailoring& tailoring = GetParam();
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> peer{icu::Collator::createInstance(tailoring.locale, status)};
  const std::unique_ptr<icu::UnicodeSet> listed{peer->getTailoredSet(status)};

  Words words;
  for (const auto& [name, count] : tailoring.dictionaries)
    std::ranges::copy(dictionary(name, count), back_inserter(words));
  if (tailoring.names != nullptr) {
    for (const std::string& name : names_in(tailoring.names)) {
      if (!has_unlisted_ideograph(name, *listed)) words.push_back(name);
    }
  }
  ASSERT_GT(words.size(), 400U);
  std::ranges::sort(words, [&](const auto& a, const auto& b) { return peer->compareUTF8(a, b, status) < 0; });

  // Neighbours in ICU's order, and random pairs, which are mostly of different scripts.
  std::vector<std::pair<size_t, size_t>> pairs;
  std::mt19937 random{8};
  for (size_t at = 1; at < words.size(); ++at) pairs.emplace_back(at - 1, at);
  for (size_t round = 0; round < words.size(); ++round)
    pairs.emplace_back(random() % words.size(), random() % words.size());

  Nls nls;
  for (const Strength& strength : kStrengths) {
    peer->setAttribute(UCOL_STRENGTH, strength.strength, status);
    peer->setAttribute(UCOL_ALTERNATE_HANDLING, strength.alternate, status);
    const Collation collation{nls, std::string{tailoring.sort} + strength.options};
    int disagreements = 0;
    for (const auto& [i, j] : pairs) {
      const std::string& a = words[i];
      const std::string& b = words[j];
      const int expected = peer->compareUTF8(a, b, status);
      const i32 order = collation.order(a, b);
      if (sign(order) != expected && ++disagreements <= 10) {
        ADD_FAILURE() << tailoring.sort << strength.options << ": " << a << " | " << b << " gives " << order << ", ICU "
                      << expected;
      }
      ASSERT_EQ(sign(collation.key(a).compare(collation.key(b))), sign(order)) << a << " | " << b;
    }
  }
  ASSERT_TRUE(U_SUCCESS(status));
}

/** Spaces and punctuation are variable, as in CLDR's root; symbols, which the default table marks too, are not. */
TEST_P(RealWords, OnlySpacesAndPunctuationAreVariable) {
  const Tailoring& tailoring = GetParam();
  if (std::string_view{tailoring.sort} == "DUCET") GTEST_SKIP() << "DUCET keeps the default table's marks";
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> peer{icu::Collator::createInstance(tailoring.locale, status)};
  const Words texts = {"11", "1+1", "1-1", "1 1",      "xy", "x=y", "x.y", "a",
                       "a©", "a¿",  "🍌",   "🍌🌥", "x$", "x€",  "x^"};
  Nls nls;
  for (const Strength& strength : kStrengths) {
    peer->setAttribute(UCOL_STRENGTH, strength.strength, status);
    peer->setAttribute(UCOL_ALTERNATE_HANDLING, strength.alternate, status);
    const Collation collation{nls, std::string{tailoring.sort} + strength.options};
    for (const std::string& a : texts) {
      for (const std::string& b : texts) {
        EXPECT_EQ(sign(collation.order(a, b)), peer->compareUTF8(a, b, status))
            << tailoring.sort << strength.options << ": " << a << " | " << b;
      }
    }
  }
  ASSERT_TRUE(U_SUCCESS(status));
}

INSTANTIATE_TEST_SUITE_P(Sorts, RealWords, testing::ValuesIn(kTailorings),
                         [](const auto& tailoring) { return std::string{tailoring.param.sort}; });

}  // namespace
}  // namespace vornik::test
