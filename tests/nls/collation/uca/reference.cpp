/*
 * Builds sort keys by the Unicode Collation Algorithm straight from allkeys.txt, as a plain peer
 * for the library's keys. The constructor loads the table, which stays unchanged afterwards. A key
 * starts from the text in NFD, takes the longest listed match at a time, and derives weights for
 * what the table lacks. The weights are then adjusted for variable elements, gathered by level and
 * written out with separators, so that comparing two keys as bytes gives the order.
 */
#include "tests/nls/collation/uca/reference.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <fstream>

#include "tests/nls/collation/unicode/samples.h"

namespace vornik::test {
namespace {

/** The library keeps to the ideographs of Unicode 6.1. */
u32 implicit_base(char32_t code) {
  UVersionInfo age;
  u_charAge(code, age);
  // Version 6.1 becomes 61 and 8.0 becomes 80, so later ideographs fall back to the base for
  // unassigned characters.
  if (!u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH) || age[0] * 10 + age[1] > 61) return 0xFBC0;
  return code >= 0x4E00 && code <= 0xFFFF ? 0xFB40 : 0xFB80;
}

}  // namespace

ReferenceCollator::ReferenceCollator(Variables variables) {
  std::ifstream file{VORNIK_UNICODE_DIR "/allkeys.txt"};
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    if (line.empty() || line[0] == '@') continue;
    auto& elements = table_[parse_code_points(line)];
    for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1)) {
      // Offsets count from the bracket in "[.1234.0020.0002]": the primary begins at 2, the
      // secondary at 7, the tertiary at 12. The fourth weight stays zero until `key` sets it.
      const auto weight = [&](size_t offset) { return u32(std::stoul(line.substr(at + offset, 4), nullptr, 16)); };
      elements.push_back({{weight(2), weight(7), weight(12)}, line[at + 1] == '*'});
    }
  }
  if (variables == Variables::AsMarked) return;
  // CLDR's root order shifts spaces and punctuation only; the symbols, which the table marks too, begin with `.
  const u32 first_symbol = table_.at(u"`").at(0).weights[0];
  for (auto& [text, elements] : table_) {
    for (Element& element : elements) element.variable = element.variable && element.weights[0] < first_symbol;
  }
}

std::vector<std::u16string> ReferenceCollator::listed() const {
  std::vector<std::u16string> texts;
  for (const auto& entry : table_) texts.push_back(entry.first);
  return texts;
}

/** Removes the longest match from `rest`, with the unblocked marks that extend it. */
std::u16string ReferenceCollator::take_match(std::vector<char32_t>& rest) const {
  std::u16string match = utf16(rest[0]);
  std::u16string trial;
  size_t length = 1;
  for (size_t i = 0; i < std::min<size_t>(rest.size(), 3); ++i) {
    // `trial` grows even when it is not listed, so a match of three is found though its first two
    // characters are no entry. With no match at all, one character is still taken, which lets
    // `elements` make progress.
    if (table_.contains(trial += utf16(rest[i]))) std::tie(match, length) = std::pair(trial, i + 1);
  }
  rest.erase(rest.begin(), rest.begin() + length);
  for (size_t i = 0; i < rest.size() && u_getCombiningClass(rest[i]) != 0;) {
    // NFD sorts marks by class, so only a skipped mark of equal class can block. A skipped U+0323
    // (220) blocks U+0316 (220) but not U+0301 (230).
    const bool blocked = i > 0 && u_getCombiningClass(rest[i - 1]) == u_getCombiningClass(rest[i]);
    if (blocked || !table_.contains(match + utf16(rest[i]))) {
      ++i;
      continue;
    }
    match += utf16(rest[i]);
    rest.erase(rest.begin() + i);
  }
  return match;
}

std::vector<ReferenceCollator::Element> ReferenceCollator::elements(std::u16string_view text) const {
  const icu::UnicodeString normal = to_icu(nfd(text));
  std::vector<char32_t> rest;
  for (i32 at = 0; at < normal.length(); at = normal.moveIndex32(at, 1)) rest.push_back(normal.char32At(at));

  std::vector<Element> all;
  while (!rest.empty()) {
    // Saved first, because `take_match` erases it from `rest`.
    const char32_t code = rest[0];
    if (const auto found = table_.find(take_match(rest)); found != table_.end()) {
      all.insert(all.end(), found->second.begin(), found->second.end());
    } else {
      // U+4E00 gives 0xFB40 and 0xCE00; U+20000 gives 0xFB84 and 0x8000.
      all.push_back({{implicit_base(code) + (code >> 15), 0x20, 2}, false});
      all.push_back({{(code & 0x7FFF) | 0x8000}, false});
    }
  }
  return all;
}

std::string ReferenceCollator::key(std::u16string_view text, lxucaparam param) const {
  const u32 weighting = param & LX_COLLATION_VARIABLE_MASK;
  std::vector<u32> levels[4];
  bool after_variable = false;
  for (Element element : elements(text)) {
    // Elements without a primary keep the state, so a mark after a variable element is dropped
    // along with it.
    if (element.weights[0] != 0) after_variable = element.variable;
    if (element.weights[0] + element.weights[2] != 0) element.weights[3] = 0xFFFF;
    // Must follow the line that sets 0xFFFF, since it replaces all four weights: the primary moves
    // to the fourth level, and a mark's zero primary leaves nothing.
    if (after_variable && weighting != LXUCA_NON_IGNORABLE) element = {{0, 0, 0, element.weights[0]}, true};
    if (weighting != LXUCA_SHIFTED) element.weights[3] = 0;
    for (size_t level = 0; level < 4; ++level) {
      if (element.weights[level] != 0) levels[level].push_back(element.weights[level]);
    }
  }
  if ((param & LXUCA_BACKWARD) != 0) std::ranges::reverse(levels[1]);

  constexpr size_t kLevelsByStrength[] = {3, 1, 2, 4};
  // Each separator is as wide as a weight of the level it closes: two bytes after primaries and
  // secondaries, one after tertiaries. Zero weights are never written, so a level that ends early
  // sorts first.
  constexpr size_t kSeparators[] = {0, 2, 2, 1};
  std::string key;
  for (size_t level = 0; level < kLevelsByStrength[param >> 16 & 3]; ++level) {
    key.append(kSeparators[level], '\0');
    for (const u32 weight : levels[level]) {
      if (level != 2) key += static_cast<char>(weight >> 8);
      key += static_cast<char>(weight);
    }
  }
  // Only a key of primaries alone can be empty, since deeper strengths write separators.
  return key.empty() ? std::string(1, '\0') : key;
}

}  // namespace vornik::test
