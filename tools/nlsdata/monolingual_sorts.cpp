// The monolingual sorts, each drawn from its language's collator.
//
// Every character to which the collator gives a primary weight above the punctuation gets a major weight. The letters
// of the language (and the digits) have a major weight each; the characters that the collator places between or after
// them share the major weight of the letter before them, or of a run of their own neighbours, so that the major
// weights keep the collator's order while 255 of them go round. Within a major weight the minor weights follow the
// collator's full order. A character that the collator weighs as several letters is an expansion, a pair of characters
// that it weighs as one letter a contraction, and the base letter of a character is the first spelling of its letter;
// expansions and base letters are kept to the pages of the language's letters. Ideographs and Hangul syllables, whose
// weights the collator computes, are weighed in its order as well, and a character beyond U+FFFF weighs through its
// high surrogate as the first of its block.

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ulocdata.h>
#include <unicode/uniset.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "tools/nlsdata/language_collator.h"
#include "tools/nlsdata/sort_pages.h"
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
  const char* own_set;  // ICU's name of the single-byte set that the language is written in
};

const MonolingualSort kSorts[] = {
    {1, "FRENCH", "fr", "ISO-8859-15"},   {2, "SPANISH", "es", "ISO-8859-15"}, {3, "SWEDISH", "sv", "ISO-8859-15"},
    {4, "RUSSIAN", "ru", "windows-1251"}, {5, "TURKISH", "tr", "ISO-8859-9"},  {6, "GERMAN", "de", "ISO-8859-15"},
    {7, "CZECH", "cs", "windows-1250"},
};

/** The script that the language is written in. */
UScriptCode script_of(const char* locale) {
  UScriptCode scripts[4];
  UErrorCode error = U_ZERO_ERROR;
  const i32 count = uscript_getCode(locale, scripts, 4, &error);
  require(U_SUCCESS(error) && count > 0, std::string{"no script for "} + locale);
  return scripts[0];
}

constexpr size_t kMostWeights = 255;

/** An ideograph whose weight the collator computes, or one that stands for such an ideograph. */
bool is_computed_ideograph(UChar32 code) {
  return u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH) ||
         (u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC) && code >= 0xF900 && code <= 0xFAFF);
}

constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;
// The syllables that begin with each of the 19 leading consonants, in the order of their codes.
constexpr char16_t kFirstLeadingJamo = 0x1100;
constexpr size_t kLeadingJamo = 19;
constexpr size_t kSyllablesOfALead = 588;

/** The characters of the BMP that take part, but for ideographs and Hangul syllables, whose weights are computed. */
bool is_weighed(char16_t code) {
  const auto type = static_cast<UCharCategory>(u_charType(code));
  if (U16_IS_SURROGATE(code) || type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR) return false;
  if (is_computed_ideograph(code) || u_hasBinaryProperty(code, UCHAR_NONCHARACTER_CODE_POINT)) return false;
  return code < kFirstSyllable || code > kLastSyllable;
}

/**
 * The letters that the language writes, in either case: those of its alphabet and its loanwords, and those of its
 * single-byte set, which serves the languages that share its script.
 */
const icu::UnicodeSet& letters_written(const MonolingualSort& sort) {
  static std::map<const MonolingualSort*, icu::UnicodeSet> known;
  const auto [found, is_new] = known.try_emplace(&sort);
  icu::UnicodeSet& letters = found->second;
  if (!is_new) return letters;
  UErrorCode error = U_ZERO_ERROR;
  ULocaleData* data = ulocdata_open(sort.locale, &error);
  for (const ULocaleDataExemplarSetType type : {ULOCDATA_ES_STANDARD, ULOCDATA_ES_AUXILIARY}) {
    USet* exemplars = ulocdata_getExemplarSet(data, nullptr, 0, type, &error);
    require(U_SUCCESS(error), std::string{"no letters for "} + sort.locale);
    letters.addAll(*icu::UnicodeSet::fromUSet(exemplars));
    uset_close(exemplars);
  }
  ulocdata_close(data);
  char bytes[256];
  for (size_t byte = 0; byte < sizeof bytes; ++byte) bytes[byte] = static_cast<char>(byte);
  char16_t units[256];
  UConverter* converter = ucnv_open(sort.own_set, &error);
  const i32 count = ucnv_toUChars(converter, units, 256, bytes, sizeof bytes, &error);
  ucnv_close(converter);
  require(U_SUCCESS(error), std::string{"no set "} + sort.own_set);
  for (const char16_t unit : std::span{units, narrow<size_t>(count)}) {
    if (u_isalpha(unit)) letters.add(unit);
  }
  letters.closeOver(USET_CASE_INSENSITIVE);
  return letters;
}

