// The table-driven sorts beside ICU's collators: on neighbouring entries of a list of phrases, and on random and
// neighbouring pairs of real words.

#include <unicode/ucol.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxcmp.h"
#include "tests/support/nls.h"
#include "tests/support/word_lists.h"

namespace {

using vornik::bench::keep;

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> french_phrases() {
  const char* const words[] = {"été",    "Côte",    "forêt", "garçon", "élève",
                               "maison", "rivière", "Noël",  "œuvre",  "hôtel"};
  std::vector<std::string> phrases;
  for (size_t at = 0; at < 1000; ++at) {
    const size_t mixed = at * 377;
    phrases.push_back(std::string{words[at / 3 % 10]} + " " + words[mixed / 10 % 10] + " " + words[mixed / 100 % 10]);
  }
  return phrases;
}

Pairs neighbours(const std::vector<std::string>& texts) {
  Pairs pairs;
  for (size_t at = 1; at < texts.size(); ++at) pairs.emplace_back(texts[at - 1], texts[at]);
  return pairs;
}

/** 4,000 words of a list: random pairs of them, and neighbours in the list's order. */
std::pair<Pairs, Pairs> word_pairs(const char* list) {
  std::vector<std::string> words = vornik::test::letter_words(list);
  words = vornik::test::every(words, std::max<size_t>(1, words.size() / 4000));
  Pairs random_pairs;
  std::mt19937 random{1};
  for (size_t count = 0; count < words.size(); ++count) {
    random_pairs.emplace_back(words[random() % words.size()], words[random() % words.size()]);
  }
  return {random_pairs, neighbours(words)};
}

class Collator {
 public:
  explicit Collator(const char* locale) : collator_{ucol_open(locale, &error_)} {}

  int operator()(const std::string& a, const std::string& b) {
    return ucol_strcollUTF8(collator_.getAlias(), a.data(), static_cast<i32>(a.size()), b.data(),
                            static_cast<i32>(b.size()), &error_);
  }

 private:
  UErrorCode error_ = U_ZERO_ERROR;
  icu::LocalUCollatorPointer collator_;
};

}  // namespace

VORNIK_BENCHMARKS(sorts) {
  vornik::test::Nls nls;
  const auto compare_all = [](const Pairs& pairs, auto& compare) {
    for (const auto& [a, b] : pairs) keep(compare(a, b));
  };
  const auto under = [&](const std::string& sort) {
    return [&nls, handle = nls.handle(".AL32UTF8", sort)](const std::string& a, const std::string& b) {
      return lxsCmpStr(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()), b.size(),
                       0, &handle, nls);
    };
  };

  const Pairs phrases = neighbours(french_phrases());
  for (const std::string sort : {"MULTILINGUAL"}) {
    auto ours = under(sort);
    Collator theirs{"fr"};
    table.compare(
        {.name = "lxsCmpStr, " + sort, .peer = "ucol_strcollUTF8", .operations = phrases.size()},
        [&] { compare_all(phrases, ours); }, [&] { compare_all(phrases, theirs); });
  }

  for (const auto& [sort, locale, list] : {std::tuple{"FRENCH", "fr", "french"}, {"GERMAN", "de", "ngerman"}}) {
    const auto [random_pairs, neighbouring_pairs] = word_pairs(list);
    auto ours = under(sort);
    Collator theirs{locale};
    for (const auto& [kind, pairs] : {std::pair{"random", &random_pairs}, {"neighbouring", &neighbouring_pairs}}) {
      table.compare(
          {.name = std::string{"lxsCmpStr, "} + sort + ", " + kind + " words",
           .peer = "ucol_strcollUTF8",
           .goal = 1.0,
           .operations = pairs->size()},
          [&] { compare_all(*pairs, ours); }, [&] { compare_all(*pairs, theirs); });
    }
  }
}
