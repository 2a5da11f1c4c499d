// The multilingual sorts: the order of the Default Unicode Collation Element Table without its contractions, and four
// languages' changes to it.

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>

#include "nls/collation/unicode/hangul.h"
#include "tools/nlsdata/mappings.h"
#include "tools/nlsdata/multilingual_order.h"
#include "tools/nlsdata/sort_pages.h"
#include "tools/nlsdata/sorts.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::MultilingualOption;
namespace hangul = nls::hangul;

// ---- The common order ----

// Ordinary primary weights are doubled, which leaves a place for a new letter after each.
constexpr u16 kFirstSyllablePrimary = 0xC000;
constexpr u16 kHanPrimary = nls::kFirstImplicitKey >> 16;

// The table weighs an ideograph as two primaries: a base by its block and its code's high bits, then its low bits.
constexpr u16 kDucetCoreHan = 0xFB40;
constexpr u16 kDucetOtherHan = 0xFB80;
constexpr u16 kDucetHanEnd = 0xFBC0;
constexpr int kLowBits = 15;
constexpr u16 kDucetReplacement = 0xFFFD;

/** The byte of each secondary weight. There are a few too many, so the rarest share the byte of the one before. */
std::map<u16, u8> secondary_bytes() {
  constexpr size_t kBytes = 255;
  std::map<u16, size_t> uses;
  for (const DucetEntry& entry : ducet_entries()) {
    for (const DucetElement& element : entry.elements) ++uses[element.secondary];
  }
  uses.erase(0);
  std::vector<u16> rarest;
  for (const auto& [weight, count] : uses) rarest.insert(rarest.begin(), weight);
  std::ranges::stable_sort(rarest, {}, [&](u16 weight) { return uses.at(weight); });
  rarest.resize(uses.size() - std::min(uses.size(), kBytes));

  std::map<u16, u8> bytes;
  u8 byte = 0;
  for (const auto& [weight, count] : uses) bytes[weight] = std::ranges::count(rarest, weight) != 0 ? byte : ++byte;
  return bytes;
}

u16 primary_for(u16 ducet) {
  if (ducet == kDucetReplacement) return ducet;
  require(2 * ducet < kFirstSyllablePrimary, "the primary weights have outgrown their range");
  return 2 * ducet;
}

/** The unified ideographs, each with its rank in ICU's root order: by radical and strokes, across their blocks. */
std::map<char32_t, u32> ideograph_ranks() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUCollatorPointer root{ucol_open("", &status)};
  require(U_SUCCESS(status), "no root collator");
  std::vector<std::pair<std::string, char32_t>> keyed;
  for (const PropertyRange& range : read_property_ranges("PropList.txt")) {
    if (range.value != "Unified_Ideograph") continue;
    for (char32_t code = range.first; code <= range.last; ++code) {
      const std::u16string units = utf16_of({&code, 1});
      std::string key(64, '\0');
      key.resize(narrow<size_t>(ucol_getSortKey(root.getAlias(), units.data(), narrow<i32>(units.size()),
                                                reinterpret_cast<u8*>(key.data()), narrow<i32>(key.size()))));
      keyed.emplace_back(key, code);
    }
  }
  std::ranges::sort(keyed);
  std::map<char32_t, u32> ranks;
  for (const auto& [key, code] : keyed) ranks.emplace(code, narrow<u32>(ranks.size()));
  return ranks;
}

/** An ideograph's two keys by its rank; the first has its weights below the first level. */
Keys ideograph_keys(u32 rank, u8 secondary = 1, u8 tertiary = 1) {
  return {make_key(narrow<u16>(kHanPrimary + (rank >> kLowBits)), secondary, tertiary),
          make_key(static_cast<u16>(rank | 1 << kLowBits), 1, 1)};
}

/** The ideograph that the table weighs with a base primary and the one after it. */
char32_t ideograph_of(u16 base, u16 low) {
  const u16 start = base >= kDucetOtherHan ? kDucetOtherHan : kDucetCoreHan;
  return char32_t{static_cast<u16>(base - start)} << kLowBits | (low & ((1 << kLowBits) - 1));
}

