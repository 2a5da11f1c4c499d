// The monolingual sorts beside ICU's collator for their languages, on pairs of real words.

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <random>

#include "tests/nls/collation/comparing.h"
#include "tests/nls/collation/reference_collator.h"
#include "tests/support/languages.h"

namespace vornik::test {
namespace {

struct Form {
  const char* suffix;
  UCollationStrength strength;
};

constexpr Form kForms[] = {{"", UCOL_TERTIARY}, {"_CI", UCOL_SECONDARY}, {"_AI", UCOL_PRIMARY}};

using Pairs = std::vector<std::pair<std::string, std::string>>;

/** Neighbours in the language's order, which differ late, and random pairs, which differ early. */
Pairs word_pairs(const Language& language) {
  std::vector<std::string> words = words_of(language, 400, 5);
  if (words.size() > 400) words = every(words, words.size() / 400);
  const ReferenceCollator reference{language.locale};
  std::ranges::sort(words, [&](const auto& a, const auto& b) { return reference(a, b) < 0; });
  Pairs pairs;
  for (size_t at = 1; at < words.size(); ++at) pairs.emplace_back(words[at - 1], words[at]);
  std::mt19937 random{7};
  for (size_t count = 0; count < words.size(); ++count) {
    pairs.emplace_back(words[random() % words.size()], words[random() % words.size()]);
  }
  return pairs;
}

/**
 * ICU's order, but for one listed difference: the sorts weigh a letter's accent and case together, so that between
 * words of the same letters the first letter that differs in either decides, where ICU looks at all accents first.
 */
class LetterByLetter {
 public:
  explicit LetterByLetter(const char* locale) : letters_{locale, UCOL_PRIMARY}, whole_{locale} {}

  int operator()(const std::string& a, const std::string& b) const {
    if (const int order = letters_(a, b); order != 0) return order;
    const icu::UnicodeString first = icu::UnicodeString::fromUTF8(a);
    const icu::UnicodeString second = icu::UnicodeString::fromUTF8(b);
    if (first.countChar32() == second.countChar32()) {
      for (int32_t at = 0; at < first.length(); at = first.moveIndex32(at, 1)) {
        if (const int order = whole_(letter_at(first, at), letter_at(second, at)); order != 0) return order;
      }
    }
    return whole_(a, b);
  }

 private:
  static std::string letter_at(const icu::UnicodeString& text, int32_t at) {
    std::string letter;
    icu::UnicodeString{text.char32At(at)}.toUTF8String(letter);
    return letter;
  }