/**
 * The digits and the letters of the basic Latin blocks, and, below U+0500, the letters of the language's script that
 * it writes. The other letters of that script weigh as other characters do, which leaves major weights for the
 * ideographs.
 */
bool is_own_letter(const MonolingualSort& sort, char16_t code) {
  if (code < 0x0180) return u_isdigit(code) || (u_isalpha(code) && uscript_hasScript(code, USCRIPT_LATIN));
  const UScriptCode script = script_of(sort.locale);
  return script != USCRIPT_LATIN && code < 0x0500 && u_isalpha(code) && uscript_hasScript(code, script) &&
         letters_written(sort).contains(code);
}

/**
 * The pages of the language's own letters. Only there do characters have base letters and expansions: each costs
 * room, a page of base letters a kilobyte, and the language's words are spelled there.
 */
std::set<u8> own_pages(const MonolingualSort& sort) {
  std::set<u8> pages;
  for (char16_t code = 0; code < 0x0500; ++code) {
    if (is_own_letter(sort, code)) pages.insert(code >> 8);
  }
  return pages;
}

// ---- Letters and weights ----

/** The spellings of one primary weight, in the collator's full order. */
struct Letter {
  u32 primary;
  bool own = false;  // a letter of the language or a digit
  std::vector<std::u16string> spellings;
  u8 major = 0;
  u8 first_minor = 0;
  size_t places_after = 0;  // minor weights after the spellings, for the characters that it begins as an expansion
};

struct Weighing {
  std::set<u8> own_pages;
  std::vector<Letter> letters;  // in the language's order
  std::map<u32, size_t> by_primary;
  std::map<char16_t, std::vector<u32>> expanded;  // characters of several primary weights
  std::map<char16_t, size_t> expansion_ranks;     // among the expansions of the same letters, in the collator's order
  std::map<char16_t, char16_t> as_ideograph;      // characters that the collator weighs first as this ideograph
};

/**
 * The first character that has a weight in the block of 1,024 characters beyond U+FFFF that a high surrogate leads,
 * as a surrogate pair. There is none when that character spells a letter or digit of the language (a mathematical
 * letter, say), whose place the whole block could not take. Ideographs are weighed apart.
 */
std::optional<std::u16string> first_of_block(char16_t high, const LanguageCollator& collator,
                                             const std::map<u32, Letter>& letters) {
  const UChar32 start = U16_GET_SUPPLEMENTARY(high, 0xDC00);
  for (UChar32 code = start; code < start + 0x400; ++code) {
    const auto type = static_cast<UCharCategory>(u_charType(code));
    if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC) ||
        u_hasBinaryProperty(code, UCHAR_NONCHARACTER_CODE_POINT)) {
      continue;
    }
    const std::u16string text{high, U16_TRAIL(code)};
    const std::vector<u32> primaries = collator.primaries(text);
    if (primaries.empty()) continue;
    const auto letter = letters.find(primaries[0]);
    if (letter != letters.end() && letter->second.own) return {};
    if (primaries.size() == 1) return text;
  }
  return {};
}

/**
 * Whether a pair of characters holds an accent: a combining one (n and a tilde, which compose into ñ) or one on a
 * letter (c and ĥ, which the collator weighs as ch and a circumflex). The collator weighs such a pair as its letter
 * with the accent; the sort weighs it letter by letter, since a contraction costs every comparison under the sort a
 * look-up for each character, and text keeps its letters composed.
 */
bool has_accent(const std::u16string& pair) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(error);
  require(U_SUCCESS(error), "no decompositions");
  const icu::UnicodeString text{pair.data(), narrow<i32>(pair.size())};
  return (U_GET_GC_MASK(pair[1]) & U_GC_M_MASK) != 0 || decompose->normalize(text, error) != text;
}

