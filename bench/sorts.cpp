// The table-driven sorts beside ICU's French collator, on neighbouring entries of a list.

#include <unicode/ucol.h>

#include <string>
#include <vector>

#include "bench/harness.h"
#include "lxcmp.h"
#include "tests/support/nls.h"

namespace {

using vornik::bench::keep;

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

}  // namespace

VORNIK_BENCHMARKS(sorts) {
  vornik::test::Nls nls;
  const std::vector<std::string> phrases = french_phrases();
  const auto compare_neighbours = [&](auto compare) {
    for (size_t at = 1; at < phrases.size(); ++at) keep(compare(phrases[at - 1], phrases[at]));
  };
  UErrorCode error = U_ZERO_ERROR;
  const icu::LocalUCollatorPointer collator{ucol_open("fr", &error)};
  const auto theirs = [&](const std::string& a, const std::string& b) {
    return ucol_strcollUTF8(collator.getAlias(), a.data(), static_cast<i32>(a.size()), b.data(),
                            static_cast<i32>(b.size()), &error);
  };

  for (const std::string sort : {"FRENCH", "MULTILINGUAL"}) {
    const lxhnd handle = nls.handle(".AL32UTF8", sort);
    const auto ours = [&](const std::string& a, const std::string& b) {
      return lxsCmpStr(reinterpret_cast<const u8*>(a.data()), a.size(), reinterpret_cast<const u8*>(b.data()), b.size(),
                       0, &handle, nls);
    };
    table.compare(
        {.name = "lxsCmpStr, " + sort, .peer = "ucol_strcollUTF8", .operations = phrases.size() - 1},
        [&] { compare_neighbours(ours); }, [&] { compare_neighbours(theirs); });
  }
}
