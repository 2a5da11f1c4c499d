/*
 * Judges language sorts in two ways: random words over chosen letters must order as ICU orders
 * them at primary strength, and hand-picked strings must give an exact result or a listed
 * ascending order where accents, case, punctuation, expansions or contractions decide. A
 * Comparing, made from a character set and a sort name, turns two strings into a result. Its
 * sort() hands the same tables to the weight functions, so some expected values are looked up in
 * them instead of being written down.
 */
#include "nls/collation/sort_lookup.h"
#include "nls/records/sort_object.h"
#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/reference_collator.h"

namespace vornik::test {
namespace {

using namespace std::string_view_literals;

// Encodes one UTF-16 unit without pairing surrogates, in one, two or three bytes by its size:
// U+2010 gives E2 (0x2010 >> 12 is 2), 80 and 90.
std::string utf8(char16_t code) {
  if (code < 0x80) return {static_cast<char>(code)};
  if (code < 0x800) return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

TEST(Monolingual, WordsOrderAsInTheirLanguage) {
  const struct {
    const char* sort;
    const char* locale;
    const char* charset;
    const char* letters;
  } languages[] = {
      {"FRENCH", "fr", "ISO-8859-15", "a à â c ç e é è ê Ë F z 1"},
      {"SPANISH", "es", "CP037", "a á c h l n ñ Ñ o ü u"},
      {"SWEDISH", "sv", "AL16UTF16", "a å ä ö Ø z v w ü y é"},
      {"RUSSIAN", "ru", "KOI8-R", "а е ё Ж и й к я Я z 7"},
      {"TURKISH", "tr", "UTFE", "c ç g ğ h ı I i İ j ö ş ü"},
      {"GERMAN", "de", "ISO-8859-1", "a ä Ä e s ß t ö ü"},
      {"CZECH", "cs", "AL32UTF8", "c C č d h H i r ř s š ß t ž á"},
  };
  for (const auto& [sort, locale, charset, letters] : languages) {
    const ReferenceCollator reference{locale, UCOL_PRIMARY};
    Comparing compare{charset, sort};
    const std::vector<std::string> words = random_words(letters, 90, 4);
    for (const std::string& a : words) {
      for (const std::string& b : words) {
        const int expected = reference(a, b);
        if (expected != 0) {
          ASSERT_EQ(sign(compare(a, b)), expected) << sort << ": " << a << " against " << b;
        } else {
          // ICU ties here on words that differ only in accents or case, such as e and é, but the
          // sort may return 0 for identical strings only. Which of the two comes first is left
          // open.
          ASSERT_EQ(compare(a, b) == 0, a == b) << sort << ": " << a << " against " << b;
        }
      }
    }
  }
}

TEST(Monolingual, MinorWeightsAndPunctuationOnlyBreakTies) {
  for (const char* charset : {"ISO-8859-1", "AL32UTF8", "AL16UTF16"}) {
    Comparing french{charset, "FRENCH"};
    french.expect_ascending({"co,te", "co-te", "cote", "coté", "côte", "Cote", "cote-", "cotes", "Coton"});
    // Taken from the sort's own weights, since the first row expects the result to be exactly this
    // difference. Being above 1, it can't be mistaken for the plain 1 that other rows expect.
    const i32 case_difference = nls::minor_weight(*french.sort(), u'A') - nls::minor_weight(*french.sort(), u'a');
    ASSERT_GT(case_difference, 1);
    expect_results(french, {{"A", "a", 0, case_difference},
                            {"c", "b", 0, 1},
                            {"ab", "a", 0, 2},
                            {"a-", "a", 0, 1},
                            {"A-", "a", LXS_IGNORE_CASE, '-'},
                            {"a", "A-", LXS_IGNORE_CASE, -'-'},
                            {"a", "abc", 0, -1},
                            {"CÔTE", "côte", LXS_IGNORE_CASE, 0},
                            {"CÔTE", "coté", LXS_IGNORE_ACCENTS, 0},
                            {"cote\0a"sv, "cote\0b"sv, LXS_NUL_TERMINATED, 0}});
    // The 5,000 dashes have no major weight, so both strings tie as "ab" and the dashes decide
    // only afterwards, as "co-te" comes before "cote" above.
    EXPECT_LT(french("a" + std::string(5000, '-') + "b", "ab"), 0);
  }
}

TEST(Monolingual, MinorWeightsThatRunAheadUseTheAreasMemory) {
  Comparing french{"AL32UTF8", "FRENCH"};
  // The first minor weights tie: a spelling of "e" against the high byte of a dash, which has no major weight.
  const char16_t dash = u'‐';
  ASSERT_EQ(nls::major_weight(*french.sort(), dash), 0);
  char16_t e = 0;
  // Looks through the units from 0 for one with the major weight of "e" and the minor weight 0x20,
  // the high byte of U+2010. The assertion ends the test at 0xFFFF, where the 16-bit counter would
  // otherwise wrap to 0 and search forever.
  while (nls::major_weight(*french.sort(), e) != nls::major_weight(*french.sort(), u'e') ||
         nls::minor_weight(*french.sort(), e) != dash >> 8) {
    ASSERT_LT(e++, 0xFFFF);
  }
  const std::string spelling = utf8(e);
  std::string run;
  for (int count = 0; count < 500; ++count) run += "‐";
  EXPECT_LT(french(spelling, run + "e", LXS_NUL_TERMINATED), 0);
  EXPECT_EQ(french.nls->status, LX_STATUS_OK);

  // An empty callback table leaves the comparison nothing to get memory from. With "d" in place of
  // "e" the major weights differ and still give the sign, while the status reports the shortage.
  // The checks are EXPECTs, so that the line restoring the callbacks is reached even when one
  // fails.
  lxldcbk_table no_memory{};
  lxldcbk_table* const callbacks = std::exchange(french.nls->callbacks, &no_memory);
  EXPECT_GT(french(spelling, run + "d", LXS_NUL_TERMINATED), 0);
  EXPECT_EQ(french.nls->status, LX_STATUS_NO_ROOM);
  french.nls->callbacks = callbacks;
}

TEST(Monolingual, ExpansionsAndContractions) {
  // Reading one character ahead, a sort with contractions takes the first trailing ignorable with the last letter.
  Comparing("ISO-8859-2", "CZECH").expect_ascending({"ab", "ab-", "Ab", "ab,,"});
  Comparing("ISO-8859-1", "GERMAN").expect_ascending({"Masse", "Maße", "Massen", "Mast"});
  // The dash splits the contraction: "c-h" sorts as c followed by h, before "ci", while "ch" is a
  // letter of its own after "hz".
  Comparing("ISO-8859-2", "CZECH").expect_ascending({"c-h", "ci", "hz", "ch", "CH", "chssa", "chßa", "i"});
  EXPECT_EQ(Comparing("AL32UTF8", "GERMAN_CI")("MASSE", "Maße"), 0);
  EXPECT_EQ(Comparing("ISO-8859-1", "GERMAN_AI")("Cæsär", "caesar"), 0);
  EXPECT_EQ(Comparing("AL32UTF8", "SPANISH_AI")("AÑÓ", "año"), 0);
  EXPECT_GT(Comparing("AL32UTF8", "SPANISH_AI")("año", "ano"), 0);

  Comparing czech{"AL32UTF8", "CZECH"};
  u8 major[2] = {};
  u8 minor[2] = {};
  // The call returns 1 for the pair c and h, which weighs as one letter, and 0 for ß, which fills
  // both weights by itself.
  EXPECT_EQ(lxphlc(major, minor, u'c', u'h', czech.sort()), 1);
  EXPECT_EQ(major[0], lxligcs(czech.sort(), u'c', u'h')->weight.major);
  EXPECT_EQ(lxphlc(major, minor, u'ß', u'h', czech.sort()), 0);
  EXPECT_EQ(minor[1], lxligss(czech.sort(), u'ß')->weights[1].minor);
}

TEST(Monolingual, SupplementaryCharactersKeepBothUnits) {
  for (const char* charset : {"AL32UTF8", "AL16UTF16"}) {
    // The first pair differs only in the high surrogate (D800 against D840), the second only in
    // the low one (DC00 against DC28), and there only by case.
    EXPECT_LT(Comparing(charset, "FRENCH")("\U00010000", "\U00020000"), 0);
    EXPECT_EQ(Comparing(charset, "FRENCH_CI")("𐐀", "𐐨"), 0);
  }
}

}  // namespace
}  // namespace vornik::test