/**
 * Of a character that sorts as more than two letters, two are weighed: the two letters of the language when it has
 * two, as the digits of a fraction, else the first two.
 */
std::vector<u32> two_weighed(const Weighing& weighing, const std::vector<u32>& primaries) {
  std::vector<u32> own;
  std::ranges::copy_if(primaries, std::back_inserter(own),
                       [&](u32 primary) { return weighing.letters[weighing.by_primary.at(primary)].own; });
  return own.size() == 2 ? own : std::vector<u32>{primaries[0], primaries[1]};
}

/** The two letters that a character of several weighs as; none when they are not letters of their own. */
std::optional<std::vector<u32>> weighed_letters(const Weighing& weighing, const std::vector<u32>& primaries) {
  const bool known = std::ranges::all_of(primaries, [&](u32 primary) {
    return weighing.by_primary.contains(primary) &&
           weighing.letters[weighing.by_primary.at(primary)].spellings.front().size() == 1;
  });
  if (!known) return std::nullopt;
  return two_weighed(weighing, primaries);
}

/**
 * The characters that weigh as the same two letters go in the collator's order after every spelling of the first, so
 * that Œ keeps its case beside œ: each takes a minor weight of its own there, and the first spelling's after the
 * second.
 */
void rank_expansions(Weighing& weighing, const LanguageCollator& collator) {
  std::map<std::vector<u32>, std::vector<char16_t>> by_letters;
  for (const auto& [character, primaries] : weighing.expanded) {
    if (const std::optional<std::vector<u32>> weighed = weighed_letters(weighing, primaries))
      by_letters[*weighed].push_back(character);
  }
  for (auto& [letters, characters] : by_letters) {
    std::ranges::stable_sort(characters, [&](char16_t a, char16_t b) { return collator.sorts_before({a}, {b}); });
    for (size_t rank = 0; rank < characters.size(); ++rank) weighing.expansion_ranks[characters[rank]] = rank;
    Letter& first = weighing.letters[weighing.by_primary.at(letters[0])];
    Letter& second = weighing.letters[weighing.by_primary.at(letters[1])];
    first.places_after = std::max(first.places_after, characters.size());
    second.places_after = std::max<size_t>(second.places_after, 1);
  }
}

Weighing weigh_repertoire(const MonolingualSort& sort, const LanguageCollator& collator) {
  Weighing weighing{own_pages(sort)};
  std::map<u32, Letter> letters;
  std::map<u32, char16_t> ideograph_of;
  for (u32 code = 0; code <= 0xFFFF; ++code) {
    if (!u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH)) continue;
    const std::vector<u32> primaries = collator.primaries({static_cast<char16_t>(code)});
    require(primaries.size() == 1, "an ideograph of several weights");
    ideograph_of[primaries[0]] = static_cast<char16_t>(code);
  }
  const auto add = [&](const std::u16string& spelling, bool own) {
    std::vector<u32> primaries = collator.primaries(spelling);
    if (!primaries.empty() && spelling.size() == 1 && ideograph_of.contains(primaries[0])) {
      weighing.as_ideograph[spelling[0]] = ideograph_of.at(primaries[0]);
      return;
    }
    if (primaries.size() > 1 && spelling.size() == 1) {
      if (weighing.own_pages.contains(spelling[0] >> 8)) weighing.expanded[spelling[0]] = primaries;
      // Elsewhere a character of several letters is the last spelling of its first, which saves an entry a character.
      else
        primaries.resize(1);
    }
    if (primaries.size() != 1) return;
    Letter& letter = letters.try_emplace(primaries[0], Letter{primaries[0]}).first->second;
    letter.spellings.push_back(spelling);
    letter.own = letter.own || own;
  };
  for (u32 code = 0; code <= 0xFFFF; ++code) {
    const auto character = static_cast<char16_t>(code);
    const bool stands_for_ideograph =
        is_computed_ideograph(code) && !u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH);
    if (is_weighed(character) || stands_for_ideograph) add({character}, is_own_letter(sort, code));
  }
  for (const std::u16string& pair : collator.tailored_strings()) {
    if (pair.size() == 2 && std::ranges::none_of(pair, [](char16_t unit) { return U16_IS_SURROGATE(unit); }) &&
        !has_accent(pair)) {
      add(pair, true);
    }
  }
  // A character beyond U+FFFF is read as its two units. The high one weighs as the first character of its block,
  // the low one only breaks ties, by its code.
  for (char16_t high = 0xD800; high <= 0xDBFF; ++high) {
    const std::optional<std::u16string> first = first_of_block(high, collator, letters);
    if (!first) continue;
    const u32 primary = collator.primaries(*first)[0];
    letters.try_emplace(primary, Letter{primary}).first->second.spellings.push_back(*first);
  }
  const auto sorts_before = [&](const auto& a, const auto& b) { return collator.sorts_before(a, b); };
  for (auto& [primary, letter] : letters) {
    std::ranges::stable_sort(letter.spellings, sorts_before);
    weighing.letters.push_back(std::move(letter));
  }
  // The weights of collation elements are those before the language reorders the scripts.
  std::ranges::sort(weighing.letters, sorts_before, [](const Letter& letter) { return letter.spellings.front(); });
  for (size_t at = 0; at < weighing.letters.size(); ++at) weighing.by_primary[weighing.letters[at].primary] = at;
  rank_expansions(weighing, collator);
  return weighing;
}

