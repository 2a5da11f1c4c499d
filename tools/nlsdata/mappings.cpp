// The mapping objects: CASE_FOLDING, and BINARY_AI, which takes letters to their small, unaccented forms.

#include <array>
#include <map>

#include "nls/records/mapping_object.h"
#include "tools/nlsdata/families.h"
#include "tools/nlsdata/mappings.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::MappingEntry;
using Mapping = std::map<char32_t, std::u32string>;

constexpr char32_t kFirstSupplementary = 0x10000;

// Takes the common (C) and full (F) foldings and leaves out the simple (S) and Turkic (T) ones, so
// ß becomes ss. Characters that fold to themselves have no entry.
Mapping full_case_folding() {
  Mapping folding;
  for (const auto& record : read_unicode_records("CaseFolding.txt")) {
    const std::string& status = record.at(1);
    if (status == "C" || status == "F") folding[parse_code_points(record[0]).at(0)] = parse_code_points(record.at(2));
  }
  return folding;
}

// Holds only characters that change. A combining mark maps to an empty string, which is a change
// too.
Mapping base_letters() {
  // Hangul syllables have no accents, and the Korean character sets could not hold the jamo they decompose into.
  const auto is_syllable = [](char32_t code) { return code >= U'가' && code <= U'힣'; };
  Mapping mapping;
  for (const auto& [code, character] : unicode_characters()) {
    if (is_syllable(code)) continue;
    if (std::u32string letters = base_letters_of(code); letters != std::u32string{code}) mapping[code] = letters;
  }
  return mapping;
}

/** The tables of one object. What they cannot express stays unchanged. */
class TableBuilder {
 public:
  // A result of one unit goes straight into the entry; none or several become an expansion, so a
  // mark is an expansion of length 0. Left unchanged are BMP characters whose result needs a
  // surrogate pair, and supplementary ones whose result is not exactly one character.
  explicit TableBuilder(const Mapping& mapping) {
    for (const auto& [code, result] : mapping) {
      const std::u16string units = utf16_of(result);
      if (code >= kFirstSupplementary) {
        if (result.size() == 1) add_supplementary(utf16_of({&code, 1}), units);
      } else if (units.size() == result.size()) {
        entry(static_cast<char16_t>(code)) = units.size() == 1 ? MappingEntry{units[0]} : add_expansion(units);
      }
    }
  }

  [[nodiscard]] DataObject object(u16 id, const std::string& name) const {
    Slots slots;
    // These slots hold just a zero word each; the entries of all pages go together into the slot
    // after them.
    for (u32 slot = 0; slot < nls::kMappingPages; ++slot) slots[slot].append(u32{0});
    slots[nls::kMappingPages] = paged_entries(nls::mapping_page_base(id));
    slots[nls::kMappingExpansions] = Bytes::of(expansions_);
    slots[nls::kMappingSupplementary] = Bytes::of(supplementary_);
    lxauxmap record{};
    record.id = id;
    return build_object(LX_OBJECT_AUXILIARY, id, name, record, slots, sizeof record);
  }

 private:
  // Creates the page on first access, so call it only to write: each page in the map is stored in
  // full.
  MappingEntry& entry(char16_t unit) {
    return pages_[unit / nls::kMappingPageEntries][unit % nls::kMappingPageEntries];
  }

  // An expansion is its length followed by its units, one to a word, and the entry holds the index
  // of the length. If ss comes first, it takes words 0 to 2 as 2, 0x73, 0x73, and the next starts
  // at 3. Equal results, such as those of ß and ẞ, share one copy.
  MappingEntry add_expansion(const std::u16string& units) {
    const auto [known, is_new] = expansion_heads_.try_emplace(units, narrow<u16>(expansions_.size()));
    if (is_new) {
      expansions_.push_back(narrow<u32>(units.size()));
      expansions_.insert(expansions_.end(), units.begin(), units.end());
    }
    return {MappingEntry::Tag::Expansion, known->second};
  }

  void add_supplementary(const std::u16string& pair, const std::u16string& result) {
    MappingEntry& block = entry(pair[0]);
    // The first character under a high surrogate reserves a block of zeroed words for all its low
    // surrogates; later ones find it through the entry.
    if (block.unchanged()) {
      block = {MappingEntry::Tag::HighSurrogate, narrow<u16>(supplementary_.size())};
      supplementary_.resize(supplementary_.size() + nls::kMappingBlockEntries);
    }
    u32& packed = supplementary_[block.value() + pair[1] % nls::kMappingBlockEntries];
    // A pair fills both halves: U+10400 folds to U+10428, stored as 0xD801DC28. A single unit
    // leaves the upper half 0.
    for (const char16_t unit : result) packed = packed << 16 | unit;
  }

  [[nodiscard]] Bytes paged_entries(u32 page_base) const {
    Bytes table;
    table.append_zeros(page_base + sizeof(u32));  // no page can start at offset 0
    // The head of the table has a word for each page, with the offset counted from page_base.
    // Pages without entries keep 0 there.
    for (const auto& [high_byte, page] : pages_)
      table.store(high_byte * sizeof(u32), narrow<u32>(table.append_all(page) - page_base));
    return table;
  }

  std::map<u32, std::array<MappingEntry, nls::kMappingPageEntries>> pages_;
  std::map<std::u16string, u16> expansion_heads_;
  std::vector<u32> expansions_;
  std::vector<u32> supplementary_;
};

}  // namespace

// Decomposes first and lowers each part afterwards: É becomes E and U+0301, the mark is dropped,
// and E gives e. A `lower` of 0 means that the part has no small form and stands for itself.
std::u32string base_letters_of(char32_t code) {
  std::u32string letters;
  for (const char32_t part : decomposed({&code, 1})) {
    const UnicodeCharacter& character = unicode_characters().at(part);
    if (!character.category.starts_with('M')) letters += character.lower != 0 ? character.lower : part;
  }
  return letters;
}

DataObjects mapping_objects() {
  return {TableBuilder{base_letters()}.object(LX_ID_BASE_LETTERS, "BINARY_AI"),
          TableBuilder{full_case_folding()}.object(LX_ID_CASE_FOLDING, "CASE_FOLDING")};
}

}  // namespace vornik::nlsdata
