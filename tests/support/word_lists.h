// Words of real languages, from Debian's word lists, and words made of given letters, in UTF-8.
#pragma once

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef VORNIK_WORD_LISTS_DIR
#define VORNIK_WORD_LISTS_DIR "/usr/share/dict"
#endif
#ifndef VORNIK_DICTIONARIES_DIR
#define VORNIK_DICTIONARIES_DIR "/usr/share/hunspell"
#endif

namespace vornik::test {

/** The words of a list that are made of letters only, in the list's order; none when the list is not installed. */
inline std::vector<std::string> letter_words(const std::string& list, const char* encoding = "UTF-8") {
  std::ifstream file{std::string{VORNIK_WORD_LISTS_DIR} + "/" + list};
  std::vector<std::string> words;
  for (std::string line; std::getline(file, line);) {
    const icu::UnicodeString word{line.data(), static_cast<int32_t>(line.size()), encoding};
    bool letters = !word.isEmpty();
    for (int32_t at = 0; letters && at < word.length(); at = word.moveIndex32(at, 1))
      letters = u_isalpha(word.char32At(at));
    if (!letters) continue;
    words.emplace_back();
    word.toUTF8String(words.back());
  }
  return words;
}

/**
 * The words of a spelling dictionary (its stems, before the word's flags and notes), in UTF-8, that are made of
 * letters and the marks that the scripts of India and Thailand write their vowels with; none when it is not installed.
 */
inline std::vector<std::string> dictionary_words(const std::string& name) {
  std::ifstream file{std::string{VORNIK_DICTIONARIES_DIR} + "/" + name + ".dic"};
  std::vector<std::string> words;
  std::string line;
  std::getline(file, line);  // the count
  while (std::getline(file, line)) {
    line.resize(std::min(line.find_first_of("/\t "), line.size()));
    const icu::UnicodeString word = icu::UnicodeString::fromUTF8(line);
    bool letters = !word.isEmpty();
    for (int32_t at = 0; letters && at < word.length(); at = word.moveIndex32(at, 1))
      letters = (U_GET_GC_MASK(word.char32At(at)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
    if (letters) words.push_back(line);
  }
  return words;
}

/** Whether a word of UTF-8 can be written in a character set, as ICU names it, and read back the same. */
inline bool fits(const std::string& word, const char* charset) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
  char bytes[256];
  const int32_t length = text.extract(0, text.length(), bytes, sizeof bytes, charset);
  return length < static_cast<int32_t>(sizeof bytes) && icu::UnicodeString{bytes, length, charset} == text;
}

/** Every `step`th word, so that a sample covers the whole list. */
inline std::vector<std::string> every(const std::vector<std::string>& words, size_t step) {
  std::vector<std::string> sample;
  for (size_t at = 0; at < words.size(); at += step) sample.push_back(words[at]);
  return sample;
}

/** Words of one to `longest` pieces, the same on every run. The pieces are separated by blanks. */
inline std::vector<std::string> random_words(std::string_view pieces, size_t count, size_t longest) {
  std::vector<std::string> alphabet{""};
  for (const char byte : pieces) {
    if (byte == ' ') {
      alphabet.emplace_back();
    } else {
      alphabet.back() += byte;
    }
  }
  std::mt19937 random{1};
  std::vector<std::string> words(count);
  for (std::string& word : words) {
    for (size_t left = 1 + random() % longest; left != 0; --left) word += alphabet[random() % alphabet.size()];
  }
  return words;
}

}  // namespace vornik::test
