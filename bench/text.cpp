// Case conversion and counting of UTF-8 prose.

#include <unicode/ucasemap.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxs.h"
#include "tests/support/nls.h"

namespace vornik::bench {
namespace {

// Joins sentences picked by a linear congruential generator with a fixed start, so the text is the
// same in each run. It stops after the sentence that reaches the size, so the result can be longer
// than asked by part of a sentence.
std::string french_prose(size_t size) {
  const std::string_view sentences[] = {
      "L'été dernier, nous sommes allés à Besançon pour fêter les quatre-vingts ans de notre grand-mère. ",
      "Elle habite une vieille maison près de la rivière, où les volets grincent dès que le vent se lève. ",
      "Après le déjeuner, les enfants ont couru dans le jardin pendant que leurs aînés discutaient à l'ombre. ",
      "Personne ne voulait partir. ",
      "Ça faisait des années que toute la famille ne s'était pas réunie, et chacun avait le cœur léger. ",
      "Émile a raconté comment il avait perdu son billet de train la veille de Noël. ",
      "Le soir, nous avons ouvert une bouteille et regardé les lumières de la ville s'allumer une à une.\n"};
  std::string prose;
  // The u32 wraps around by design. The high half picks the sentence because the low bits of such
  // a generator repeat after short cycles. The first value, 1, gives index 0; the next,
  // 1103527590, gives 16838 % 7 = 3.
  for (u32 choice = 1; prose.size() < size; choice = choice * 1103515245 + 12345)
    prose += sentences[(choice >> 16) % std::size(sentences)];
  return prose;
}

}  // namespace

VORNIK_BENCHMARKS(strings) {
  test::Nls nls;
  const lxhnd handle = nls.handle("FRENCH_FRANCE.AL32UTF8", "BINARY");
  const std::string prose = french_prose(16 * 1024);
  const auto* text = reinterpret_cast<const u8*>(prose.data());
  // Twice the size of the source, because a change of case can lengthen UTF-8 text.
  std::vector<char> out(2 * prose.size());
  UErrorCode error = U_ZERO_ERROR;
  const icu::LocalUCaseMapPointer case_map{ucasemap_open("fr", 0, &error)};

  // Differs from handle in naming no sort, where handle asks for BINARY. The second row below uses
  // it to time the same conversion under the other sort.
  const lxhnd french = nls.handle("FRENCH_FRANCE.AL32UTF8");
  // Adds one row for a set of flags and the ICU function beside it. Without a handle in the last
  // argument, the row runs under the BINARY one.
  const auto compare_case = [&](const std::string& name, u32 flags, const std::string& peer, auto peer_function,
                                const lxhnd* under = nullptr) {
    table.compare(
        {.name = "lxsCnvCase, " + name + ", 16 KB of French", .peer = peer, .goal = 1.0},
        [&] {
          keep(lxsCnvCase(reinterpret_cast<u8*>(out.data()), out.size(), text, prose.size(), flags,
                          under != nullptr ? under : &handle, nls));
        },
        [&] { keep(peer_function(case_map.getAlias(), out.data(), out.size(), prose.data(), prose.size(), &error)); });
  };
  compare_case("upper", LXS_UPPER | LXS_EXACT_LENGTH, "ucasemap_utf8ToUpper", ucasemap_utf8ToUpper);
  compare_case("upper under the French sort", LXS_UPPER | LXS_EXACT_LENGTH, "ucasemap_utf8ToUpper",
               ucasemap_utf8ToUpper, &french);
  compare_case("binary upper", LXS_UPPER | LXS_EXACT_LENGTH | LXS_BINARY, "ucasemap_utf8ToUpper", ucasemap_utf8ToUpper);
  compare_case("folding", LXS_CASE_FOLD | LXS_EXACT_LENGTH, "ucasemap_utf8FoldCase", ucasemap_utf8FoldCase);

  // mbstowcs decodes by the LC_CTYPE of the current locale, so it needs a UTF-8 one to count these
  // characters. uselocale changes the calling thread only.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t previous = uselocale(utf8);
  table.compare(
      {.name = "lxsCntChar, 16 KB of French", .peer = "mbstowcs", .goal = 1.0},
      [&] { keep(lxsCntChar(text, prose.size(), LXS_NUL_TERMINATED, &handle, nls)); },
      [&] { keep(std::mbstowcs(nullptr, prose.c_str(), 0)); });
  // The old locale has to be back in place before freelocale, since freeing one that is still in
  // use is undefined.
  uselocale(previous);
  freelocale(utf8);
}

}  // namespace vornik::bench
