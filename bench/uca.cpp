// The UCA sorts, on real words, and normalisation, beside ICU.

#include <unicode/ucol.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"

namespace vornik::bench {
namespace {

using test::bytes;
// These samples use precomposed letters, so normalisation has real work in both directions:
// accents here, й and ё in Russian, voiced kana in Japanese, and whole Hangul syllables that split
// into jamo in Korean.
constexpr std::u16string_view kFrench =
    u"Longtemps, la vieille école du village est restée fermée. L'été dernier, des élèves l'ont repeinte à la chaux, "
    u"puis leur maîtresse a dressé près de la fenêtre une bibliothèque où chacun dépose les livres qu'il a déjà lus. "
    u"On y trouve des récits de voyage, des poèmes, un traité de géométrie et même le cahier de recettes d'une sœur. ";
constexpr std::u16string_view kRussian =
    u"Старая сельская школа долго стояла закрытой. Прошлым летом ученики побелили её, а новый учитель собрал книги. ";
constexpr std::u16string_view kJapanese =
    u"村の古い学校は長いあいだ閉じられていたが、去年の夏、生徒がペンキで塗り直した。";
constexpr std::u16string_view kKorean = u"마을의 낡은 학교는 오랫동안 닫혀 있었지만 지난여름 학생들이 새로 칠했다. ";

/** ICU's collator for a locale with the options that a UCA sort has by default: shifted, on four levels. */
icu::LocalUCollatorPointer shifted_collator(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUCollatorPointer collator{ucol_open(locale, &status)};
  ucol_setAttribute(collator.getAlias(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  // Shifted handling drops spaces and punctuation from the first three levels and looks at them on
  // the fourth. At a lower strength, texts that differ only there would compare equal.
  ucol_setStrength(collator.getAlias(), UCOL_QUATERNARY);
  return collator;
}

/** The words of a list of /usr/share/dict, in a fixed random order. */
std::vector<std::string> dictionary(const char* name) {
  // A list that cannot be opened yields no lines, and so an empty result.
  std::ifstream file{std::string{"/usr/share/dict/"} + name};
  std::vector<std::string> words;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) words.push_back(line);
  }
  std::mt19937 random{1};
  // Shuffled before the cut below, so the words kept come from the whole alphabet. The fixed seed
  // keeps the order the same from run to run.
  std::ranges::shuffle(words, random);
  // The minimum keeps a list of fewer than 20,000 words from being padded with empty strings.
  words.resize(std::min<size_t>(words.size(), 20000));
  return words;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

/** Random pairs, and neighbours in the order of the peer, which share their beginnings. */
std::pair<Pairs, Pairs> word_pairs(const std::vector<std::string>& shuffled, const UCollator* peer) {
  Pairs random;
  Pairs neighbours;
  // The words arrive shuffled, so adjacent ones already form random pairs. 20,000 words give
  // 19,999 pairs, and fewer than two words give none.
  for (size_t at = 1; at < shuffled.size(); ++at) random.emplace_back(shuffled[at - 1], shuffled[at]);
  std::vector<std::string> sorted = shuffled;
  UErrorCode status = U_ZERO_ERROR;
  // Sorting with the peer's own comparison is what makes the second set hard: adjacent words tend
  // to share a prefix, so a comparison has to read further before it can decide.
  std::ranges::sort(sorted, [&](const std::string& a, const std::string& b) {
    return ucol_strcollUTF8(peer, a.data(), a.size(), b.data(), b.size(), &status) < 0;
  });
  for (size_t at = 1; at < sorted.size(); ++at) neighbours.emplace_back(sorted[at - 1], sorted[at]);
  return {random, neighbours};
}

// Times one set of pairs on both sides, which read the same UTF-8 strings. Despite its name, the
// ducet parameter is whichever collation the caller built, such as DANISH.
void compare_pairs(const Table& table, const test::Collation& ducet, const UCollator* peer, const std::string& kind,
                   const Pairs& pairs) {
  UErrorCode status = U_ZERO_ERROR;
  table.compare(
      {"lxsCmpStr, " + kind, "ucol_strcollUTF8", 1.0, pairs.size()},
      [&] {
        for (const auto& [a, b] : pairs) {
          keep(lxsCmpStr(bytes(a), a.size(), bytes(b), b.size(), 0, &ducet.handle, ducet.area));
        }
      },
      [&] {
        for (const auto& [a, b] : pairs) keep(ucol_strcollUTF8(peer, a.data(), a.size(), b.data(), b.size(), &status));
      });
}

/** A sort beside ICU's collator for its locale, on the words of a language. */
struct SortOnWords {
  const char* sort;
  const char* locale;
  const char* language;
  const char* list;
};

// An empty locale opens ICU's root collator, the counterpart of the untailored DUCET. The co-trad
// keyword asks for traditional Spanish order, in which ch and ll sort as letters of their own.
// Each entry yields two rows, random and neighbouring.
constexpr SortOnWords kComparisons[] = {
    {"DUCET", "", "French", "french"},       {"DUCET", "", "German", "ngerman"},
    {"DANISH", "da", "Danish", "danish"},    {"TSPANISH", "es-u-co-trad", "Spanish", "spanish"},
    {"DUCET", "", "Bulgarian", "bulgarian"},
};

void comparisons(const Table& table, test::Nls& nls) {
  for (const SortOnWords& row : kComparisons) {
    const test::Collation collation{nls, row.sort};
    const icu::LocalUCollatorPointer peer = shifted_collator(row.locale);
    // The peer has to exist first, because its order decides which words become neighbours.
    const auto [random, neighbours] = word_pairs(dictionary(row.list), peer.getAlias());
    const std::string words = std::string{row.language} + " words, " + row.sort;
    compare_pairs(table, collation, peer.getAlias(), "random " + words, random);
    compare_pairs(table, collation, peer.getAlias(), "neighbouring " + words, neighbours);
  }
}

// Times the building of sort keys, one word at a time. Both sides write into the same 256-byte
// buffer, so each key overwrites the last.
void sort_keys(const Table& table, const test::Collation& ducet, const UCollator* peer) {
  const std::vector<std::string> texts = dictionary("french");
  std::vector<std::u16string> words;
  // ucol_getSortKey reads UTF-16, so the words are converted ahead of the timing, while write_key
  // takes the UTF-8 text as it is.
  for (const std::string& text : texts) words.push_back(test::from_icu(icu::UnicodeString::fromUTF8(text)));
  u8 key[256];
  table.compare(
      {"sort key of a French word", "ucol_getSortKey", 1.0, words.size()},
      [&] {
        for (const std::string& text : texts) keep(ducet.write_key(text, key, sizeof key));
      },
      [&] {
        for (const std::u16string& text : words) keep(ucol_getSortKey(peer, text.data(), text.size(), key, sizeof key));
      });
}

// Adds a decomposition and a composition row for one sample. The sample must have between 1 and
// 4,096 units: an empty one would divide by zero, a longer one would be repeated zero times.
void normalisation(const Table& table, const lxhnd* bound, const std::string& language, std::u16string_view sample) {
  // The division rounds down to whole repeats, so a sample of 300 units is repeated 13 times and
  // gives 3,900, a little under 4K.
  const std::u16string composed = test::repeated(sample, 4096 / sample.size());
  const std::u16string decomposed = test::nfd(composed);
  // Copied from the decomposed text for its length, the longest result that these rows produce.
  // The calls then overwrite it in turn.
  std::u16string out = decomposed;
  UErrorCode status = U_ZERO_ERROR;
  // Builds the ICU side of a row. The form is captured by value because this parameter is gone
  // once the outer lambda returns, while the text, the buffer and the status live in the enclosing
  // function until the row is done.
  const auto peer = [&](const UNormalizer2* form, const std::u16string& text) {
    return [&, form] { keep(unorm2_normalize(form, text.data(), text.size(), out.data(), out.size(), &status)); };
  };
  table.compare(
      {"lxuDecomposition, 4K of " + language, "unorm2_normalize", 1.5},
      [&] {
        // Passed by address to lxuDecomposition, so it is set to zero again for each round.
        i32 at = 0;
        keep(lxuDecomposition(bound, test::writable_units(out), out.size(), test::units(composed), composed.size(), &at,
                              LXU_CANONICAL));
      },
      peer(unorm2_getNFDInstance(&status), composed));
  table.compare(
      {"lxuComposition, 4K of " + language, "unorm2_normalize", 1.5},
      [&] { keep(lxuComposition(bound, test::writable_units(out), test::units(decomposed), decomposed.size())); },
      peer(unorm2_getNFCInstance(&status), decomposed));
}

}  // namespace

VORNIK_BENCHMARKS(uca) {
  test::Nls nls;
  comparisons(table, nls);
  // The key and normalisation rows share this collation and the root collator below; comparisons
  // builds its own for each sort.
  const test::Collation ducet{nls, "DUCET"};
  const icu::LocalUCollatorPointer peer = shifted_collator("");
  sort_keys(table, ducet, peer.getAlias());
  normalisation(table, &ducet.handle, "French", kFrench);
  normalisation(table, &ducet.handle, "Russian", kRussian);
  normalisation(table, &ducet.handle, "Japanese", kJapanese);
  normalisation(table, &ducet.handle, "Korean", kKorean);
}

}  // namespace vornik::bench
