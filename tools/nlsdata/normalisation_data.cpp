/*
 * Builds the library's normalisation data from Unicode's character data as two byte tables, one of
 * combining classes and one for decomposing and composing. For decomposition, StringPool lays out
 * the strings and gives each character a number, which decomposition_part() files in a trie of
 * pages. For composition, CompositionTrie links states by pointer while it reads the pairs, and
 * only pack() gives them positions. normalisation_table() joins the two, and the first part
 * records where the second begins.
 */
#include "tools/nlsdata/normalisation_data.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "nls/charset/utf16.h"
#include "nls/records/charset_object.h"
#include "nls/records/normalisation_tables.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::CompositionNode;
using nls::NormalisationTable;

constexpr size_t kPageSize = NormalisationTable::kPageSize;

/** Both tries are keyed by these. */
std::vector<u8> big_endian_bytes(char32_t code) {
  std::vector<u8> bytes;
  // U+00C5 gives 00 C5 and U+1D15E gives D8 34 DD 5E. No two-byte key begins with a surrogate's
  // byte, so no key is the start of another and a trie entry is never both a link and a value.
  for (const char16_t unit : utf16_of({&code, 1})) bytes.insert(bytes.end(), {u8(unit >> 8), u8(unit)});
  return bytes;
}

// ---- Decomposition ----

/** A string of the pool: its count, then its units. */
std::u16string counted(const std::u32string& text) {
  const std::u16string units = utf16_of(text);
  return char16_t{narrow<u16>(units.size())} + units;
}

/** The strings before the split and after it, and the node of each character that decomposes. */
class StringPool {
 public:
  // The order of the loops matters. Twins need equal offsets, so they go in first, and the last
  // loop adds split() to its offsets, which is right only once before_ has stopped growing. A node
  // is thus negative for twins, below the split for a compatibility decomposition alone, and from
  // the split on where both forms agree.
  StringPool() {
    std::map<char32_t, std::u16string> canonical;
    std::map<char32_t, std::u16string> compatibility;
    for (const auto& [code, character] : unicode_characters()) {
      if (character.decomposition.empty()) continue;
      if (!character.compatibility) canonical[code] = counted(decomposed({&code, 1}));
      compatibility[code] = counted(decomposed({&code, 1}, Decomposition::Compatibility));
    }
    for (const auto& [code, text] : canonical) {
      if (text != compatibility[code]) nodes_[code] = -add_twins(compatibility[code], text);
    }
    for (const auto& [code, text] : compatibility) {
      if (!canonical.contains(code)) nodes_[code] = add(before_, text);
    }
    for (const auto& [code, text] : canonical) {
      if (!nodes_.contains(code)) nodes_[code] = split() + add(after_, text);
    }
  }

  const std::map<char32_t, i32>& nodes() const { return nodes_; }
  i32 split() const { return narrow<i32>(before_.size()); }
  std::u16string words() const { return before_ + after_; }

 private:
  // Equal strings are stored once: U+00C5 and U+212B both come to 0002 0041 030A and share an
  // offset.
  static i32 add(std::u16string& half, const std::u16string& text) {
    if (half.find(text) == std::u16string::npos) half += text;
    return narrow<i32>(half.find(text));
  }

  /** Puts two strings at the same offset of their halves. */
  i32 add_twins(const std::u16string& compatibility, const std::u16string& canonical) {
    // The shorter half is padded with zeros. Past the minimum, halves of 300 and 280 units both
    // grow to 300, and node -300 means offset 300 in either half.
    const size_t offset = std::max({before_.size(), after_.size(), kFirstTwinOffset});
    before_.resize(offset);
    after_.resize(offset);
    before_ += compatibility;
    after_ += canonical;
    return narrow<i32>(offset);
  }

  // Keeps the negated offset below kNoEntry, so that the node of twins can't pass for an empty
  // entry.
  static constexpr size_t kFirstTwinOffset = 1 - NormalisationTable::kNoEntry;
  std::u16string before_;
  std::u16string after_;
  std::map<char32_t, i32> nodes_;
};

Bytes decomposition_part() {
  const StringPool pool;
  NormalisationTable table{};
  std::ranges::fill(table.pages, NormalisationTable::kNoEntry);
  std::deque<i16> nodes;  // growing it leaves pointers valid
  for (const auto& [code, value] : pool.nodes()) {
    const std::vector<u8> bytes = big_endian_bytes(code);
    i16* node = &table.pages[bytes[0]];
    for (const u8 byte : std::span{bytes}.subspan(1)) {
      // An entry on the way holds the start of the next page. For U+00C5, pages[0x00] leads to a
      // page whose entry 0xC5 takes the value.
      if (*node == NormalisationTable::kNoEntry) {
        *node = narrow<i16>(nodes.size());
        nodes.resize(nodes.size() + kPageSize, NormalisationTable::kNoEntry);
      }
      node = &nodes[*node + byte];
    }
    *node = narrow<i16>(value);
  }
  table.node_count = narrow<i16>(nodes.size());
  table.split = narrow<u16>(pool.split());
  // Counted in 16-bit units from the start of the header, so nothing else may go between the parts
  // appended below and the trie.
  table.composition_offset = narrow<u16>(sizeof table / sizeof(u16) + nodes.size() + pool.words().size());

  Bytes part;
  part.append(table);
  part.append_all(nodes);
  part.append_all(pool.words());
  return part;
}

