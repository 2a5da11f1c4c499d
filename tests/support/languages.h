// The languages of the monolingual sorts: each sort's ICU locale, its single-byte set, and words to compare.
#pragma once

#include <string>
#include <vector>

#include "tests/support/word_lists.h"

namespace vornik::test {

struct Language {
  const char* sort;
  const char* locale;
  const char* own_set;  // the language's single-byte set
  const char* list;     // a word list, or null for words made of `letters`
  const char* encoding = "UTF-8";
  const char* letters = "";
};

// Their data differ in kind: expansions (FRENCH, GERMAN), letters of their own (SPANISH, SWEDISH), another script
// (RUSSIAN), special casing (TURKISH) and contractions (CZECH).
inline constexpr Language kLanguages[] = {
    {"FRENCH", "fr", "ISO-8859-15", "french"},
    {"SPANISH", "es", "ISO-8859-15", "spanish"},
    {"SWEDISH", "sv", "ISO-8859-15", "swedish", "ISO-8859-1"},
    {"GERMAN", "de", "ISO-8859-15", "ngerman"},
    {"RUSSIAN", "ru", "WINDOWS-1251", "bulgarian"},
    {"TURKISH", "tr", "ISO-8859-9", nullptr, "", "a b c ç Ç g ğ Ğ ı I i İ k o ö Ö s ş Ş u ü Ü z"},
    {"CZECH", "cs", "WINDOWS-1250", nullptr, "", "a á c C č Č ch Ch CH cH d ď e é ě h H i í r ř s š u ů z ž"},
};

/** The words of the language's list, or `count` words of up to `longest` of its letters. */
inline std::vector<std::string> words_of(const Language& language, size_t count, size_t longest) {
  return language.list != nullptr ? letter_words(language.list, language.encoding)
                                  : random_words(language.letters, count, longest);
}

}  // namespace vornik::test
