/*
 * Changes a collation table to the order of a language, by written rules, by kana marks that
 * depend on the letter before them, and by ranks for ideographs taken from ICU's collator. Rules
 * and kana marks make room by raising the weights above a gap, then use the freed weight. That
 * shift reaches `entries` but not `after_letter`, so weights must be freed before contexts are
 * stored.
 */
#include "tools/nlsdata/uca/tailoring.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include <algorithm>
#include <memory>

#include "nls/collation/uca/elements.h"
#include "tools/nlsdata/bytes.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::uca::Level;

/** An implicit weight is two primaries: a base plus the code point's high bits, then this marker and its low bits. */
constexpr u32 kImplicitMarker = 0x8000;
constexpr u32 kFirstImplicitBase = 0xFB40;
// A code point shifted right by 15 bits is at most 0x21, so it fits between two bases and the
// remainder by this spacing gives it back.
constexpr u32 kImplicitBaseSpacing = 0x40;
constexpr u32 kImplicitBasesEnd = 0xFC00;

// ---- Rules ----

/** Frees the weight just after the anchor's on that level, and returns an element that has it. */
Element insert_after(CollationTable& table, Element anchor, Level level) {
  // A primary gap moves all higher primaries below 0x8000, and so leaves implicit weights alone. A
  // secondary gap moves elements of the same primary, a tertiary gap those that share the
  // secondary as well. After primary 0x20, the old 0x21 becomes 0x22 and 0x21 is returned.
  table.change_elements([&](Element& element) {
    if (level == Level::Primary) {
      if (element.primary > anchor.primary && element.primary < kImplicitMarker) ++element.primary;
    } else if (element.primary == anchor.primary) {
      if (level == Level::Secondary && element.secondary > anchor.secondary) ++element.secondary;
      if (level == Level::Tertiary && element.secondary == anchor.secondary && element.tertiary > anchor.tertiary) {
        ++element.tertiary;
      }
    }
  });
  if (level == Level::Primary) return {anchor.primary + 1, kCommonSecondary, kCommonTertiary};
  if (level == Level::Secondary) return {anchor.primary, anchor.secondary + 1, kCommonTertiary};
  return {anchor.primary, anchor.secondary, anchor.tertiary + 1};
}

std::u32string_view take_word(std::u32string_view& text) {
  const std::u32string_view word = text.substr(0, text.find(U' '));
  // The last word has no blank after it, so the length is capped. Words must be one blank apart,
  // as a second blank would read as an empty word.
  text.remove_prefix(std::min(word.size() + 1, text.size()));
  return word;
}

// ---- Kana ----

struct Kana {
  char32_t code;
  bool hiragana;
  char last_sound;  // of its name in Unicode
};

std::vector<Kana> kana_letters() {
  std::vector<Kana> letters;
  for (const auto& record : read_unicode_records("UnicodeData.txt")) {
    const std::string& name = record.at(1);
    const char32_t code = parse_code_points(record[0]).at(0);
    const bool hiragana = name.starts_with("HIRAGANA LETTER ");
    // The records ascend by code point, so the first one past 0xFFFF ends the search.
    if (code > UINT16_MAX) break;
    if (hiragana || name.starts_with("KATAKANA LETTER ") || name.starts_with("HALFWIDTH KATAKANA LETTER ")) {
      letters.push_back({code, hiragana, name.back()});
    }
  }
  return letters;
}

/** Frees, throughout the table, the tertiary weight of a kana, and returns it. */
u32 free_tertiary_before(CollationTable& table, std::u32string_view kana) {
  const u32 tertiary = table.weigh(kana).at(0).tertiary;
  // The kana moves up with everything above it, so the returned weight lies directly before its
  // new one.
  table.change_elements([&](Element& element) { element.tertiary += element.tertiary >= tertiary ? 1 : 0; });
  return tertiary;
}

void add_iteration_marks(CollationTable& table, char32_t letter, char32_t mark, u32 tertiary) {
  // The first element of a voiced letter is that of its base letter, so a mark after が repeats the
  // primary of か.
  const Elements repeated{{table.weigh({&letter, 1}).at(0).primary, kCommonSecondary, tertiary}};
  table.after_letter[mark][letter] = repeated;

  // After a letter with a sound mark, the library itself weighs that mark again.
  const char32_t voiced_mark = mark + 1;
  // The default table leaves out texts that decompose, so the voiced mark is listed here; without
  // an entry its contexts would not be written.
  table.entries[{voiced_mark}] = table.weigh({&voiced_mark, 1});
  Elements& voiced = table.after_letter[voiced_mark][letter] = repeated;
  // か has no sound mark of its own, so か before ゞ gets the mark's element here, the second one of
  // the decomposed ゞ.
  if (decomposed({&letter, 1}).size() == 1) voiced.push_back(table.entries[{voiced_mark}].at(1));
}