Keys keys_for(const std::vector<DucetElement>& elements, const std::map<u16, u8>& secondaries,
              const std::map<char32_t, u32>& ranks) {
  Keys keys;
  for (size_t at = 0; at < elements.size(); ++at) {
    const auto& [primary, secondary, tertiary, variable] = elements[at];
    if (primary >= kDucetCoreHan && primary < kDucetHanEnd) {
      require(at + 1 < elements.size(), "an ideograph's weight without its second half");
      const auto rank = ranks.find(ideograph_of(primary, elements[++at].primary));
      require(rank != ranks.end(), "a weight of an ideograph that has no rank");
      std::ranges::copy(ideograph_keys(rank->second, secondaries.at(secondary), narrow<u8>(tertiary - 1)),
                        std::back_inserter(keys));
    } else if (secondary != 0) {
      keys.push_back(make_key(primary_for(primary), secondaries.at(secondary), narrow<u8>(tertiary - 1)));
    } else {
      require(primary == 0, "a primary weight without a secondary one");
    }
  }
  return keys;
}

MultilingualOrder common_order() {
  MultilingualOrder order;
  auto& characters = order.characters;
  const std::map<u16, u8> secondaries = secondary_bytes();
  const std::map<char32_t, u32> ranks = ideograph_ranks();
  for (const DucetEntry& entry : ducet_entries()) {
    if (entry.text.size() != 1 || entry.text[0] == 0) continue;
    const char32_t code = entry.text[0];
    Keys& keys = characters[code] = keys_for(entry.elements, secondaries, ranks);
    if (keys.empty() && unicode_characters().at(code).category == "Cc")
      keys = {make_key(0, 0, narrow<u8>(u32{code} + 1))};
  }
  for (const auto& [code, rank] : ranks) characters[code] = ideograph_keys(rank);
  for (char32_t code = hangul::kFirstSyllable; hangul::is_syllable(code); ++code) {
    for (const char32_t jamo : decomposed({&code, 1})) characters[code].push_back(characters.at(jamo).at(0));
  }
  return order;
}

// ---- The languages ----

/** Makes a letter of its own, just after `previous`, of spellings from small to capital. */
void add_letter_after(MultilingualOrder& order, char16_t previous, std::initializer_list<std::u16string> spellings) {
  const u16 primary = (order.characters.at(previous).at(0) >> 16) + 1;
  u8 tertiary = 0;
  for (const std::u16string& spelling : spellings) {
    const u32 key = make_key(primary, 1, ++tertiary);
    if (spelling.size() == 1) {
      order.characters[spelling[0]] = {key};
    } else {
      order.contractions[spelling[0]][spelling] = key;
    }
  }
}

void tailor_traditional_spanish(MultilingualOrder& order) {
  add_letter_after(order, u'c', {u"ch", u"Ch", u"CH"});
  add_letter_after(order, u'l', {u"ll", u"Ll", u"LL"});
  add_letter_after(order, u'n', {u"ñ", u"Ñ"});
}

/** The hiragana of the vowel that a kana's name ends in; 0 for the syllabic n and for marks. */
char16_t vowel_of(char16_t kana) {
  char buffer[64];
  UErrorCode error = U_ZERO_ERROR;
  const std::string_view name{buffer,
                              narrow<size_t>(u_charName(kana, U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &error))};
  if (name.find(" LETTER ") == std::string_view::npos) return 0;
  const size_t vowel = std::string_view{"AIUEO"}.find(name.back());
  return vowel == std::string_view::npos ? 0 : u"あいうえお"[vowel];
}

/** Every way to write a kana. Only the half-width ones have no single character for a voiced sound. */
std::vector<std::u16string> kana_spellings() {
  std::vector<std::u16string> spellings;
  for (const auto& [first, last] : {std::pair{u'ぁ', u'ヺ'}, std::pair{u'ｦ', u'ﾝ'}}) {
    for (char16_t kana = first; kana <= last; ++kana) spellings.push_back({kana});
  }
  for (const char16_t kana : std::u16string_view{u"ｳｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ"}) spellings.push_back({kana, u'ﾞ'});
  for (const char16_t kana : std::u16string_view{u"ﾊﾋﾌﾍﾎ"}) spellings.push_back({kana, u'ﾟ'});
  return spellings;
}

