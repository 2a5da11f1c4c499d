// The table-driven sorts beside ICU's collators, on random and neighbouring pairs of real words.

#include <unicode/ucol.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxcmp.h"
#include "lxg.h"
#include "tests/support/nls.h"
#include "tests/support/word_lists.h"

namespace {

using vornik::bench::keep;

using Pairs = std::vector<std::pair<std::string, std::string>>;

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
  explicit Collator(const char* locale, UCollationStrength strength = UCOL_TERTIARY)
      : collator_{ucol_open(locale, &error_)} {
    ucol_setStrength(collator_.getAlias(), strength);
  }

  int operator()(const std::string& a, const std::string& b) {
    return ucol_strcollUTF8(collator_.getAlias(), a.data(), static_cast<i32>(a.size()), b.data(),
                            static_cast<i32>(b.size()), &error_);
  }

 private:
  UErrorCode error_ = U_ZERO_ERROR;
  icu::LocalUCollatorPointer collator_;
};

UCollationStrength strength_of(std::string_view sort) {
  if (sort.ends_with("_AI")) return UCOL_PRIMARY;
  return sort.ends_with("_CI") ? UCOL_SECONDARY : UCOL_TERTIARY;
}

/** Every multilingual sort, in Unicode and in a single-byte set that spells both languages' words. */
void multilingual_rows(const vornik::bench::Table& table, vornik::test::Nls& nls) {
  const lxcsobj* utf8 = nls.charset("AL32UTF8");
  for (const auto& [language, locale, list] : {std::tuple{"fr", "fr", "french"}, {"de", "de", "ngerman"}}) {
    const auto [random_pairs, neighbouring_pairs] = word_pairs(list);
    for (const char* charset : {"AL32UTF8", "WINDOWS-1252"}) {
      const lxcsobj* target = nls.charset(charset);
      const auto encode = [&](const std::string& text) {
        std::string out(4 * text.size(), '\0');
        out.resize(lxgcnv(out.data(), target, out.size(), text.data(), utf8, text.size(), nls));
        return out;
      };
      for (const auto& [kind, pairs] : {std::pair{"random", &random_pairs}, {"neighbours", &neighbouring_pairs}}) {
        Pairs encoded;
        for (const auto& [a, b] : *pairs) encoded.emplace_back(encode(a), encode(b));
        for (const char* sort : {"MULTILINGUAL", "MULTILINGUAL_CI", "MULTILINGUAL_AI", "MULTILINGUAL_FRENCH",
                                 "MULTILINGUAL_TSPANISH", "MULTILINGUAL_JAPANESE", "MULTILINGUAL_KOREAN"}) {
          const lxhnd handle = nls.handle(std::string{"."} + charset, sort);
          Collator theirs{locale, strength_of(sort)};
          table.compare(
              {.name = std::string{"lxsCmpStr, "} + sort + ", " + charset + ", " + language + " " + kind,
               .peer = "ucol_strcollUTF8",
               .goal = 1.0,
               .operations = encoded.size()},
              [&] {
                for (const auto& [a, b] : encoded) {
                  keep(lxsCmpStr(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()),
                                 b.size(), 0, &handle, nls));
                }
              },
              [&] {
                for (const auto& [a, b] : *pairs) keep(theirs(a, b));
              });
        }
      }
    }
  }
}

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
  multilingual_rows(table, nls);
}