// ---- Composition ----

/** The trie before it is packed. A composite that takes further marks goes on in the state that it has as a starter. */
class CompositionTrie {
 public:
  CompositionTrie() {
    std::set<char32_t> excluded;
    for (const PropertyRange& range : read_property_ranges("DerivedNormalizationProps.txt")) {
      if (range.value != "Full_Composition_Exclusion") continue;
      for (char32_t code = range.first; code <= range.last; ++code) excluded.insert(code);
    }
    for (const auto& [code, character] : unicode_characters()) {
      // The exclusions include the canonical decompositions to a single character, such as that of
      // U+212B, so at(1) finds a second one.
      if (character.decomposition.empty() || character.compatibility || excluded.contains(code)) continue;
      add(character.decomposition.at(0), character.decomposition.at(1), code);
    }
  }

  Bytes pack() {
    std::vector<CompositionNode> nodes(place_states());
    // Taken before any result is appended: links stay below this count and results start at it,
    // which tells them apart.
    const nls::CompositionTable table{narrow<u16>(nodes.size())};
    for (const State& state : states_) {
      for (const auto& [byte, next] : state.next) nodes[state.base + byte] = {next->base, state.base};
      for (const auto& [byte, composite] : state.composites) {
        nodes[state.base + byte] = {narrow<u16>(nodes.size()), state.base};
        append_result(nodes, composite);
      }
    }
    nodes.emplace_back();  // any result may be read as two nodes

    Bytes part;
    part.append(table);
    part.append_all(nodes);
    return part;
  }

 private:
  struct State {
    std::map<u8, State*> next;
    std::map<u8, char32_t> composites;
    u16 base = 0;
  };

  State* follow(State* state, std::span<const u8> bytes) {
    for (const u8 byte : bytes) {
      State*& next = state->next[byte];
      if (next == nullptr) next = &states_.emplace_back();
      state = next;
    }
    return state;
  }

  // For U+0041 with U+030A the path is 00, 41, 03, and the state reached maps 0A to U+00C5.
  void add(char32_t starter, char32_t mark, char32_t composite) {
    State* state = starters_[starter] = follow(&states_.front(), big_endian_bytes(starter));
    const std::vector<u8> bytes = big_endian_bytes(mark);
    follow(state, std::span{bytes}.first(bytes.size() - 1))->composites[bytes.back()] = composite;
  }

  /** Gives each state the lowest base of its own at which its nodes are free. Returns the nodes that states can reach.
   */
  size_t place_states() {
    std::set<size_t> bases;
    std::vector<bool> taken(UINT16_MAX + kPageSize);
    for (State& state : states_) {
      std::vector<u8> bytes;
      for (const auto& [byte, next] : state.next) bytes.push_back(byte);
      for (const auto& [byte, composite] : state.composites) bytes.push_back(byte);
      // The insertion is reached only when no node collides, so a base that was passed over isn't
      // recorded. Bases must differ even where nodes don't collide, because each node names its
      // owner by base. The root is placed first and gets 0.
      const auto collides = [&](u8 byte) { return taken[state.base + byte]; };
      while (std::ranges::any_of(bytes, collides) || !bases.insert(state.base).second) ++state.base;
      for (const u8 byte : bytes) taken[state.base + byte] = true;
    }
    return *bases.rbegin() + kPageSize;
  }

  void append_result(std::vector<CompositionNode>& nodes, char32_t composite) const {
    const std::u16string units = utf16_of({&composite, 1});
    // 0 can mean no continuation because the root holds that base.
    const u16 continuation = starters_.contains(composite) ? starters_.at(composite)->base : 0;
    require(units.size() == 1 || continuation == 0, "a supplementary composite takes further marks");
    for (const char16_t unit : units) nodes.push_back({unit, continuation});
  }

  // Starts with the root. A deque that grows at its end leaves its elements in place, so the State
  // pointers stay valid.
  std::deque<State> states_{1};
  std::map<char32_t, State*> starters_;
};

}  // namespace

Bytes combining_class_table() {
  // Sorted by the packed form, not by code point. A character without an entry has class 0.
  std::map<u32, u8> classes;
  for (const auto& [code, character] : unicode_characters()) {
    if (character.combining_class != 0) classes[nls::utf16::packed(code)] = character.combining_class;
  }
  Bytes table;
  for (const auto& [code, combining] : classes) table.append(nls::CombiningClass{code, combining});
  return table;
}

Bytes normalisation_table() {
  Bytes table = decomposition_part();
  table.append_all(CompositionTrie{}.pack());
  return table;
}

}  // namespace vornik::nlsdata
