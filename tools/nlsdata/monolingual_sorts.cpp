// The monolingual sorts. The collator of each language ranks its letters: those that it takes for one letter share a
// major weight, and are numbered in its order by their minor weights.

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <map>
#include <memory>

#include "tools/nlsdata/sort_writer.h"
#include "tools/nlsdata/sorts.h"

namespace vornik::nlsdata {
namespace {

using nls::SortFeature;
using nls::SortTable;

using Mappings = std::map<char16_t, std::u16string>;

struct MonolingualSort {
  u16 id;
  const char* name;
  const char* locale;
  bool cyrillic = false;
  bool base_letters = false;
  Mappings expansions;
  std::vector<std::u16string> contractions;
  Mappings special_upper;
  Mappings special_lower;
  Mappings special_base_letters;
};

const MonolingualSort kSorts[] = {
    {1, "FRENCH", "fr"},
    {.id = 2, .name = "SPANISH", .locale = "es", .base_letters = true},
    {3, "SWEDISH", "sv"},
    {.id = 4, .name = "RUSSIAN", .locale = "ru", .cyrillic = true},
    {.id = 5,
     .name = "TURKISH",
     .locale = "tr",
     .special_upper = {{u'i', u"İ"}, {u'ı', u"I"}},
     .special_lower = {{u'I', u"ı"}, {u'İ', u"i"}}},
    {.id = 6,
     .name = "GERMAN",
     .locale = "de",
     .base_letters = true,
     .expansions = {{u'ß', u"ss"}},
     .special_upper = {{u'ß', u"SS"}},
     .special_base_letters = {{u'Æ', u"ae"}, {u'ß', u"ss"}, {u'æ', u"ae"}, {u'Œ', u"oe"}, {u'œ', u"oe"}}},
    {.id = 7,
     .name = "CZECH",
     .locale = "cs",
     .expansions = {{u'ß', u"ss"}},
     .contractions = {u"ch", u"cH", u"Ch", u"CH"}},
};

// ---- Ranking ----

std::vector<std::u16string> alphabet_of(const MonolingualSort& sort) {
  std::vector<std::u16string> alphabet = sort.contractions;
  const auto add_letters = [&](char16_t first, char16_t last, UScriptCode script) {
    for (char16_t code = first; code <= last; ++code) {
      if (u_isdigit(code) || (u_isalpha(code) && uscript_hasScript(code, script))) alphabet.push_back({code});
    }
  };
  add_letters(0x0000, 0x017F, USCRIPT_LATIN);
  if (sort.cyrillic) add_letters(0x0400, 0x04FF, USCRIPT_CYRILLIC);
  return alphabet;
}

/** Element i lists the spellings of the letter whose major weight is i + 1, in the order of their minor weights. */
using Letters = std::vector<std::vector<std::u16string>>;

Letters ranked_letters(const MonolingualSort& sort) {
  UErrorCode error = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> collator{icu::Collator::createInstance(sort.locale, error)};
  require(U_SUCCESS(error), std::string{"no collator for "} + sort.locale);
  const auto sorts_before = [&](const std::u16string& a, const std::u16string& b) {
    return collator->compare(a.data(), narrow<i32>(a.size()), b.data(), narrow<i32>(b.size()), error) == UCOL_LESS;
  };
  std::vector<std::u16string> alphabet = alphabet_of(sort);
  std::ranges::stable_sort(alphabet, sorts_before);

  collator->setStrength(icu::Collator::PRIMARY);
  Letters letters;
  for (const std::u16string& spelling : alphabet) {
    if (letters.empty() || sorts_before(letters.back().front(), spelling)) letters.emplace_back();
    letters.back().push_back(spelling);
  }
  return letters;
}

// ---- Tables ----

/** A directory and its pages. A character of a listed page that has no value of its own gets `absent(character)`. */
template <class Value>
void set_paged(SortBuilder& builder, SortTable table, const std::map<char16_t, Value>& values, auto absent) {
  std::vector<u8> high_bytes;
  for (const auto& [character, value] : values) {
    if (high_bytes.empty() || high_bytes.back() != character >> 8) high_bytes.push_back(character >> 8);
  }
  Bytes bytes;
  bytes.append_zeros(high_bytes.size() * sizeof(nls::SortPage));
  for (size_t page = 0; page < high_bytes.size(); ++page) {
    bytes.store(page * sizeof(nls::SortPage), nls::SortPage{high_bytes[page], 0, narrow<u16>(bytes.size())});
    for (int low_byte = 0; low_byte <= 0xFF; ++low_byte) {
      const auto character = static_cast<char16_t>(high_bytes[page] << 8 | low_byte);
      bytes.append<Value>(values.contains(character) ? values.at(character) : absent(character));
    }
  }
  if (table == SortTable::BaseLetters) bytes.append_zeros(high_bytes.size() * nls::kBaseLetterPageRoom - bytes.size());
  builder.set_counted(table, bytes, high_bytes.size());
}

void set_list(SortBuilder& builder, SortTable table, SortFeature feature, const auto& entries) {
  builder.set_counted(table, entries, entries.size());
  if (!entries.empty()) builder.enable(feature);
}

std::vector<lxligcasing> casing_list(const Mappings& mappings) {
  std::vector<lxligcasing> list;
  for (const auto& [character, output] : mappings) {
    lxligcasing entry{.key = character, .kind = LX_CASING_ALWAYS, .count = narrow<u8>(output.size())};
    require(output.size() <= std::size(entry.output), "a special casing is too long");
    std::ranges::copy(output, entry.output);
    list.push_back(entry);
  }
  return list;
}

struct Weights {
  std::map<char16_t, u8> majors;
  std::map<char16_t, u8> minors;
  std::map<char16_t, u16> base_letters;  // the first spelling of each letter: small, and without an accent
  std::vector<lxligcontraction> contractions;
};

Weights weights_of(const Letters& letters) {
  Weights weights;
  for (size_t letter = 0; letter < letters.size(); ++letter) {
    for (size_t place = 0; place < letters[letter].size(); ++place) {
      const std::u16string& spelling = letters[letter][place];
      const lxligweight weight{narrow<u8>(letter + 1), narrow<u8>(place + 1)};
      if (spelling.size() > 1) {
        weights.contractions.push_back({spelling[0], spelling[1], weight});
        continue;
      }
      weights.majors[spelling[0]] = weight.major;
      weights.minors[spelling[0]] = weight.minor;
      weights.base_letters[spelling[0]] = letters[letter][0][0];
    }
  }
  return weights;
}

/** An expansion sorts after every other spelling of its two letters. */
std::vector<lxligexpansion> expansion_list(const Mappings& mappings, const Letters& letters, const Weights& weights) {
  const auto after_spellings_of = [&](char16_t character) {
    const u8 major = weights.majors.at(character);
    return lxligweight{major, narrow<u8>(letters[major - 1].size() + 1)};
  };
  std::vector<lxligexpansion> list;
  for (const auto& [character, pair] : mappings) {
    list.push_back({character, 0, {after_spellings_of(pair.at(0)), after_spellings_of(pair.at(1))}});
  }
  return list;
}

u16 longest_output(const Mappings& mappings) {
  size_t longest = 1;
  for (const auto& [character, output] : mappings) longest = std::max(longest, output.size());
  return narrow<u16>(longest);
}

DataObject build(const MonolingualSort& sort) {
  const Letters letters = ranked_letters(sort);
  const Weights weights = weights_of(letters);
  SortBuilder builder;
  const auto no_weight = [](char16_t) { return u8{0}; };
  set_paged(builder, SortTable::MajorWeights, weights.majors, no_weight);
  set_paged(builder, SortTable::MinorWeights, weights.minors, no_weight);
  if (sort.base_letters)
    set_paged(builder, SortTable::BaseLetters, weights.base_letters, [](u16 same) { return same; });

  set_list(builder, SortTable::Expansions, SortFeature::Expansions, expansion_list(sort.expansions, letters, weights));
  set_list(builder, SortTable::Contractions, SortFeature::Contractions, weights.contractions);
  set_list(builder, SortTable::SpecialUpper, SortFeature::SpecialUpper, casing_list(sort.special_upper));
  set_list(builder, SortTable::SpecialLower, SortFeature::SpecialLower, casing_list(sort.special_lower));
  set_list(builder, SortTable::SpecialBaseLetters, SortFeature::SpecialBaseLetters,
           casing_list(sort.special_base_letters));
  builder.fields().expansion_ratio = longest_output(sort.expansions);
  builder.fields().upper_ratio = longest_output(sort.special_upper);
  builder.fields().lower_ratio = longest_output(sort.special_lower);
  builder.fields().base_letter_ratio = longest_output(sort.special_base_letters);
  return builder.finish(sort.id, sort.name);
}

}  // namespace

DataObjects monolingual_sorts() {
  DataObjects sorts;
  for (const MonolingualSort& sort : kSorts) sorts.push_back(build(sort));
  return sorts;
}

}  // namespace vornik::nlsdata
