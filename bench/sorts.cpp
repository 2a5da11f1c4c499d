// The table-driven sorts beside ICU's collators, on random and neighbouring pairs of real words.

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxcmp.h"
#include "lxg.h"
#include "tests/support/languages.h"
#include "tests/support/nls.h"
#include "tests/support/word_lists.h"

namespace {

using vornik::bench::keep;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A list of n texts gives n - 1 pairs: a, b, c become (a, b) and (b, c). Starting at 1 keeps an
// empty list or a single text from reading out of range; both give no pairs.
Pairs neighbours(const std::vector<std::string>& texts) {
  Pairs pairs;
  for (size_t at = 1; at < texts.size(); ++at) pairs.emplace_back(texts[at - 1], texts[at]);
  return pairs;
}

/** 4,000 of the words: random pairs of them, and neighbours in their order. */
std::pair<Pairs, Pairs> word_pairs(std::vector<std::string> words) {
  // The division rounds down, so 10,000 words give a step of 2. Fewer than 4,000 words would give
  // 0, which max lifts to 1.
  words = vornik::test::every(words, std::max<size_t>(1, words.size() / 4000));
  Pairs random_pairs;
  // The fixed seed draws the same pairs in each run, which keeps timings comparable between runs.
  std::mt19937 random{1};
  for (size_t count = 0; count < words.size(); ++count) {
    // Both words are drawn independently, so a word may meet itself. The modulo cannot divide by
    // zero, since the loop does not run for an empty list.
    random_pairs.emplace_back(words[random() % words.size()], words[random() % words.size()]);
  }
  return {random_pairs, neighbours(words)};
}

// Loads a named word list and passes it to the overload above, which does the thinning and
// pairing.
std::pair<Pairs, Pairs> word_pairs(const char* list) { return word_pairs(vornik::test::letter_words(list)); }

/** The pairs in a character set. */
Pairs encoded(const Pairs& pairs, vornik::test::Nls& nls, const char* charset) {
  // The source set is fixed: the pairs must arrive in UTF-8, and only the target varies.
  const lxcsobj* utf8 = nls.charset("AL32UTF8");
  const lxcsobj* target = nls.charset(charset);
  const auto encode = [&](const std::string& text) {
    // Reserves four output bytes for each input byte, so a three-byte text gets room for twelve.
    std::string out(4 * text.size(), '\0');
    // The value returned by lxgcnv is taken as the number of bytes written, and the string is cut
    // to it. Without this, the padding NULs would take part in the comparisons.
    out.resize(lxgcnv(out.data(), target, out.size(), text.data(), utf8, text.size(), nls));
    return out;
  };
  Pairs out;
  for (const auto& [a, b] : pairs) out.emplace_back(encode(a), encode(b));
  return out;
}

// One timed pass of the lxsCmpStr side. The texts must already be in the character set of the
// handle, which is why callers run encoded first.
void compare_all(const Pairs& pairs, vornik::test::Nls& nls, const lxhnd& handle) {
  for (const auto& [a, b] : pairs) {
    keep(lxsCmpStr(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()), b.size(), 0,
                   &handle, nls));
  }
}

// Owns one ICU collator and makes it callable as a three-way comparison of UTF-8 strings, for both
// the pair loops and the qsort_r callback.
class Collator {
 public:
  explicit Collator(const char* locale, UCollationStrength strength = UCOL_TERTIARY)
      : collator_{ucol_open(locale, &error_)} {
    ucol_setStrength(collator_.getAlias(), strength);
  }

  // Returns a negative, zero or positive number, the convention qsort_r expects. It is not const
  // because ICU writes its status into error_.
  int operator()(const std::string& a, const std::string& b) {
    return ucol_strcollUTF8(collator_.getAlias(), a.data(), static_cast<i32>(a.size()), b.data(),
                            static_cast<i32>(b.size()), &error_);
  }

 private:
  // Must stay declared before collator_. Members are initialised in declaration order, and
  // ucol_open writes through the address of error_ while collator_ is being built.
  UErrorCode error_ = U_ZERO_ERROR;
  icu::LocalUCollatorPointer collator_;
};