/**
 * The same with the Hangul syllables, which the collator weighs as two or three jamo: in the order of their codes,
 * which is that of their jamo, each right after its leading consonant and before whatever follows that alone. A
 * syllable is a letter of its own, with no primary weight of the collator's.
 */
Weighing with_syllables(Weighing weighing) {
  for (size_t lead = kLeadingJamo; lead-- != 0;) {
    const std::u16string jamo{static_cast<char16_t>(kFirstLeadingJamo + lead)};
    const auto letter = std::ranges::find_if(weighing.letters, [&](const Letter& each) {
      return std::ranges::find(each.spellings, jamo) != each.spellings.end();
    });
    require(letter != weighing.letters.end(), "a leading consonant without a weight");
    std::vector<Letter> syllables;
    for (size_t at = 0; at < kSyllablesOfALead; ++at) {
      syllables.push_back(
          {.primary = 0, .spellings = {{static_cast<char16_t>(kFirstSyllable + lead * kSyllablesOfALead + at)}}});
    }
    weighing.letters.insert(letter + 1, syllables.begin(), syllables.end());
  }
  weighing.by_primary.clear();
  for (size_t at = 0; at < weighing.letters.size(); ++at) {
    if (weighing.letters[at].primary != 0) weighing.by_primary[weighing.letters[at].primary] = at;
  }
  return weighing;
}

/** The script of a letter's first spelling. */
UScriptCode script_of(const Letter& letter) {
  UChar32 code;
  U16_GET(letter.spellings.front().data(), 0, 0, letter.spellings.front().size(), code);
  UErrorCode error = U_ZERO_ERROR;
  return uscript_getScript(code, &error);
}

/**
 * A letter of the language starts a major weight; the letters of its script after it join it while its minor weights
 * last, and so do those of any script after the letter of another.
 */
void give_major_weights(Weighing& weighing) {
  size_t major = 0;
  size_t minors = kMostWeights;
  bool joins_own = false;  // the major weight is a letter's of the language, which only its own script may share
  UScriptCode major_script = USCRIPT_COMMON;
  for (Letter& letter : weighing.letters) {
    const UScriptCode script = script_of(letter);
    const size_t places = letter.spellings.size() + letter.places_after;
    if (letter.own || minors + places > kMostWeights || (joins_own && script != major_script)) {
      ++major;
      minors = 0;
      joins_own = letter.own;
      major_script = script;
    }
    letter.major = narrow<u8>(major);
    letter.first_minor = narrow<u8>(std::min(minors + 1, kMostWeights));
    minors += places;
  }
}

struct Weights {
  std::map<char16_t, u8> majors;
  std::map<char16_t, u8> minors;
  std::map<char16_t, u16> base_letters;
  std::vector<lxligcontraction> contractions;
  std::vector<lxligexpansion> expansions;
  Mappings expanded_base_letters;
};

/** The first spelling of a letter: small, and without an accent. */
char16_t base_of(const Letter& letter) { return letter.spellings.front()[0]; }

/** An expansion sorts after every spelling of its letters, at the place after them that its rank gives. */
lxligweight weight_after(const Weighing& weighing, u32 primary, size_t rank) {
  const Letter& letter = weighing.letters[weighing.by_primary.at(primary)];
  const size_t minor = letter.first_minor + letter.spellings.size() + rank;
  return {letter.major, narrow<u8>(std::min(minor, kMostWeights))};
}

