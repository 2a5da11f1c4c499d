/*
 * Turns characters and their values into the bytes of a trie, with all levels of nodes in front,
 * the root at offset 0, and the leaves behind them. The entries are sorted by code, so that
 * characters with the same leading bytes lie side by side and each level can be cut into branches.
 * Levels and leaves are first collected by number, which lets equal ones be merged, and numbers
 * become offsets only when everything is written out.
 */
#include "tools/nlsdata/charsets/trie.h"

#include <algorithm>
#include <map>
#include <span>

#include "nls/records/charset_object.h"

namespace vornik::nlsdata {
namespace {

using nls::TrieNode;

/** Parts that are numbered in the order of their arrival; an equal part may get the number of the first. */
template <class Part>
class Pool {
 public:
  // The map keeps the number of the first equal part. Without sharing, a repeated part is still
  // stored again under a new number.
  size_t add(const Part& part, bool share) {
    const auto [known, is_new] = numbers_.try_emplace(part, parts_.size());
    if (share && !is_new) return known->second;
    parts_.push_back(part);
    return parts_.size() - 1;
  }

  const std::vector<Part>& parts() const { return parts_; }

 private:
  std::vector<Part> parts_;
  std::map<Part, size_t> numbers_;
};

// Holds a number and not an offset, so that levels can be compared, and merged, before anything
// has its place. The ordering is what lets a Level be a key in the pool's map.
struct Link {
  enum Kind { Absent, ToLevel, ToLeaf } kind = Absent;
  size_t number = 0;
  auto operator<=>(const Link&) const = default;  // NOLINT(modernize-use-nullptr): a false alarm
};

using Level = std::array<Link, nls::kByteValues>;
using Leaf = std::vector<u32>;

bool is_wide(const Leaf& leaf) { return std::ranges::max(leaf) > 0xFFFF; }

class TrieBuilder {
 public:
  explicit TrieBuilder(const TrieShape& shape) : shape_(shape) {}

  Trie build(std::span<const TrieEntry> sorted) {
    const Level root = level_of(sorted, 0);
    Trie trie;
    // The 1 is the root, which is not in the pool.
    trie.node_bytes = (1 + levels_.parts().size()) * nls::kTrieLevelBytes;
    trie.bytes.append_zeros(trie.node_bytes);
    // Leaves go first, because the nodes written afterwards need their offsets.
    for (const Leaf& leaf : leaves_.parts()) leaf_nodes_.push_back(append_leaf(trie.bytes, leaf));
    store_level(trie.bytes, 0, root);
    for (size_t number = 0; number < levels_.parts().size(); ++number) {
      store_level(trie.bytes, level_offset(number), levels_.parts()[number]);
    }
    return trie;
  }

 private:
  static u32 level_offset(size_t number) { return narrow<u32>((1 + number) * nls::kTrieLevelBytes); }

  Level level_of(std::span<const TrieEntry> entries, u32 depth) {
    Level level;
    while (!entries.empty()) {
      const Mapping& first = entries[0].character;
      const auto differs = [&](const TrieEntry& entry) { return entry.character.byte(depth) != first.byte(depth); };
      const auto branch = entries.first(std::ranges::find_if(entries, differs) - entries.begin());
      // The last byte is looked up in the leaf, so the byte before it links there: at depth 0 for
      // two bytes, at depth 2 for four. This takes the length from the branch's first entry, so
      // the whole branch must share it.
      level[first.byte(depth)] =
          depth + 2 == first.length
              ? Link{Link::ToLeaf, leaves_.add(leaf_of(branch), shape_.shares_equal_parts)}
              : Link{Link::ToLevel, levels_.add(level_of(branch, depth + 1), shape_.shares_equal_parts)};
      entries = entries.subspan(branch.size());
    }
    return level;
  }

  Leaf leaf_of(std::span<const TrieEntry> entries) const {
    Leaf leaf(shape_.last_bytes.last - shape_.last_bytes.first + 1, shape_.hole);
    // at() throws when a last byte lies outside the shape's range.
    for (const TrieEntry& entry : entries) leaf.at(entry.character.last_byte() - shape_.last_bytes.first) = entry.value;
    return leaf;
  }

  /** The node's offset is where the entry of byte 0 would be. */
  TrieNode append_leaf(Bytes& bytes, const Leaf& leaf) const {
    const bool wide = is_wide(leaf);
    const size_t entry_size = wide ? sizeof(u32) : sizeof(u16);
    bytes.align(entry_size);
    // With a first byte of 0x40 and 16-bit entries, a leaf at 0x2000 gets offset 0x1F80; byte 0x41
    // is then found at 0x1F80 + 0x82 = 0x2002.
    const size_t offset = bytes.size() - shape_.last_bytes.first * entry_size;
    for (const u32 value : leaf) wide ? bytes.append(value) : bytes.append(static_cast<u16>(value));
    return {.offset = narrow<u32>(offset), .leaf = 1, .wide_leaf = wide};
  }

  void store_level(Bytes& bytes, size_t offset, const Level& level) const {
    // Absent links are not written and stay the zeros that build() reserved.
    for (const Link& link : level) {
      if (link.kind == Link::ToLeaf) bytes.store(offset, leaf_nodes_[link.number]);
      if (link.kind == Link::ToLevel) bytes.store(offset, TrieNode{.offset = level_offset(link.number)});
      offset += sizeof(TrieNode);
    }
  }

  TrieShape shape_;
  Pool<Level> levels_;
  Pool<Leaf> leaves_;
  std::vector<TrieNode> leaf_nodes_;
};

}  // namespace

Trie build_trie(std::vector<TrieEntry> entries, const TrieShape& shape) {
  if (entries.empty()) return {};
  // Entries with one code keep their order, so the last of them given wins in leaf_of().
  std::ranges::stable_sort(entries, {}, [](const TrieEntry& entry) { return entry.character.code; });
  return TrieBuilder{shape}.build(entries);
}

}  // namespace vornik::nlsdata