// Maps the suffix of a sort name to the ICU strength that ignores the same differences.
// MULTILINGUAL_AI gives primary, which sees base letters only; MULTILINGUAL_CI gives secondary,
// which adds accents; MULTILINGUAL_FRENCH has neither suffix and gives tertiary, which adds case.
UCollationStrength strength_of(std::string_view sort) {
  if (sort.ends_with("_AI")) return UCOL_PRIMARY;
  return sort.ends_with("_CI") ? UCOL_SECONDARY : UCOL_TERTIARY;
}

/** Every multilingual sort, in Unicode and in a single-byte set that spells both languages' words. */
void multilingual_rows(const vornik::bench::Table& table, vornik::test::Nls& nls) {
  // The first element spells out its type and the braces after it take the same one. The short
  // language name is for the label, the locale opens the collator and the last string picks the
  // word list.
  for (const auto& [language, locale, list] : {std::tuple{"fr", "fr", "french"}, {"de", "de", "ngerman"}}) {
    const auto [random_pairs, neighbouring_pairs] = word_pairs(list);
    for (const char* charset : {"AL32UTF8", "WINDOWS-1252"}) {
      for (const auto& [kind, pairs] : {std::pair{"random", &random_pairs}, {"neighbours", &neighbouring_pairs}}) {
        // Converted before the timing starts, so a row holds comparison alone. ICU reads the UTF-8
        // originals in each row, also where lxsCmpStr reads WINDOWS-1252.
        const Pairs texts = encoded(*pairs, nls, charset);
        // Seven sorts for two languages, two character sets and two kinds of pairs make 2 * 2 * 2
        // * 7 = 56 rows.
        for (const char* sort : {"MULTILINGUAL", "MULTILINGUAL_CI", "MULTILINGUAL_AI", "MULTILINGUAL_FRENCH",
                                 "MULTILINGUAL_TSPANISH", "MULTILINGUAL_JAPANESE", "MULTILINGUAL_KOREAN"}) {
          // The leading dot leaves language and territory out of the name, as in ".WINDOWS-1252";
          // the sort is given separately.
          const lxhnd handle = nls.handle(std::string{"."} + charset, sort);
          // The locale follows the word list and not the sort, so MULTILINGUAL_KOREAN on French
          // words still runs beside ICU's French collator. Only the strength depends on the sort.
          Collator theirs{locale, strength_of(sort)};
          table.compare(
              {.name = std::string{"lxsCmpStr, "} + sort + ", " + charset + ", " + language + " " + kind,
               .peer = "ucol_strcollUTF8",
               .goal = 1.0,
               .operations = texts.size()},
              [&] { compare_all(texts, nls, handle); },
              [&] {
                for (const auto& [a, b] : *pairs) keep(theirs(a, b));
              });
        }
      }
    }
  }
}

/** MULTILINGUAL on neighbouring words of three more languages, in Unicode. */
void more_multilingual_rows(const vornik::bench::Table& table, vornik::test::Nls& nls) {
  // One handle serves the three languages, while ICU gets a collator for each locale.
  const lxhnd handle = nls.handle(".AL32UTF8", "MULTILINGUAL");
  for (const auto& [language, list] : {std::pair{"es", "spanish"}, {"da", "danish"}, {"bg", "bulgarian"}}) {
    // Only the neighbours are kept. The words are already in UTF-8, the handle's set, so they need
    // no call to encoded.
    const Pairs pairs = word_pairs(list).second;
    Collator theirs{language};
    table.compare(
        {.name = std::string{"lxsCmpStr, MULTILINGUAL, AL32UTF8, "} + language + " neighbours",
         .peer = "ucol_strcollUTF8",
         .goal = 1.0,
         .operations = pairs.size()},
        [&] { compare_all(pairs, nls, handle); },
        [&] {
          for (const auto& [a, b] : pairs) keep(theirs(a, b));
        });
  }
}