Weights weights_of(const Weighing& weighing) {
  Weights weights;
  for (const Letter& letter : weighing.letters) {
    for (size_t place = 0; place < letter.spellings.size(); ++place) {
      const std::u16string& spelling = letter.spellings[place];
      const lxligweight weight{letter.major, narrow<u8>(std::min(letter.first_minor + place, kMostWeights))};
      if (U16_IS_LEAD(spelling[0])) {
        weights.majors[spelling[0]] = weight.major;
        weights.minors[spelling[0]] = weight.minor;
        continue;
      }
      if (spelling.size() > 1) {
        weights.contractions.push_back({spelling[0], spelling[1], weight});
        continue;
      }
      weights.majors[spelling[0]] = weight.major;
      weights.minors[spelling[0]] = weight.minor;
      // A base letter outside those pages could be missing from the language's single-byte set (μ of µ).
      if (letter.spellings.front().size() == 1 && spelling[0] != base_of(letter) &&
          weighing.own_pages.contains(spelling[0] >> 8) && weighing.own_pages.contains(base_of(letter) >> 8)) {
        weights.base_letters[spelling[0]] = base_of(letter);
      }
    }
  }
  for (const auto& [character, primaries] : weighing.expanded) {
    const std::optional<std::vector<u32>> letters = weighed_letters(weighing, primaries);
    if (!letters) continue;
    const std::vector<u32>& weighed = *letters;
    const lxligweight first = weight_after(weighing, weighed[0], weighing.expansion_ranks.at(character));
    weights.expansions.push_back({character, 0, {first, weight_after(weighing, weighed[1], 0)}});
    // The minor weight 0 tells the comparison to look the expansion up.
    weights.majors[character] = first.major;
    weights.minors[character] = 0;
    for (size_t at = 0; at < 2; ++at) {
      weights.expanded_base_letters[character] += base_of(weighing.letters[weighing.by_primary.at(weighed[at])]);
    }
  }
  return weights;
}

/** The unified ideographs of the BMP, in the collator's order: by radical and strokes, across their blocks. */
std::vector<char16_t> ideographs_in_order(const LanguageCollator& collator) {
  std::vector<char16_t> ideographs;
  for (u32 code = 0; code <= 0xFFFF; ++code) {
    if (u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH)) ideographs.push_back(static_cast<char16_t>(code));
  }
  std::ranges::sort(ideographs, [&](char16_t a, char16_t b) { return collator.sorts_before({a}, {b}); });
  return ideographs;
}

// The minor weights that each major weight of the ideographs spans; 0 is left out, which would be looked up as an
// expansion.
constexpr size_t kIdeographMinors = kMostWeights;

/** The major weights that the ideographs take: those of the BMP's in order, and one for those beyond U+FFFF. */
size_t ideograph_majors(size_t ideographs) { return (ideographs + kIdeographMinors - 1) / kIdeographMinors + 1; }

/**
 * The unified ideographs follow every other character, in the collator's order, each with a major and a minor weight
 * of its own. A sort whose letters leave too few major weights for that weighs no ideographs, rather than make two of
 * them equal. A radical, a compatibility or enclosed ideograph, or a sign that the collator weighs first as an
 * ideograph (㍻) weighs as that ideograph: the ideographs leave no minor weight between them.
 */
void weigh_ideographs(u8 last_major, const std::vector<char16_t>& ideographs,
                      const std::map<char16_t, char16_t>& as_ideograph, Weights& weights) {
  // Beyond U+FFFF, where the extensions go on, the high surrogate of an ideograph weighs and the low one breaks ties.
  std::vector<char16_t> highs;
  for (char16_t high = 0xD800; high <= 0xDBFF; ++high) {
    const UChar32 start = U16_GET_SUPPLEMENTARY(high, 0xDC00);
    for (UChar32 code = start; code < start + 0x400; ++code) {
      if (u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC)) {
        highs.push_back(high);
        break;
      }
    }
  }
  if (last_major + ideograph_majors(ideographs.size()) > kMostWeights) return;
  for (size_t rank = 0; rank < ideographs.size(); ++rank) {
    weights.majors[ideographs[rank]] = narrow<u8>(last_major + 1 + rank / kIdeographMinors);
    weights.minors[ideographs[rank]] = narrow<u8>(1 + rank % kIdeographMinors);
  }
  const u8 major = narrow<u8>(last_major + ideograph_majors(ideographs.size()));
  for (const char16_t high : highs) {
    weights.majors[high] = major;
    weights.minors[high] = high & 0xFF;
  }
  for (const auto& [character, ideograph] : as_ideograph) {
    weights.majors[character] = weights.majors.at(ideograph);
    weights.minors[character] = weights.minors.at(ideograph);
  }
}

