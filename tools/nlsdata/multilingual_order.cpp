/*
 * Packs a multilingual order into a sort's key tables. Each BMP unit gets one 32-bit value: a
 * plain key, two implicit primaries packed together, or a tag with an index into the expansions,
 * contractions, contexts or a plane's supplementary block. Characters are placed first;
 * contractions and contexts then replace the values of their characters, whose own keys are read
 * again from the order. Once everything is built, the tables and matching options go to the
 * builder.
 */
#include "tools/nlsdata/multilingual_order.h"

#include <algorithm>

#include "src/support/bytes.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::MultilingualOption;
using nls::SortTable;
using nls::SortTag;

constexpr char32_t kUnits = 0x10000;
constexpr char32_t kLowSurrogates = 0x400;

void store_text(u8* field, size_t room, std::u16string_view text) {
  require(text.size() * sizeof(u16) <= room, "a contraction or context is too long");
  for (size_t at = 0; at < text.size(); ++at) store_big_endian<u16>(field + at * sizeof(u16), text[at]);
}

class KeyTables {
 public:
  explicit KeyTables(const MultilingualOrder& order) : order_(order) {
    for (const auto& [character, keys] : order.characters) {
      if (character < kUnits) {
        values_[character] = value_of(keys);
      } else {
        add_supplementary(character, value_of(keys));
      }
    }
    for (const auto& [first, keys] : order.contractions) add_contractions(first, keys);
    for (const auto& [character, keys] : order.contexts) add_contexts(character, keys);
  }

  void write(SortBuilder& builder) const {
    builder.set_trie(SortTable::Keys, values_);
    builder.set(SortTable::KeyContractions, contractions_);
    builder.set(SortTable::KeyExpansions, expansions_);
    builder.set(SortTable::KeyContexts, contexts_);
    builder.set(SortTable::SupplementaryKeys, supplementary_);
    builder.set(SortTable::Latin1Keys, latin1_keys());
    builder.enable(MultilingualOption::Expansions);
    builder.enable(MultilingualOption::Latin1Keys);
    if (!contractions_.empty()) builder.enable(MultilingualOption::Contractions);
    if (!contexts_.empty()) builder.enable(MultilingualOption::ContextKeys);
  }

 private:
  static bool is_implicit_pair(const Keys& keys) {
    const auto has_lowest_weights = [](u32 key) { return key == make_key(key >> 16, 1, 1); };
    return keys.size() == 2 && keys[0] >= nls::kFirstImplicitKey && std::ranges::all_of(keys, has_lowest_weights);
  }

  // An empty list becomes an expansion with a count of 0, which keeps it apart from the 0 of an
  // unmapped character.
  u32 value_of(const Keys& keys) {
    if (keys.size() == 1 && keys[0] < nls::kFirstTaggedKey) return keys[0];
    // The packed form has no room for lower weights, so only pairs whose weights are all 1
    // qualify: primaries P and 0x8005 become P << 16 | 0x8005.
    if (is_implicit_pair(keys)) return make_key(keys[0] >> 16, 0, 0) | keys[1] >> 16;
    require(keys.size() <= nls::kMaxExpansionKeys, "an expansion is too long");
    // Equal lists share one run, found by the index of its count. A first list of two keys fills
    // elements 0 to 2, so the next starts at 3.
    const auto [known, is_new] = expansion_heads_.try_emplace(keys, expansions_.size());
    if (is_new) {
      expansions_.push_back(narrow<u16>(keys.size()));
      expansions_.insert(expansions_.end(), keys.begin(), keys.end());
    }
    return tagged(SortTag::Expansion, narrow<u16>(known->second));
  }

  /** Characters come in ascending order, so a plane's block and a high surrogate's keys grow at the table's end. */
  void add_supplementary(char32_t character, u32 value) {
    const size_t plane = character / kUnits - 1;
    // The plane words come first in the table, so no block has offset 0 and 0 can mean that none
    // exists. The offset is in bytes.
    if (supplementary_[plane] == 0) supplementary_[plane] = narrow<u32>(supplementary_.size() * sizeof(u32));
    const size_t block = supplementary_[plane] / sizeof(u32);
    u32& tag = values_[utf16_of({&character, 1})[0]];
    if (tag == 0) {
      // The index counts from the plane's block to fit 16 bits: the last of 64 high surrogates
      // starts at 63 * 1024 = 64512.
      tag = tagged(SortTag::HighSurrogate, narrow<u16>(supplementary_.size() - block));
      supplementary_.resize(supplementary_.size() + kLowSurrogates);
    }
    supplementary_[block + nls::index_of(tag) + character % kLowSurrogates] = value;
  }

  u32 own_key(char16_t character) const {
    const Keys& keys = order_.characters.at(character);
    require(keys.size() == 1, "a character with contractions or contexts has more than one key");
    return keys[0];
  }

  void add_contractions(char16_t first, const std::map<std::u16string, u32>& keys) {
    std::vector<std::pair<std::u16string, u32>> chain{keys.begin(), keys.end()};
    // Longer texts go first, so that a shorter one can't hide them. The character alone ends the
    // chain, with `more` false: for C, the chain is CH, Ch, C.
    std::ranges::stable_sort(chain, std::ranges::greater{}, [](const auto& link) { return link.first.size(); });
    chain.emplace_back(std::u16string{first}, own_key(first));

    values_[first] = tagged(SortTag::Contraction, narrow<u16>(contractions_.size()));
    for (const auto& [text, key] : chain) {
      nls::KeyContraction entry{.key = key, .more = text.size() > 1, .length = narrow<u8>(text.size() * sizeof(u16))};
      store_text(entry.text, sizeof entry.text, text);
      contractions_.push_back(entry);
    }
  }

  void add_contexts(char16_t character, std::map<std::u16string, u32> keys) {
    // The empty context sorts first in the map, so the entry that the tag points to holds the
    // character's own key, and its span counts the contexts after it.
    keys[u""] = own_key(character);
    const size_t first = contexts_.size();
    values_[character] = tagged(SortTag::Context, narrow<u16>(first));
    for (const auto& [context, key] : keys) {
      nls::KeyContext entry{.key = key};
      store_text(entry.context, sizeof entry.context, context);
      store_big_endian<u16>(entry.character, character);
      contexts_.push_back(entry);
    }
    contexts_[first].span = narrow<u8>(keys.size() - 1);
  }

  std::vector<nls::Latin1Key> latin1_keys() const {
    std::vector<nls::Latin1Key> table;
    for (char16_t character = 0; character <= 0xFF; ++character) {
      const u32 value = values_[character];
      // Two-key expansions are written out in place; other values, tagged ones included, are
      // copied with 0 as second key.
      const bool is_pair = nls::tag_of(value) == SortTag::Expansion && order_.characters.at(character).size() == 2;
      const u32* keys = is_pair ? order_.characters.at(character).data() : nullptr;
      table.push_back(is_pair ? nls::Latin1Key{keys[0], keys[1]} : nls::Latin1Key{value, 0});
    }
    return table;
  }

  const MultilingualOrder& order_;
  std::vector<u32> values_ = std::vector<u32>(kUnits);
  std::vector<u32> supplementary_ = std::vector<u32>(nls::kSupplementaryPlanes);
  std::vector<u32> expansions_;
  std::map<Keys, size_t> expansion_heads_;
  std::vector<nls::KeyContraction> contractions_;
  std::vector<nls::KeyContext> contexts_;
};

}  // namespace

void write_key_tables(const MultilingualOrder& order, SortBuilder& builder) { KeyTables{order}.write(builder); }

}  // namespace vornik::nlsdata
