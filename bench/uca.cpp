// The UCA sorts and normalisation, beside ICU.

#include <unicode/ucol.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "tests/nls/collation/unicode/samples.h"
#include "tests/support/uca.h"

namespace vornik::bench {
namespace {

using test::bytes;
using Phrases = std::vector<std::u16string>;

constexpr size_t kPhraseBytes = 20;

constexpr std::u16string_view kFrench =
    u"Longtemps, la vieille école du village est restée fermée. L'été dernier, des élèves l'ont repeinte à la chaux, "
    u"puis leur maîtresse a dressé près de la fenêtre une bibliothèque où chacun dépose les livres qu'il a déjà lus. "
    u"On y trouve des récits de voyage, des poèmes, un traité de géométrie et même le cahier de recettes d'une sœur. ";
constexpr std::u16string_view kRussian =
    u"Старая сельская школа долго стояла закрытой. Прошлым летом ученики побелили её, а новый учитель собрал книги. ";
constexpr std::u16string_view kJapanese =
    u"村の古い学校は長いあいだ閉じられていたが、去年の夏、生徒がペンキで塗り直した。";
constexpr std::u16string_view kKorean = u"마을의 낡은 학교는 오랫동안 닫혀 있었지만 지난여름 학생들이 새로 칠했다. ";

/** From each word of the French text on, as much as makes twenty bytes of UTF-8. */
Phrases french_phrases() {
  Phrases phrases;
  for (size_t start = 0; start + kPhraseBytes < kFrench.size(); start = kFrench.find(u' ', start) + 1) {
    std::u16string& phrase = phrases.emplace_back();
    for (size_t size = 0; size < kPhraseBytes; size += phrase.back() < 0x80 ? 1 : 2) {
      phrase += kFrench[start + phrase.size()];
    }
  }
  return phrases;
}

std::vector<std::string> as_utf8(const Phrases& phrases) {
  std::vector<std::string> texts;
  for (const std::u16string& phrase : phrases) test::to_icu(phrase).toUTF8String(texts.emplace_back());
  return texts;
}

/** ICU's collator with the options that a plain UCA0001_DUCET has. */
icu::LocalUCollatorPointer shifted_root_collator() {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUCollatorPointer collator{ucol_open("", &status)};
  ucol_setAttribute(collator.getAlias(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  ucol_setStrength(collator.getAlias(), UCOL_QUATERNARY);
  return collator;
}

void compare_pairs(const Table& table, const test::Collation& ducet, const UCollator* peer, const std::string& kind,
                   const Phrases& firsts, const Phrases& seconds) {
  const std::vector<std::string> a = as_utf8(firsts);
  const std::vector<std::string> b = as_utf8(seconds);
  UErrorCode status = U_ZERO_ERROR;
  table.compare(
      {"lxsCmpStr, " + kind, "ucol_strcollUTF8", 3.0, a.size()},
      [&] {
        for (size_t i = 0; i < a.size(); ++i) {
          keep(lxsCmpStr(bytes(a[i]), a[i].size(), bytes(b[i]), b[i].size(), 0, &ducet.handle, ducet.area));
        }
      },
      [&] {
        for (size_t i = 0; i < a.size(); ++i) {
          keep(ucol_strcollUTF8(peer, a[i].data(), a[i].size(), b[i].data(), b[i].size(), &status));
        }
      });
}

void comparisons(const Table& table, const test::Collation& ducet, const UCollator* peer) {
  const Phrases phrases = french_phrases();
  Phrases others = phrases;
  std::ranges::rotate(others, others.begin() + 7);
  compare_pairs(table, ducet, peer, "unrelated phrases", phrases, others);

  const auto with_letter = [&](size_t at, char16_t letter) {
    Phrases changed = phrases;
    for (std::u16string& phrase : changed) phrase[at] = letter;
    return changed;
  };
  compare_pairs(table, ducet, peer, "a late letter differs", with_letter(15, u'a'), with_letter(15, u'o'));
  compare_pairs(table, ducet, peer, "an accent differs", with_letter(8, u'e'), with_letter(8, u'é'));
  compare_pairs(table, ducet, peer, "a capital differs", with_letter(0, u'e'), with_letter(0, u'E'));
}

void sort_keys(const Table& table, const test::Collation& ducet, const UCollator* peer) {
  const Phrases phrases = french_phrases();
  const std::vector<std::string> texts = as_utf8(phrases);
  u8 key[256];
  table.compare(
      {"sort key of a phrase", "ucol_getSortKey", 1.5, phrases.size()},
      [&] {
        for (const std::string& text : texts) keep(ducet.write_key(text, key, sizeof key));
      },
      [&] {
        for (const std::u16string& text : phrases)
          keep(ucol_getSortKey(peer, text.data(), text.size(), key, sizeof key));
      });
}

void normalisation(const Table& table, const lxhnd* bound, const std::string& language, std::u16string_view sample) {
  const std::u16string composed = test::repeated(sample, 4096 / sample.size());
  const std::u16string decomposed = test::nfd(composed);
  std::u16string out = decomposed;
  UErrorCode status = U_ZERO_ERROR;
  const auto peer = [&](const UNormalizer2* form, const std::u16string& text) {
    return [&, form] { keep(unorm2_normalize(form, text.data(), text.size(), out.data(), out.size(), &status)); };
  };
  table.compare(
      {"lxuDecomposition, 4K of " + language, "unorm2_normalize", 1.5},
      [&] {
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
  const test::Collation ducet{nls, "DUCET"};
  const icu::LocalUCollatorPointer peer = shifted_root_collator();
  comparisons(table, ducet, peer.getAlias());
  sort_keys(table, ducet, peer.getAlias());
  normalisation(table, &ducet.handle, "French", kFrench);
  normalisation(table, &ducet.handle, "Russian", kRussian);
  normalisation(table, &ducet.handle, "Japanese", kJapanese);
  normalisation(table, &ducet.handle, "Korean", kKorean);
}

}  // namespace vornik::bench
