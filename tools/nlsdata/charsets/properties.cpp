/*
 * Folds three Unicode sources, the character list, the property list and the East Asian widths,
 * into two tables with an entry for every code point, and answers lookups from them. Each table is
 * built by the first call that needs it and then kept. Building the type words asks for widths, so
 * the first type word brings both tables into being. Case mapping looks at the type word first and
 * goes to the character list only when a case bit is set.
 */
#include "tools/nlsdata/charsets/properties.h"

#include <vector>

#include "tools/nlsdata/charsets/repertoire.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

constexpr bool is_in_ideographic_plane(char32_t value) { return value >> 16 == 2 || value >> 16 == 3; }

// The exact names come first, because the tests on the first letter would also match them: "Lu"
// has to gain its case bit, while "Lo" falls through to a plain letter.
u16 bits_of_category(const std::string& category) {
  if (category == "Lu") return LXCS_CLASS_LETTER | LXCS_CLASS_UPPER;
  if (category == "Ll") return LXCS_CLASS_LETTER | LXCS_CLASS_LOWER;
  if (category == "Lt") return LXCS_CLASS_LETTER | LXCS_CLASS_UPPER | LXCS_CLASS_LOWER;
  if (category == "Nd") return LXCS_CLASS_DIGIT;
  if (category == "Zs") return LXCS_CLASS_BLANK;
  if (category == "Cc") return LXCS_CLASS_CONTROL;
  if (category[0] == 'L') return LXCS_CLASS_LETTER;
  return category[0] == 'P' || category[0] == 'S' ? LXCS_CLASS_PUNCTUATION : 0;
}

u16 bits_of_property(const std::string& property) {
  if (property == "White_Space") return LXCS_CLASS_SPACE;
  if (property == "ASCII_Hex_Digit") return LXCS_CLASS_HEX_DIGIT;
  return property == "Ideographic" ? LXCS_CLASS_LETTER : 0;
}

std::vector<u8> all_columns() {
  std::vector<u8> columns(kCodePoints, 1);
  for (const auto& [first, last, width] : read_property_ranges("EastAsianWidth.txt")) {
    const u8 count = width == "W" || width == "F" ? 2 : width == "A" ? LXCS_WIDTH_AMBIGUOUS : 1;
    // `last` belongs to the range, hence the + 1 for the exclusive end.
    std::fill(columns.begin() + first, columns.begin() + last + 1, count);
  }
  return columns;
}

std::vector<u16> all_type_words() {
  std::vector<u16> words(kCodePoints);
  for (const auto& [value, character] : unicode_characters()) {
    // The case bits are what lets a mapping be looked up, so circled letters and roman numerals get them too.
    words[value] = bits_of_category(character.category) | (character.upper != 0 ? LXCS_CLASS_LOWER : 0) |
                   (character.lower != 0 ? LXCS_CLASS_UPPER : 0);
  }
  for (const auto& [first, last, property] : read_property_ranges("PropList.txt")) {
    const u16 bits = bits_of_property(property);
    for (char32_t value = first; bits != 0 && value <= last; ++value) words[value] |= bits;
  }
  for (char32_t value = 0; value < kCodePoints; ++value) {
    if (display_columns(value) == 2) words[value] |= LXCS_CLASS_WIDE;
    // Free places of these planes count as ideographs: telling them apart would take more nodes than a trie can have.
    if (is_in_ideographic_plane(value)) words[value] = LXCS_CLASS_LETTER | LXCS_CLASS_WIDE;
  }
  return words;
}

}  // namespace

u16 type_word(char32_t value) {
  static const std::vector<u16> words = all_type_words();
  return words[value];
}

u16 display_columns(char32_t value) {
  static const std::vector<u8> columns = all_columns();
  return columns[value];
}

char32_t simple_case(char32_t value, nls::LetterCase wanted) {
  // Case bits come only from entries of unicode_characters(), so at() finds every value that
  // passes this test.
  if ((type_word(value) & (LXCS_CLASS_UPPER | LXCS_CLASS_LOWER)) == 0) return value;
  const UnicodeCharacter& character = unicode_characters().at(value);
  const char32_t partner = wanted == nls::LetterCase::Upper ? character.upper : character.lower;
  return partner != 0 ? partner : value;
}

}  // namespace vornik::nlsdata