  ReferenceCollator letters_;
  ReferenceCollator whole_;
};

TEST(LanguageOrder, AgreesWithTheLanguagesCollatorOnRealWords) {
  for (const Language& language : kLanguages) {
    const Pairs pairs = word_pairs(language);
    ASSERT_GE(pairs.size(), 500u) << "install the word list " << language.list;
    for (const auto& [suffix, strength] : kForms) {
      const ReferenceCollator icu{language.locale, strength};
      const LetterByLetter letter_by_letter{language.locale};
      const auto reference = [&](const std::string& a, const std::string& b) {
        return strength == UCOL_TERTIARY ? letter_by_letter(a, b) : icu(a, b);
      };
      for (const char* charset : {"AL32UTF8", language.own_set}) {
        const std::string sort = std::string{language.sort} + suffix;
        Comparing compare{charset, sort};
        size_t compared = 0;
        size_t disagreements = 0;
        for (const auto& [a, b] : pairs) {
          if (charset == language.own_set && !(fits(a, charset) && fits(b, charset))) continue;
          ++compared;
          if (sign(compare(a, b)) == reference(a, b)) continue;
          if (++disagreements <= 3) ADD_FAILURE() << sort << " in " << charset << ": " << a << " against " << b;
        }
        EXPECT_EQ(disagreements, 0u) << sort << " in " << charset << ", of " << compared;
        EXPECT_GE(compared, 300u) << sort << " in " << charset;
      }
    }
  }
}

TEST(LanguageOrder, CaseAndAccentsGoAsTheLanguageHasThem) {
  const struct {
    const char* sort;
    const char* charset;
    std::string_view a;
    std::string_view b;
    int order;
  } cases[] = {
      {"TURKISH_CI", "ISO-8859-9", "KIZ", "kız", 0},
      {"TURKISH_CI", "AL32UTF8", "ISTANBUL", "istanbul", -1},
      {"TURKISH_CI", "AL32UTF8", "İSTANBUL", "istanbul", 0},
      {"TURKISH_CI", "AL32UTF8", "hißedecek", "hissedecek", 0},
      {"TURKISH_CI", "AL32UTF8", "MAßE", "masse", 0},
      {"TURKISH_CI", "AL32UTF8", "MAẞE", "masse", 0},
      {"TURKISH_CI", "ISO-8859-9", "ISTANBUL", "ıstanbul", 0},
      {"TURKISH_CI", "AL32UTF8", "Iß", "ıss", 0},
      {"TURKISH_CI", "AL32UTF8", "ſu", "su", 0},
      {"GERMAN_CI", "ISO-8859-15", "Maße", "MASSE", 0},
      {"FRENCH_CI", "ISO-8859-15", "µ", "m", 1},
      {"FRENCH_CI", "ISO-8859-15", "µ", "z", 1},
      {"GERMAN_CI", "ISO-8859-1", "µ", "²", 1},
      {"GERMAN_CI", "ISO-8859-1", "µm", "µM", 0},
      {"RUSSIAN_CI", "WINDOWS-1251", "µ", "я", 1},
      {"TURKISH_AI", "AL32UTF8", "çğöşü", "cgosu", 1},
      {"TURKISH_AI", "ISO-8859-9", "Ilık", "ılık", 0},
      {"SWEDISH_AI", "AL32UTF8", "åa", "az", 1},
      {"SWEDISH_AI", "ISO-8859-15", "Ål", "ål", 0},
      {"CZECH_AI", "WINDOWS-1250", "čas", "cz", 1},
      {"RUSSIAN_AI", "KOI8-R", "й", "и", 1},
      {"RUSSIAN_AI", "AL32UTF8", "ёж", "еж", 0},
      {"FRENCH", "ISO-8859-15", "cœur", "cozy", -1},
      {"FRENCH", "AL32UTF8", "œdipe", "Œdipe", -1},
      {"FRENCH", "ISO-8859-15", "œdipe", "Œdipe", -1},
      {"FRENCH", "ISO-8859-15", "Œdipe", "oedipe", 1},
      {"FRENCH_CI", "ISO-8859-15", "œdipe", "Œdipe", 0},
      {"GERMAN", "ISO-8859-1", "Cæsar", "CÆsar", -1},
      {"GERMAN", "ISO-8859-15", "Ærger", "ærger", 1},
      {"GERMAN", "AL32UTF8", "Ærger", "ærger", 1},
      {"GERMAN", "AL32UTF8", "Ærger", "AErger", 1},
      {"CZECH", "AL32UTF8", "ǅungla", "ǆungla", 1},
      {"CZECH", "AL32UTF8", "ǅungla", "Ǆungla", -1},
      {"FRENCH_AI", "ISO-8859-15", "Cœur", "coeur", 0},
      {"GERMAN", "AL32UTF8", "Æsop", "Azur", -1},
      {"GERMAN_AI", "ISO-8859-15", "Straße", "strasse", 0},
      {"SPANISH", "AL32UTF8", "x1y", "x¹y", -1},
      {"SPANISH", "AL32UTF8", "x¹y", "x2", -1},
      {"SPANISH", "AL32UTF8", "x1", "x½", -1},
      {"SPANISH", "AL32UTF8", "x½", "x2", -1},
      {"FRENCH", "AL32UTF8", "½", "¼", -1},
  };
  for (const auto& [sort, charset, a, b, order] : cases) {
    Comparing compare{charset, sort};
    EXPECT_EQ(sign(compare(a, b)), order) << sort << " in " << charset << ": " << a << " against " << b;
    EXPECT_EQ(sign(compare(b, a)), -order) << sort << " in " << charset << ": " << b << " against " << a;
  }
}

/**
 * Ideographs, whose weights the collator computes, follow the characters of every other script in every form, and
 * count at the first level: a word with one sorts after the same word without it. Among themselves they go by radical
 * and strokes as in the collator, across their blocks.
 */
TEST(LanguageOrder, IdeographsFollowEveryOtherScript) {
  const std::string_view ideographs[] = {"一", "丁", "日", "本", "龥", "鿿", "㐀", "䶵", "﨎", "\uF900"};
  const std::string_view others[] = {"",  "a", "z",  "ß",  "9",  "½",  "я",  "ω",  "ა", "א",
                                     "ب", "क", "ア", "ん", "ㄅ", "ᄀ", "ꀀ", "〆", "€", "♪"};
  for (const Language& language : kLanguages) {
    for (const auto& [suffix, strength] : kForms) {
      const ReferenceCollator icu{language.locale, strength};
      const std::string sort = std::string{language.sort} + suffix;
      Comparing compare{"AL32UTF8", sort};
      for (const std::string_view ideograph : ideographs) {
        for (const std::string_view other : others) {
          const std::string a = "x" + std::string{ideograph} + "y";
          const std::string b = "x" + std::string{other} + "y";
          ASSERT_EQ(icu(a, b), 1) << language.locale << ": " << a << " against " << b;
          EXPECT_EQ(sign(compare(a, b)), 1) << sort << ": " << a << " against " << b;
          EXPECT_EQ(sign(compare(b, a)), -1) << sort << ": " << b << " against " << a;
        }
      }
      // A compatibility ideograph is the ideograph that it stands for.
      EXPECT_EQ(compare("x\uF900y", "x豈y"), 0) << sort;
      EXPECT_EQ(icu("x\uF900y", "x豈y"), 0) << language.locale;
      // So does a radical or an enclosed ideograph, which ICU tells apart from it only at the third level.
      for (const std::string_view sign_of_one : {"x⼀y", "x㊀y"}) {
        EXPECT_EQ(compare(sign_of_one, "x一y"), 0) << sort << ": " << sign_of_one;
        EXPECT_EQ(icu(sign_of_one, "x一y"), strength == UCOL_TERTIARY ? 1 : 0) << language.locale;
      }
      std::mt19937 random{9};
      size_t disagreements = 0;
      for (int count = 0; count < 400; ++count) {
        std::string a = "x";
        std::string b = "x";
        for (std::string* text : {&a, &b}) {
          UChar32 code;
          do code = 0x3400 + static_cast<UChar32>(random() % (0xFB00 - 0x3400));
          while (!u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC));
          icu::UnicodeString{code}.toUTF8String(*text);
          *text += "y";
        }
        if (sign(compare(a, b)) == icu(a, b)) continue;
        if (++disagreements <= 5) ADD_FAILURE() << sort << ": " << a << " against " << b;
      }
      EXPECT_EQ(disagreements, 0u) << sort;
    }
  }
}

/**
 * A character beyond U+FFFF weighs as the first character of its block (of 1,024, the characters that one high
 * surrogate leads), so that a letter of the script that its block begins with sorts where the collator puts it beside
 * letters, digits and ideographs.
 */
TEST(LanguageOrder, CharactersBeyondTheBmpTakeThePlaceOfTheirBlock) {
  const std::string_view others[] = {"", "0", "9", "a", "z", "一", "龥"};
  for (const Language& language : kLanguages) {
    for (const auto& [suffix, strength] : kForms) {
      const ReferenceCollator icu{language.locale, strength};
      const std::string sort = std::string{language.sort} + suffix;
      Comparing compare{"AL32UTF8", sort};
      size_t compared = 0;
      size_t disagreements = 0;
      for (UChar32 code = 0x10000; code < 0x32000; code += 89) {
        UChar32 first = code & ~0x3FF;
        while (u_charType(first) == U_UNASSIGNED) ++first;
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(code, &error);
        if (!u_isalpha(code) || !u_isalpha(first) || script != uscript_getScript(first, &error) ||
            script == USCRIPT_COMMON || u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC)) {
          continue;
        }
        std::string a = "x";
        icu::UnicodeString{code}.toUTF8String(a);
        a += "y";
        for (const std::string_view other : others) {
          const std::string b = "x" + std::string{other} + "y";
          ++compared;
          if (sign(compare(a, b)) == icu(a, b)) continue;
          if (++disagreements <= 5) ADD_FAILURE() << sort << ": U+" << std::hex << code << " against " << other;
        }
      }
      EXPECT_EQ(disagreements, 0u) << sort << ", of " << compared;
    }
  }
}