/** qsort of 100,000 German words in a fixed random order, under MULTILINGUAL and under ICU's collator. */
void sorting_rows(const vornik::bench::Table& table, vornik::test::Nls& nls) {
  std::vector<std::string> words = vornik::test::letter_words("ngerman");
  std::mt19937 random{1};
  // Shuffling comes before the cut, so the words kept are drawn from the whole list and not from
  // its first letters.
  std::ranges::shuffle(words, random);
  // The minimum matters for a shorter list, which resize would otherwise fill up with empty
  // strings.
  words.resize(std::min<size_t>(words.size(), 100000));
  // qsort_r passes a single context pointer to its callback, so the area and the handle travel
  // together in one object.
  struct Ours {
    vornik::test::Nls& nls;
    lxhnd handle;
  } ours{nls, nls.handle(".AL32UTF8", "MULTILINGUAL")};
  Collator theirs{"de"};
  // The sort moves pointers and leaves the strings in place, so its cost is mostly comparison. The
  // pointers stay valid because words is not resized after this.
  std::vector<const std::string*> order(words.size());
  const auto sort_with = [&](int (*compare)(const void*, const void*, void*), void* context) {
    // Puts the pointers back into the shuffled order before each sort. Otherwise a second round
    // would start from sorted input. Both sides pay for this refill.
    for (size_t at = 0; at < words.size(); ++at) order[at] = &words[at];
    // The comparison comes before the context, which is the glibc order of these arguments.
    qsort_r(order.data(), order.size(), sizeof order[0], compare, context);
  };
  table.compare(
      {.name = "qsort of 100,000 German words, MULTILINGUAL", .peer = "ucol_strcollUTF8", .goal = 1.0},
      [&] {
        sort_with(
            [](const void* x, const void* y, void* context) {
              // qsort_r hands over the address of an element, and the element is itself a pointer
              // to a string, hence the two dereferences.
              const std::string& a = **static_cast<const std::string* const*>(x);
              const std::string& b = **static_cast<const std::string* const*>(y);
              // A lambda without captures is needed to convert to a function pointer, so its state
              // comes back out of the context here. The names bind by reference to the two members
              // of Ours in their order.
              auto& [area, handle] = *static_cast<Ours*>(context);
              return lxsCmpStr(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()),
                               b.size(), 0, &handle, area);
            },
            &ours);
      },
      [&] {
        sort_with(
            [](const void* x, const void* y, void* context) {
              return (*static_cast<Collator*>(context))(**static_cast<const std::string* const*>(x),
                                                        **static_cast<const std::string* const*>(y));
            },
            &theirs);
      });
}

/** Every monolingual sort, plain and without accents, in Unicode and in its language's single-byte set. */
void monolingual_rows(const vornik::bench::Table& table, vornik::test::Nls& nls) {
  for (const vornik::test::Language& language : vornik::test::kLanguages) {
    const auto [random_pairs, neighbouring_pairs] = word_pairs(vornik::test::words_of(language, 4000, 8));
    // The empty form keeps the plain name of the sort. With "_AI" appended, strength_of picks the
    // primary level for ICU too.
    for (const char* form : {"", "_AI"}) {
      const std::string sort = std::string{language.sort} + form;
      Collator theirs{language.locale, strength_of(sort)};
      for (const char* charset : {"AL32UTF8", language.own_set}) {
        const lxhnd handle = nls.handle(std::string{"."} + charset, sort);
        // Wrapping one side in a string_view compares the characters; two plain char pointers
        // would compare addresses. UTF-8 rows get no suffix, the others get a comma and the name
        // of their set.
        const std::string in = charset == std::string_view{"AL32UTF8"} ? "" : std::string{", "} + charset;
        for (const auto& [kind, pairs] : {std::pair{"random", &random_pairs}, {"neighbouring", &neighbouring_pairs}}) {
          const Pairs texts = encoded(*pairs, nls, charset);
          table.compare(
              {.name = "lxsCmpStr, " + sort + in + ", " + kind + " words",
               .peer = "ucol_strcollUTF8",
               .goal = 1.0,
               .operations = texts.size()},
              [&] { compare_all(texts, nls, handle); },
              [&] {
                for (const auto& [a, b] : *pairs) keep(theirs(a, b));
              });
        }
      }
    }
  }
}

}  // namespace

// The four groups share one Nls, so it has to outlive the handles that they take from it.
VORNIK_BENCHMARKS(sorts) {
  vornik::test::Nls nls;
  monolingual_rows(table, nls);
  multilingual_rows(table, nls);
  more_multilingual_rows(table, nls);
  sorting_rows(table, nls);
}