// ---- Special casing ----

std::u16string full_case(char16_t character, bool upper, const char* locale) {
  char16_t out[8];
  UErrorCode error = U_ZERO_ERROR;
  const i32 length =
      upper ? u_strToUpper(out, 8, &character, 1, locale, &error) : u_strToLower(out, 8, &character, 1, locale, &error);
  require(U_SUCCESS(error), "no case mapping");
  return {out, out + length};
}

/**
 * The case mappings of the language's letters that its case tables cannot give. Upper case takes every mapping that
 * lengthens or differs from the simple one; lower case only what the language changes, so that the dot that Unicode
 * keeps when it lowers İ stays out of the languages that do not ask for it.
 */
Mappings special_casing(const MonolingualSort& sort, bool upper) {
  Mappings mappings;
  for (char16_t code = 0; code < 0x0500; ++code) {
    if (!is_own_letter(sort, code)) continue;
    const std::u16string mapped = full_case(code, upper, sort.locale);
    const std::u16string usual =
        upper ? std::u16string{static_cast<char16_t>(u_toupper(code))} : full_case(code, false, "root");
    if (mapped != usual && mapped.size() <= 3) mappings[code] = mapped;
  }
  return mappings;
}

// ---- Tables ----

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

u16 longest_output(const Mappings& mappings) {
  size_t longest = 1;
  for (const auto& [character, output] : mappings) longest = std::max(longest, output.size());
  return narrow<u16>(longest);
}

DataObject build(const MonolingualSort& sort) {
  const LanguageCollator collator{sort.locale};
  const std::vector<char16_t> ideographs = ideographs_in_order(collator);
  // A sort whose letters leave too few major weights for the syllables leaves them without.
  Weighing weighing = with_syllables(weigh_repertoire(sort, collator));
  give_major_weights(weighing);
  if (weighing.letters.back().major + ideograph_majors(ideographs.size()) > kMostWeights) {
    weighing = weigh_repertoire(sort, collator);
    give_major_weights(weighing);
  }
  Weights weights = weights_of(weighing);
  weigh_ideographs(weighing.letters.back().major, ideographs, weighing.as_ideograph, weights);
  const Mappings upper = special_casing(sort, true);
  const Mappings lower = special_casing(sort, false);

  SortBuilder builder;
  set_weights(builder, SortTable::MajorWeights, weights.majors);
  set_weights(builder, SortTable::MinorWeights, weights.minors);
  set_base_letters(builder, weights.base_letters);

  set_list(builder, SortTable::Expansions, SortFeature::Expansions, weights.expansions);
  set_list(builder, SortTable::Contractions, SortFeature::Contractions, weights.contractions);
  set_list(builder, SortTable::SpecialUpper, SortFeature::SpecialUpper, casing_list(upper));
  set_list(builder, SortTable::SpecialLower, SortFeature::SpecialLower, casing_list(lower));
  set_list(builder, SortTable::SpecialBaseLetters, SortFeature::SpecialBaseLetters,
           casing_list(weights.expanded_base_letters));
  builder.fields().expansion_ratio = weights.expansions.empty() ? 1 : 2;
  builder.fields().upper_ratio = longest_output(upper);
  builder.fields().lower_ratio = longest_output(lower);
  builder.fields().base_letter_ratio = longest_output(weights.expanded_base_letters);
  return builder.finish(sort.id, sort.name);
}

}  // namespace

DataObjects monolingual_sorts() {
  DataObjects sorts;
  for (const MonolingualSort& sort : kSorts) sorts.push_back(build(sort));
  return sorts;
}

}  // namespace vornik::nlsdata