/**
 * A Hangul syllable, which the collator weighs as its jamo, sorts where the collator puts it beside letters, digits,
 * kana, ideographs and jamo, and before or after another syllable as the collator says, when the two are followed
 * alike. The letters and ideographs of RUSSIAN leave too few weights for the syllables.
 */
TEST(LanguageOrder, HangulSyllablesTakeTheirPlaceAmongTheScripts) {
  const std::string_view others[] = {"",   "0",  "a",  "z",  "я",  "ω",  "ა",  "ア", "一", "가", "힣", "갛",
                                     "ᄀ", "ᄁ", "ᄒ", "ᅡ", "ᆨ", "ㄱ", "ㅎ", "ㅏ", "ﾡ",  "ꥠ",  "ힰ"};
  std::mt19937 random{5};
  for (const Language& language : kLanguages) {
    if (std::string_view{language.sort} == "RUSSIAN") continue;
    for (const auto& [suffix, strength] : kForms) {
      const ReferenceCollator icu{language.locale, strength};
      const std::string sort = std::string{language.sort} + suffix;
      Comparing compare{"AL32UTF8", sort};
      size_t disagreements = 0;
      for (int count = 0; count < 300; ++count) {
        std::string a = "x";
        icu::UnicodeString{static_cast<UChar32>(0xAC00 + random() % 11172)}.toUTF8String(a);
        a += "y";
        for (const std::string_view other : others) {
          const std::string b = "x" + std::string{other} + "y";
          if (sign(compare(a, b)) == icu(a, b)) continue;
          if (++disagreements <= 5) ADD_FAILURE() << sort << ": " << a << " against " << b;
        }
      }
      EXPECT_EQ(disagreements, 0u) << sort;
    }
  }
}

