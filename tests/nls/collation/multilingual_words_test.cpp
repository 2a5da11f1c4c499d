// The multilingual sorts beside ICU's collator, on pairs of real words of the languages that they serve.

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/reference_collator.h"

namespace vornik::test {
namespace {

// The name goes to one of two loaders, chosen by is_dictionary: dictionary_words takes the name
// alone, letter_words takes the encoding as well. A dictionary row therefore leaves encoding
// unused.
struct WordList {
  const char* name;
  const char* own_set;  // a single-byte set that writes the language
  bool is_dictionary = false;
  const char* encoding = "UTF-8";
};

const WordList kFrench{"french", "ISO-8859-15"};
const WordList kGerman{"ngerman", "ISO-8859-15"};
const WordList kSpanish{"spanish", "ISO-8859-15"};
// The words are loaded with ISO-8859-1 but compared in ISO-8859-15, so the fourth field and
// own_set are independent and must not be merged.
const WordList kSwedish{"swedish", "ISO-8859-15", false, "ISO-8859-1"};
const WordList kDanish{"danish", "ISO-8859-15"};
const WordList kBulgarian{"bulgarian", "WINDOWS-1251"};
const WordList kUkrainian{"ukrainian", "WINDOWS-1251"};
const WordList kBelarusian{"be_BY", "WINDOWS-1251", true};
// own_set equals the set that is tried first, so this list is compared once for each form and not
// twice.
const WordList kHindi{"hi_IN", "AL32UTF8", true};
const WordList kThai{"th_TH", "TIS-620", true};
const WordList kArabic{"ar", "WINDOWS-1256", true};
const WordList kItalian{"italian", "ISO-8859-15"};
const WordList kPortuguese{"portuguese", "ISO-8859-15"};
const WordList kDutch{"dutch", "ISO-8859-15"};
const WordList kCatalan{"catalan", "ISO-8859-15"};
const WordList kPolish{"polish", "WINDOWS-1250"};
const WordList kCzech{"cs_CZ", "WINDOWS-1250", true};
const WordList kSlovak{"sk_SK", "WINDOWS-1250", true};

struct Form {
  const char* suffix;
  UCollationStrength strength;
};

// Each suffix must stand beside the ICU strength that drops the same levels: secondary ignores
// case, primary ignores accents too. A suffix with the wrong strength would report differences
// that belong to the table and not to the sort.
constexpr Form kForms[] = {{"", UCOL_TERTIARY}, {"_CI", UCOL_SECONDARY}, {"_AI", UCOL_PRIMARY}};

using Pairs = std::vector<std::pair<std::string, std::string>>;

/** Up to 5,000 words of the list: neighbours in ICU's order, which differ late, and random pairs. */
Pairs word_pairs(const WordList& list, const char* locale) {
  std::vector<std::string> words =
      list.is_dictionary ? dictionary_words(list.name) : letter_words(list.name, list.encoding);
  if (words.size() > 5000) words = every(words, words.size() / 5000);
  const ReferenceCollator reference{locale};
  // The sorting uses the default tertiary strength whatever form is tested later. Neighbours in
  // this order tend to share a long beginning, so telling them apart takes weights near their ends
  // or on the lower levels.
  std::ranges::sort(words, [&](const auto& a, const auto& b) { return reference(a, b) < 0; });
  Pairs pairs;
  // Starting at 1 lets an empty list or a single word pass without an index below zero; n words
  // give n - 1 neighbouring pairs.
  for (size_t at = 1; at < words.size(); ++at) pairs.emplace_back(words[at - 1], words[at]);
  // The fixed seed gives the same random pairs on each run over the same list. Both draws may hit
  // the same word, and that pair must then compare as equal.
  std::mt19937 random{3};
  for (size_t count = 0; count < words.size(); ++count) {
    pairs.emplace_back(words[random() % words.size()], words[random() % words.size()]);
  }
  return pairs;
}

struct Agreement {
  // The name without a form's suffix; the test appends "_CI" or "_AI" itself.
  const char* sort;
  const char* locale;
  // Points to one of the constants above, which outlive the copies that the parameter generator
  // makes of a row. A pointer to a temporary would dangle by the time the test runs.
  const WordList* list;
  double most_disagreeing;  // the share of pairs, in every form
};

// The locale has to name the ICU rules that match the sort: "und" is the root order, while the
// last two rows set the French and Spanish words against tailored rules. Both of these lists also
// stand in a root row, so they are tried under each order.
const Agreement kAgreements[] = {
    {"MULTILINGUAL", "und", &kFrench, 0.0005},          {"MULTILINGUAL", "und", &kGerman, 0.0005},
    {"MULTILINGUAL", "und", &kSpanish, 0.0005},         {"MULTILINGUAL", "und", &kSwedish, 0.0005},
    {"MULTILINGUAL", "und", &kDanish, 0.0005},          {"MULTILINGUAL", "und", &kBulgarian, 0.0005},
    {"MULTILINGUAL", "und", &kUkrainian, 0.0001},       {"MULTILINGUAL", "und", &kBelarusian, 0.0001},
    {"MULTILINGUAL", "und", &kHindi, 0.0005},           {"MULTILINGUAL", "und", &kThai, 0.0005},
    {"MULTILINGUAL", "und", &kArabic, 0.0005},          {"MULTILINGUAL", "und", &kItalian, 0.0005},
    {"MULTILINGUAL", "und", &kPortuguese, 0.0005},      {"MULTILINGUAL", "und", &kDutch, 0.0005},
    {"MULTILINGUAL", "und", &kCatalan, 0.0005},         {"MULTILINGUAL", "und", &kPolish, 0.0005},
    {"MULTILINGUAL", "und", &kCzech, 0.0005},           {"MULTILINGUAL", "und", &kSlovak, 0.0005},
    {"MULTILINGUAL_FRENCH", "fr-CA", &kFrench, 0.0005}, {"MULTILINGUAL_TSPANISH", "es-u-co-trad", &kSpanish, 0.0001},
};

class EachList : public testing::TestWithParam<Agreement> {};

TEST_P(EachList, AgreesWithIcuOnTheWordsOfItsLanguage) {
  const auto& [sort_name, locale, list, most_disagreeing] = GetParam();
  // The pairs are built once, before the loop over the forms, so the three forms and both
  // character sets start from the same pairs.
  const Pairs pairs = word_pairs(*list, locale);
  // n words make 2n - 1 pairs, so the list needs at least 1,001 words: 1,000 give 1,999 and fail.
  // An assertion, not an expectation, since the loops below would say nothing about a list that is
  // missing.
  ASSERT_GE(pairs.size(), 2000u) << "install the word list " << list->name;
  for (const auto& [suffix, strength] : kForms) {
    const ReferenceCollator icu{locale, strength};
    const std::string sort = std::string{sort_name} + suffix;
    std::vector<std::string> charsets{"AL32UTF8"};
    // The left side is a std::string, so this compares the characters and not the pointers.
    if (charsets[0] != list->own_set) charsets.emplace_back(list->own_set);
    for (const std::string& charset : charsets) {
      const bool recodes = charset != charsets[0];
      Comparing compare{charset, sort};
      size_t compared = 0;
      size_t disagreements = 0;
      for (const auto& [a, b] : pairs) {
        // A pair is skipped before it is counted, so a word that does not fit the single-byte set
        // affects neither compared nor disagreements. In AL32UTF8 recodes is false and no pair is
        // skipped.
        if (recodes && !(fits(a, charset.c_str()) && fits(b, charset.c_str()))) continue;
        ++compared;
        // ICU answers with -1, 0 or 1, while the sort's own result may be larger, so sign brings
        // it to the same three values first.
        if (sign(compare(a, b)) == icu(a, b)) continue;
        if (++disagreements <= 3) ADD_FAILURE() << sort << " in " << charset << ": " << a << " against " << b;
      }
      std::printf("%-26s %-14s %-10s %7zu pairs, %5zu differ: %.4f %%\n", sort.c_str(), charset.c_str(), list->name,
                  compared, disagreements, 100.0 * static_cast<double>(disagreements) / static_cast<double>(compared));
      EXPECT_LE(static_cast<double>(disagreements), most_disagreeing * static_cast<double>(compared))
          << sort << " in " << charset << " on " << list->name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MultilingualWords, EachList, testing::ValuesIn(kAgreements),
                         [](const testing::TestParamInfo<Agreement>& row) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores. Two rows with the same sort and list would clash even if
                           // their locales differed.
                           return std::string{row.param.sort} + "_" + row.param.list->name;
                         });

/**
 * Without accents a character loses only what the collator weighs below the first level: vowel signs, hamza and madda
 * forms and the letters that a language counts as its own stay, in Unicode and in the languages' single-byte sets.
 */
TEST(MultilingualWords, KeepTheLettersThatTheCollatorWeighs) {
  // The rows hold no expected order, since ICU gives it at run time. "abanto" and "abañar" stand
  // under both orders on purpose: in the root order ñ is n on the first level, so t against a
  // decides and "abanto" comes after; in traditional Spanish ñ is a letter after n, so "abanto"
  // comes before.
  const struct {
    const char* sort;
    const char* locale;
    const char* charset;
    std::string_view a;
    std::string_view b;
  } cases[] = {
      {"MULTILINGUAL_AI", "und", "AL32UTF8", "अकेली", "अकेले"},
      {"MULTILINGUAL_AI", "und", "AL32UTF8", "क़लम", "कलम"},
      {"MULTILINGUAL_AI", "und", "TIS-620", "ทั้งคน", "ทั้งคืน"},
      {"MULTILINGUAL_AI", "und", "TIS-620", "ทั้งคน", "ทังคน"},
      {"MULTILINGUAL_AI", "und", "WINDOWS-1256", "أبآ", "أبأ"},
      {"MULTILINGUAL_AI", "und", "WINDOWS-1256", "إبل", "ابل"},
      {"MULTILINGUAL_AI", "und", "WINDOWS-1251", "бугаи", "бугай"},
      {"MULTILINGUAL_AI", "und", "WINDOWS-1251", "її", "іі"},
      {"MULTILINGUAL_AI", "und", "AL32UTF8", "ўу", "уу"},
      {"MULTILINGUAL_AI", "und", "WINDOWS-1251", "ёж", "еж"},
      {"MULTILINGUAL_AI", "und", "AL32UTF8", "Éte", "ete"},
      {"MULTILINGUAL_TSPANISH_AI", "es-u-co-trad", "ISO-8859-15", "abanto", "abañar"},
      {"MULTILINGUAL_TSPANISH_AI", "es-u-co-trad", "AL32UTF8", "Ñu", "nu"},
      {"MULTILINGUAL_TSPANISH_AI", "es-u-co-trad", "AL32UTF8", "árbol", "arbol"},
      {"MULTILINGUAL_AI", "und", "AL32UTF8", "abanto", "abañar"},
  };
  for (const auto& [sort, locale, charset, a, b] : cases) {
    // Primary strength is the counterpart of "_AI", with which the sort of each row ends. A row
    // for another form would need its own strength.
    const ReferenceCollator icu{locale, UCOL_PRIMARY};
    Comparing compare{charset, sort};
    EXPECT_EQ(sign(compare(a, b)), icu(a, b)) << sort << " in " << charset << ": " << a << " against " << b;
    // The reverse direction catches a comparison that favours one side, which a single call could
    // not show.
    EXPECT_EQ(sign(compare(b, a)), icu(b, a)) << sort << " in " << charset << ": " << b << " against " << a;
  }
}

}  // namespace
}  // namespace vornik::test
