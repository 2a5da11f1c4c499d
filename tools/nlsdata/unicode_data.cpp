/*
 * Reads the Unicode data files and serves character properties, decompositions, property ranges
 * and default collation entries from them. One reader splits all the files into trimmed fields,
 * and the parsers above it pick columns. Characters and collation entries are parsed on first use
 * and kept until the program ends. Decomposition uses the characters twice, for the mappings and
 * then for the combining classes that order the marks.
 */
#include "tools/nlsdata/unicode_data.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/utf16.h"

namespace vornik::nlsdata {
namespace {

using Record = std::vector<std::string>;

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

Record split_fields(const std::string& line) {
  Record fields;
  // getline yields no field after a final separator, so the extra one keeps an empty last field:
  // "a;b;" gives three fields, not two. Without it, a record with no title mapping would be too
  // short.
  std::istringstream stream(line + ';');
  for (std::string field; std::getline(stream, field, ';');) fields.push_back(trimmed(field));
  return fields;
}

/** The first code point of a field; 0 for an empty field. */
char32_t parse_code_point(const std::string& field) {
  return field.empty() ? 0 : static_cast<char32_t>(std::stoul(field, nullptr, 16));
}

enum CharacterField {
  kCode = 0,
  kName = 1,
  kCategory = 2,
  kCombiningClass = 3,
  kDecomposition = 5,
  kNumericValue = 8,
  kUpper = 12,
  kLower = 13,
  kTitle = 14,
};

UnicodeCharacter parse_character(const Record& record) {
  const std::string& mapping = record.at(kDecomposition);
  // A mapping such as "<compat> 0020 0308" is a compatibility one; the tag is cut off before the
  // code points are parsed.
  const bool tagged = mapping.starts_with('<');
  return {.category = record.at(kCategory),
          .combining_class = static_cast<u8>(std::stoi(record.at(kCombiningClass))),
          .decomposition = parse_code_points(tagged ? mapping.substr(mapping.find('>') + 1) : mapping),
          .compatibility = tagged,
          .numeric_value = record.at(kNumericValue),
          .upper = parse_code_point(record.at(kUpper)),
          .lower = parse_code_point(record.at(kLower)),
          .title = parse_code_point(record.at(kTitle))};
}

std::map<char32_t, UnicodeCharacter> read_characters() {
  std::map<char32_t, UnicodeCharacter> characters;
  for (const Record& record : read_unicode_records("UnicodeData.txt")) {
    const char32_t last = parse_code_point(record.at(kCode));
    // A large range is given by two records. The first is stored like any character, and the last
    // fills up from there: after 4E00, a last record at 9FFF adds 4E01 to 9FFF. This needs the
    // pair to be adjacent and the file in ascending order, which also makes the end the right hint
    // for each insertion.
    const char32_t first = record.at(kName).ends_with(", Last>") ? characters.rbegin()->first + 1 : last;
    const UnicodeCharacter character = parse_character(record);
    for (char32_t code = first; code <= last; ++code) characters.emplace_hint(characters.end(), code, character);
  }
  return characters;
}

void append_decomposition(std::u32string& out, char32_t code, Decomposition kind) {
  // Syllables are decomposed by arithmetic, as their range in the data file has no mappings.
  if (nls::hangul::is_syllable(code)) {
    u16 jamo[nls::hangul::kMostJamo];
    out.append(jamo, jamo + nls::hangul::decompose(static_cast<u16>(code), jamo));
    return;
  }
  const auto found = unicode_characters().find(code);
  if (found == unicode_characters().end() || found->second.decomposition.empty() ||
      (found->second.compatibility && kind == Decomposition::Canonical)) {
    out += code;
    return;
  }
  // The parts may have mappings themselves, hence the recursion: U+01D5 gives U+00DC U+0304, and
  // then U+0055 U+0308 U+0304.
  for (const char32_t part : found->second.decomposition) append_decomposition(out, part, kind);
}

/** The elements of a field such as "[.20B3.0020.0002][*0209.0020.0002]". */
std::vector<DucetElement> parse_elements(const std::string& field) {
  std::vector<DucetElement> elements;
  std::istringstream stream(field);
  for (std::string text; std::getline(stream, text, ']');) {
    DucetElement element{};
    char marker = 0;
    // The closing bracket is already gone, so a piece reads "[*0209.0020.0002". All four
    // conversions must succeed: the mark, which is an asterisk for a variable element, and three
    // hexadecimal weights.
    if (std::sscanf(text.c_str(), "[%c%hx.%hx.%hx", &marker, &element.primary, &element.secondary, &element.tertiary) !=
        4) {
      throw std::runtime_error("malformed collation element " + text);
    }
    element.variable = marker == '*';
    elements.push_back(element);
  }
  return elements;
}

std::vector<DucetEntry> read_ducet() {
  std::vector<DucetEntry> entries;
  for (const Record& record : read_unicode_records("allkeys.txt")) {
    // Lines that start with @ are directives of the file, not entries.
    if (!record[0].starts_with('@')) entries.push_back({parse_code_points(record[0]), parse_elements(record.at(1))});
  }
  return entries;
}

}  // namespace

std::vector<Record> read_unicode_records(std::string_view file_name) {
  const std::string path = VORNIK_UNICODE_DIR "/" + std::string(file_name);
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<Record> records;
  for (std::string line; std::getline(file, line);) {
    // The comment goes before the trimming, so a line with nothing else becomes empty and is
    // skipped. Each record thus has at least one field, and callers may read the first unchecked.
    line = trimmed(line.substr(0, line.find('#')));
    if (!line.empty()) records.push_back(split_fields(line));
  }
  return records;
}

std::u32string parse_code_points(std::string_view field) {
  std::u32string text;
  std::istringstream stream{std::string(field)};
  // Stops at the end or at the first thing that is not a hexadecimal number; an empty field gives
  // an empty text.
  for (u32 code = 0; stream >> std::hex >> code;) text += static_cast<char32_t>(code);
  return text;
}

std::vector<PropertyRange> read_property_ranges(std::string_view file_name) {
  std::vector<PropertyRange> ranges;
  for (const Record& record : read_unicode_records(file_name)) {
    const size_t dots = record[0].find("..");
    // The number ends at the first dot, so "0041..005A" gives 0x41 here. A field without dots is a
    // range of one.
    const char32_t first = parse_code_point(record[0]);
    const char32_t last = dots == std::string::npos ? first : parse_code_point(record[0].substr(dots + 2));
    ranges.push_back({first, last, record.size() > 1 ? record[1] : ""});
  }
  return ranges;
}

const std::map<char32_t, UnicodeCharacter>& unicode_characters() {
  static const auto characters = read_characters();
  return characters;
}

u8 combining_class(char32_t code) {
  const auto found = unicode_characters().find(code);
  // Characters that are not listed count as class 0, so they are never reordered.
  return found == unicode_characters().end() ? 0 : found->second.combining_class;
}

std::u32string decomposed(std::u32string_view text, Decomposition kind) {
  std::u32string out;
  for (const char32_t code : text) append_decomposition(out, code, kind);
  // Marks are ordered after the whole text is decomposed, since a mapping may end in marks that
  // join those behind it. Each run of nonzero classes is sorted by itself: classes 230, 220 become
  // 220, 230. The sort must be stable, because marks of one class keep their order.
  for (auto run = out.begin(); run != out.end();) {
    run = std::find_if(run, out.end(), [](char32_t code) { return combining_class(code) != 0; });
    const auto end = std::find_if(run, out.end(), [](char32_t code) { return combining_class(code) == 0; });
    std::ranges::stable_sort(run, end, {}, combining_class);
    run = end;
  }
  return out;
}

std::u16string utf16_of(std::u32string_view text) {
  std::u16string units;
  for (const char32_t code : text) {
    u16 parts[2];
    // `put` returns how many of the two units it wrote, so just those are appended.
    units.append(parts, parts + nls::utf16::put(parts, nls::utf16::packed(code)));
  }
  return units;
}

const std::vector<DucetEntry>& ducet_entries() {
  static const auto entries = read_ducet();
  return entries;
}

}  // namespace vornik::nlsdata
