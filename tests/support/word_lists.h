// Words of real languages, from Debian's word lists, in UTF-8.
#pragma once

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#ifndef VORNIK_WORD_LISTS_DIR
#define VORNIK_WORD_LISTS_DIR "/usr/share/dict"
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

/** Every `step`th word, so that a sample covers the whole list. */
inline std::vector<std::string> every(const std::vector<std::string>& words, size_t step) {
  std::vector<std::string> sample;
  for (size_t at = 0; at < words.size(); at += step) sample.push_back(words[at]);
  return sample;
}

}  // namespace vornik::test