/** After a kana, the prolonged-sound marks are the first spellings of its vowel. */
void tailor_japanese(MultilingualOrder& order) {
  for (const std::u16string& spelling : kana_spellings()) {
    const char16_t vowel = vowel_of(spelling[0]);
    if (vowel == 0) continue;
    const u16 primary = order.characters.at(vowel).at(0) >> 16;
    order.contexts[u'ー'][spelling] = make_key(primary, 1, 1);
    order.contexts[u'ｰ'][spelling] = make_key(primary, 1, 2);
  }
}

/** Syllables have one key each. Jamo have none, which makes the comparison compose them. */
void tailor_korean(MultilingualOrder& order) {
  std::erase_if(order.characters, [](const auto& character) { return hangul::is_hangul(character.first); });
  for (u32 index = 0; index < hangul::kSyllables; ++index) {
    order.characters[hangul::kFirstSyllable + index] = {make_key(narrow<u16>(kFirstSyllablePrimary + index), 1, 1)};
  }
}

// ---- Base letters ----

/**
 * The base letters of the units of the BMP: what BINARY_AI makes of a character, where the collator of the sort's
 * locale finds the two equal at the first level, so that only what it weighs below that level is lost. A vowel sign, a
 * hamza or a letter that a language counts as its own (й, ñ) keeps its primary weight, and so stays.
 */
std::map<char16_t, u16> base_letters_for(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUCollatorPointer collator{ucol_open(locale, &status)};
  ucol_setStrength(collator.getAlias(), UCOL_PRIMARY);
  require(U_SUCCESS(status), std::string{"no collator for "} + locale);
  std::map<char16_t, u16> base_letters;
  for (char32_t code = 1; code < 0x10000; ++code) {
    if (!unicode_characters().contains(code) || hangul::is_syllable(code)) continue;
    const std::u32string letters = base_letters_of(code);
    if (letters.size() > 1 || letters == std::u32string{code} || (!letters.empty() && letters[0] > 0xFFFF)) continue;
    const auto unit = static_cast<char16_t>(code);
    const auto base = static_cast<char16_t>(letters.empty() ? 0 : letters[0]);
    const bool same = ucol_strcoll(collator.getAlias(), &unit, 1, &base, letters.empty() ? 0 : 1) == UCOL_EQUAL;
    if (same) base_letters[unit] = base;
  }
  return base_letters;
}

struct MultilingualSort {
  u16 id;
  const char* name;
  const char* locale;  // of ICU's collator with the same letters
  void (*tailor)(MultilingualOrder&);
  MultilingualOption option;
};

constexpr MultilingualSort kSorts[] = {
    {200, "MULTILINGUAL", ""},
    {201, "MULTILINGUAL_FRENCH", "fr-CA", nullptr, MultilingualOption::BackwardSecondary},
    {202, "MULTILINGUAL_TSPANISH", "es-u-co-trad", tailor_traditional_spanish},
    {203, "MULTILINGUAL_JAPANESE", "ja", tailor_japanese},
    {204, "MULTILINGUAL_KOREAN", "", tailor_korean, MultilingualOption::ComposeJamo},
};

DataObject build(const MultilingualSort& sort, MultilingualOrder order) {
  if (sort.tailor != nullptr) sort.tailor(order);
  SortBuilder builder;
  builder.enable(nls::SortKind::Multilingual);
  builder.enable(MultilingualOption::PreVowels);
  builder.enable(sort.option);
  builder.fields().composes = 1;
  write_key_tables(order, builder);
  set_base_letters(builder, base_letters_for(sort.locale));
  return builder.finish(sort.id, sort.name);
}

}  // namespace

DataObjects multilingual_sorts() {
  const MultilingualOrder order = common_order();
  DataObjects sorts;
  for (const MultilingualSort& sort : kSorts) sorts.push_back(build(sort, order));
  return sorts;
}

}  // namespace vornik::nlsdata