// ---- Ideographs ----

std::u32string ideographs_in_order(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> collator{icu::Collator::createInstance(locale, status)};
  require(U_SUCCESS(status), std::string{"no collator for "} + locale);
  const std::unique_ptr<icu::UnicodeSet> tailored{collator->getTailoredSet(status)};

  std::u32string ideographs;
  for (icu::UnicodeSetIterator member{*tailored}; member.next();) {
    if (!member.isString() && u_hasBinaryProperty(member.getCodepoint(), UCHAR_UNIFIED_IDEOGRAPH)) {
      ideographs += static_cast<char32_t>(member.getCodepoint());
    }
  }
  // Ideographs that compare equal stay in the order of the set, by code point.
  std::ranges::stable_sort(ideographs, [&](UChar32 a, UChar32 b) {
    return collator->compare(icu::UnicodeString{a}, icu::UnicodeString{b}, status) == UCOL_LESS;
  });
  return ideographs;
}

/** The code point of a pair of implicit elements; 0 for other elements. */
char32_t implicit_code(const Element& first, const Element& second) {
  // The second half of a pair may look like a base: U+7B40 ends in 0xFB40. Its zero tertiary tells
  // it apart. For U+20000 the pair is 0xFB84 and 0x8000, and 4 * 0x8000 + 0 gives the code point
  // back.
  if (first.primary < kFirstImplicitBase || first.primary >= kImplicitBasesEnd || first.tertiary == 0) return 0;
  return first.primary % kImplicitBaseSpacing * kImplicitMarker + second.primary % kImplicitMarker;
}

}  // namespace

// Rules must begin with an "&" word, which sets the position. Each text put then becomes the
// position for the next, so in "& D << đ <<< Đ" the last follows đ, not D.
void apply_rules(CollationTable& table, std::u32string_view rules) {
  Elements position;
  while (!rules.empty()) {
    const std::u32string_view relation = take_word(rules);
    const std::u32string_view text = take_word(rules);
    if (relation.starts_with(U'&')) {
      position = table.weigh(text);
      // One primary lower, so that a following "<" takes the letter's own place: with x at 0x30
      // the anchor is 0x2F, x moves to 0x31 and the new letter gets 0x30.
      if (relation == U"&<") --position.back().primary;
    } else {
      // The number of "<" signs is the level. Only the last element changes, so œ after "oe" keeps
      // the element of o.
      position.back() = insert_after(table, position.back(), static_cast<Level>(relation.size()));
      table.entries[decomposed(text)] = position;
    }
  }
}

void add_kana_marks(CollationTable& table) {
  const std::map<char, std::u32string> vowels{{'A', U"あ"}, {'I', U"い"}, {'U', U"う"}, {'E', U"え"}, {'O', U"お"}};

  // The length mark comes before the small kana, an iteration mark between the small and the full-sized.
  const u32 prolonged = free_tertiary_before(table, U"ぁ");
  const u32 repeated_hiragana = free_tertiary_before(table, U"あ");
  const u32 repeated_katakana = free_tertiary_before(table, U"ア");
  for (const Kana& kana : kana_letters()) {
    add_iteration_marks(table, kana.code, kana.hiragana ? U'ゝ' : U'ヽ',
                        kana.hiragana ? repeated_hiragana : repeated_katakana);
    // The name of ん ends in N, so the length mark keeps its own weight after it.
    if (!vowels.contains(kana.last_sound)) continue;
    const Element vowel{table.weigh(vowels.at(kana.last_sound)).at(0).primary, kCommonSecondary, prolonged};
    for (const char32_t mark : {U'ー', U'ｰ'}) table.after_letter[mark][kana.code] = {vowel};
  }
}

void order_ideographs(CollationTable& table, const char* locale) {
  std::map<char32_t, u32> ranks;
  // Ranks count from 1, in the order of the collator.
  for (const char32_t code : ideographs_in_order(locale)) ranks.emplace(code, ranks.size() + 1);
  const Element lead{nls::uca::kFirstLeadPrimary};

  // Radicals and enclosed ideographs follow the ideographs that they are weighed as.
  for (auto& [text, elements] : table.entries) {
    for (size_t i = 0; i + 1 < elements.size(); ++i) {
      // For other elements the code is 0, which is no ideograph and so is never found.
      const auto rank = ranks.find(implicit_code(elements[i], elements[i + 1]));
      if (rank == ranks.end()) continue;
      // The rank takes over the weights of the first half, so it must be written before the lead
      // replaces that half. The extra step of `i` then passes over the rank.
      elements[i + 1] = {rank->second, elements[i].secondary, elements[i].tertiary};
      elements[i++] = lead;
    }
  }
  for (const auto& [code, rank] : ranks) table.entries[{code}] = {lead, {rank, kCommonSecondary, kCommonTertiary}};
}

}  // namespace vornik::nlsdata
