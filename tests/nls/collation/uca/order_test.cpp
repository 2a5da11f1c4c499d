// The order of the shipped sorts, against the standard's algorithm, against ICU and by its laws.

#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <memory>

#include "lxs.h"
#include "tests/nls/collation/uca/reference.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/uca.h"

namespace vornik::test {
namespace {

using std::u16string;

// Characters that take a special path to their weights: marks of several combining classes, Hangul
// both as syllables and as jamo, a Thai vowel written before its consonant, and characters beyond
// U+FFFF. U+9FCD became an ideograph after Unicode 6.1, so the reference weighs it as unassigned.
constexpr std::u32string_view kAwkward =
    U"aAelL·1 -'\u0001éÅœß⑴ﷺий\u0301\u0306\u0316\u0323\u0334\u0653ا\u0CC6\u0CC2\u0CD5\u0FB2\u0F71\u0F72\u0F80เก"
    U"가각\u1100\u11A8一㐀⼀\u9FCD\uE000\uFFFD😀\U0001D165\U00011131\U00011127\U00020000";

// The first 24 characters, up to ß, all exist in WINDOWS-1252 and are used alone in every other
// round of `KeysAndBothRoadsOfComparisonAgree`. A character added before that point moves the cut.
// The doubled a makes "aa", a letter in Danish, more frequent.
constexpr std::u32string_view kTailored = U"aaAåeéÉlL·chHnñuüy -'1œß\u0301\u030A\u0323かがカーゝゞ\u3099阿中㊀й가";

// Comparisons of strings and keys promise only a sign, so results are reduced to -1, 0 or 1 before
// they are matched.
int sign(i32 order) { return (order > 0) - (order < 0); }

/** A text that is mostly like another, so that the deeper levels decide. */
u16string variant_of(u16string text, std::mt19937& random, std::u32string_view alphabet) {
  // Positions move by whole code points, so that no surrogate pair is split. A move past the end
  // stops there, which matters because `text.size()` counts UTF-16 units and can exceed the number
  // of code points.
  const icu::UnicodeString whole = to_icu(text);
  const i32 at = whole.moveIndex32(0, static_cast<i32>(random() % (text.size() + 1)));
  // Replaces zero or one character with zero or one, which inserts, deletes, substitutes or leaves
  // the text as it was.
  return text.replace(at, whole.moveIndex32(at, random() % 2) - at, random_text(random, alphabet, random() % 2));
}

TEST(DefaultOrder, EveryListedTextHasTheKeyOfTheStandard) {
  Nls nls;
  const ReferenceCollator reference;
  const Collation ducet{nls, "DUCET"};
  const std::vector<u16string> listed = reference.listed();
  // An unreadable table would leave the list empty and the loop below would pass without testing
  // anything.
  ASSERT_GT(listed.size(), 30000U);
  for (const u16string& text : listed) {
    ASSERT_EQ(ducet.key(encoded(text, ducet.charset, nls)), reference.key(text, ducet.param()))
        << testing::PrintToString(text);
  }
}

/** ROOT's variable elements are CLDR root's: spaces and punctuation, where DUCET's take in the symbols. */
TEST(DefaultOrder, RandomTextHasTheKeyAndOrderOfTheStandard) {
  Nls nls;
  const ReferenceCollator reference;
  const ReferenceCollator cldr_root{ReferenceCollator::Variables::SpacesAndPunctuation};
  std::mt19937 random{1};
  for (const std::string options : {"", "_S1", "_S2_BY", "_S3", "_VN", "_VN_BY", "_S4_VB"}) {
    const Collation ducet{nls, "DUCET" + options};
    const Collation root{nls, "ROOT" + options};
    for (int round = 0; round < 1500; ++round) {
      // Fifteen rounds in 1500 take 1200 characters, enough for a context to read its input in
      // more than one piece; the others take 0 to 8.
      const u16string first = random_text(random, kAwkward, round % 100 == 0 ? 1200 : random() % 9);
      const u16string second = variant_of(first, random, kAwkward);
      const std::string a = encoded(first, ducet.charset, nls);
      const std::string b = encoded(second, ducet.charset, nls);
      SCOPED_TRACE(options + " " + a + " | " + b);
      const std::string key = reference.key(first, ducet.param());
      // `std::string` compares its characters as unsigned bytes, so weights with bytes above 0x7F
      // order correctly.
      const int expected = sign(key.compare(reference.key(second, ducet.param())));
      ASSERT_EQ(ducet.key(a), key);
      ASSERT_EQ(sign(ducet.order(a, b)), expected);
      const std::string root_key = cldr_root.key(first, ducet.param());
      // ROOT is held to the order alone, not to the bytes of the key as DUCET is. Both collations
      // carry the same options, so DUCET's parameter serves for the two reference keys.
      ASSERT_EQ(sign(root.order(a, b)), sign(root_key.compare(cldr_root.key(second, ducet.param()))));
    }
  }
}

TEST(EverySort, KeysAndBothRoadsOfComparisonAgree) {
  Nls nls;
  std::mt19937 random{2};
  for (const std::string sort : {"DUCET", "ROOT", "DANISH", "TSPANISH", "JAPANESE", "SCHINESE"}) {
    for (const std::string options : {"", "_HY", "_AI", "_CI_BY", "_VN", "_S4_VB"}) {
      const Collation collation{nls, sort + options, options == "_VN" ? "WINDOWS-1252" : "AL32UTF8"};
      for (int round = 0; round < 1500; ++round) {
        const std::u32string_view alphabet = kTailored.substr(0, round % 2 == 0 ? 24 : kTailored.size());
        const u16string text = random_text(random, alphabet, random() % 14);
        const std::string a = encoded(text, collation.charset, nls);
        const std::string b = encoded(variant_of(text, random, alphabet), collation.charset, nls);
        SCOPED_TRACE(sort + options + " " + a + " | " + b);
        const i32 order = collation.compare(a, b).order;
        // The two roads must return the same number, not just the same sign; the keys can only
        // confirm the sign.
        ASSERT_EQ(collation.order(a, b), order);
        ASSERT_EQ(sign(collation.key(a).compare(collation.key(b))), sign(order));
        // Swapping the texts must reverse the order, and this call also passes
        // `LXS_SKIP_IGNORABLE`, which must not change the outcome.
        ASSERT_EQ(sign(collation.compare(b, a, LXS_SKIP_IGNORABLE).order), -sign(order));
      }
    }
  }
}

TEST(EverySort, AnyBytesCompareWithinTheirLength) {
  Nls nls;
  std::mt19937 random{3};
  const GuardedBuffer guards[2];
  // The list starts with NUL, so without the explicit length the view would be empty. It mixes the
  // shift bytes 0x0E and 0x0F with lead and trail bytes that seldom form whole characters.
  constexpr std::string_view kBytes{"\0\x0E\x0F\x30 al\x41\x81\xA9\xB7\xC2\xC3\xCC\xD8\xDC\xE3\xED\xA0\xF0\x9F\xFF",
                                    22};
  for (const char* set : {"AL32UTF8", "UTF8", "UTFE", "AL16UTF16", "GB18030", "CP930", "EUC-JP", "CP037"}) {
    const Collation collation{nls, "JAPANESE", set};
    for (int round = 0; round < 1500; ++round) {
      std::string a(round % 100 == 0 ? 2500 : random() % 12, '\0');
      for (char& byte : a) byte = kBytes[random() % kBytes.size()];
      // `b` is a prefix of `a` plus one byte, so the texts often part at the very end of one of
      // them, perhaps inside a character. `b` is never empty, while `a` may be.
      const std::string b = a.substr(0, random() % (a.size() + 1)) + kBytes[random() % kBytes.size()];
      // The texts are compared from the guarded buffers and not from the strings, whose own
      // terminating NUL could hide a read past the end.
      const std::string_view first{reinterpret_cast<char*>(guards[0].place(a)), a.size()};
      const std::string_view second{reinterpret_cast<char*>(guards[1].place(b)), b.size()};
      SCOPED_TRACE(set + testing::PrintToString(a) + testing::PrintToString(b));
      const i32 order = collation.compare(first, second).order;
      ASSERT_EQ(collation.order(first, second), order);
      ASSERT_EQ(sign(collation.key(first).compare(collation.key(second))), sign(order));
      // The texts may contain NUL bytes, and even with `LXS_NUL_TERMINATED` the count consumed may
      // not exceed the length given.
      ASSERT_LE(collation.compare(first, second, LXUCA_EXACT | LXS_NUL_TERMINATED).a_consumed, a.size());
    }
  }
}

TEST(Tailorings, OrderAsCldrDoes) {
  // The strength must match the suffix: tertiary for _VN, primary for _AI. ICU's handling of
  // variable elements stays at the locale's default, so the _AI alphabets hold no spaces or
  // punctuation, which _AI would shift.
  const struct {
    const char* name;
    const char* locale;
    UColAttributeValue strength;
    std::u32string_view alphabet;
  } cases[] = {
      {"DANISH_VN", "da-u-kf-false", UCOL_TERTIARY, U"bdđðÐeéoœtThHþÞuüÜűyYzZæÆäÄøØöÖőåÅ"},
      // Unlike CLDR, the library does not let "aa" take the letter from under an accent.
      {"DANISH_VN", "da-u-kf-false", UCOL_TERTIARY, U"aAbzæØ"},
      {"TSPANISH_VN", "es-u-co-trad", UCOL_TERTIARY, U"aácCdhHilLmnNñÑoz"},
      {"JAPANESE_AI", "ja", UCOL_PRIMARY, U"ぁあいかきがぱんアカキャｶー亜一日本語腕"},
      {"JAPANESE_VN", "ja", UCOL_TERTIARY, U"ぁあぃいかきーゝ"},
      {"SCHINESE_VN", "zh", UCOL_TERTIARY, U"阿啊八北长重的国京上他文我一中作座aZ1-αя"},
      {"JAPANESE_AI", "ja", UCOL_PRIMARY, U"あカ亜一日aZ1αя"},
  };
  Nls nls;
  std::mt19937 random{4};
  for (const auto& c : cases) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> peer{icu::Collator::createInstance(c.locale, status)};
    peer->setAttribute(UCOL_STRENGTH, c.strength, status);
    const Collation collation{nls, c.name};
    for (int round = 0; round < 5000; ++round) {
      const u16string first = random_text(random, c.alphabet, 1 + random() % 4);
      const u16string second = variant_of(first, random, c.alphabet);
      const std::string a = encoded(first, collation.charset, nls);
      const std::string b = encoded(second, collation.charset, nls);
      // ICU already returns -1, 0 or 1, so only the library's order needs reducing.
      ASSERT_EQ(sign(collation.order(a, b)), peer->compare(to_icu(first), to_icu(second), status))
          << c.name << " " << a << " | " << b;
    }
  }
}

// Each list must ascend strictly, so a tie between neighbours fails as well. In DANISH "aab" falls
// between "åb" and "åc" because "aa" counts as å; in TSPANISH "ch" follows "cz" and "ll" follows
// "lz" as letters of their own.
TEST(Tailorings, WordsAscend) {
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"DANISH", {"a", "a\u0323a", "aå", "z", "æ", "ø", "a\u0323\u030A", "åb", "aab", "Aab", "åc"}},
      {"TSPANISH", {"c\u0302", "cĥ", "cz", "ch", "cha", "chá", "d", "l·", "lz", "ll", "m"}},
      {"JAPANESE_S3", {"かー", "かぁ", "かあ", "かゝ", "かか", "かゞ", "かが", "がゞ", "かき"}},
      // Han goes before the other scripts, except for the ideographs that pinyin does not list.
      {"SCHINESE", {"1", "阿", "八", "一", "㊀", "中", "a", "z", "\u9FCF"}},
      {"JAPANESE", {"1", "z", "あ", "ア", "亜", "一", "α", "я", "\u9FCF"}},
  };
  Nls nls;
  for (const auto& [name, words] : cases) {
    const Collation collation{nls, name};
    for (size_t i = 1; i < words.size(); ++i) EXPECT_LT(collation.order(words[i - 1], words[i]), 0) << words[i];
  }
}

}  // namespace
}  // namespace vornik::test