/**
 * Every letter of the language's single-byte set weighs at the first level as the collator says, the letters of the
 * languages that share the set included (Ukrainian і and ї in RUSSIAN): two letters, each followed by a letter that
 * would order the words the other way, order as in ICU at primary strength.
 */
TEST(LanguageOrder, TheLettersOfTheLanguagesSetOrderAsInIcu) {
  for (const Language& language : kLanguages) {
    std::vector<std::string> letters;
    for (int byte = 0x41; byte <= 0xFF; ++byte) {
      const char bytes[] = {static_cast<char>(byte)};
      const icu::UnicodeString letter{bytes, 1, language.own_set};
      if (letter.length() == 1 && u_isalpha(letter[0])) letter.toUTF8String(letters.emplace_back());
    }
    const ReferenceCollator icu{language.locale, UCOL_PRIMARY};
    for (const char* charset : {"AL32UTF8", language.own_set}) {
      const std::string sort = std::string{language.sort} + "_AI";
      Comparing compare{charset, sort};
      size_t disagreements = 0;
      for (const std::string& first : letters) {
        for (const std::string& second : letters) {
          const std::string a = first + letters.back();
          const std::string b = second + letters.front();
          if (sign(compare(a, b)) == icu(a, b)) continue;
          if (++disagreements <= 5) ADD_FAILURE() << sort << " in " << charset << ": " << a << " against " << b;
        }
      }
      EXPECT_EQ(disagreements, 0u) << sort << " in " << charset << ", of " << letters.size() << " letters";
    }
  }
}

}  // namespace
}  // namespace vornik::test
