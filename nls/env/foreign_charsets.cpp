// Reversing the byte order of a character set's sub-tables.

#include <span>

#include "lxl.h"
#include "nls/charset/mapping_tables.h"
#include "nls/env/foreign_objects.h"
#include "src/support/heap.h"

namespace vornik::nls {
namespace {

constexpr Layout kTrieNode = "4....";
constexpr Layout kPageEntry = "4..2";

/** Reverses the leaves of a trie towards Unicode. Nodes may share what they lead to, which must turn only once. */
class LeafReverser {
 public:
  LeafReverser(Region trie, const lxcsobj& charset) : trie_(trie), charset_(charset), seen_(trie.size() + 1) {
    if (trie_.require(static_cast<bool>(seen_))) std::fill_n(seen_.data(), trie.size() + 1, false);
  }

  void reverse_under(Region nodes, u32 depth = 0) const {
    constexpr u32 kDeepest = 16;
    if (!seen_ || !trie_.require(depth < kDeepest)) return;
    nodes.for_each(kByteValues, sizeof(TrieNode), [&](Region bytes) {
      const auto node = bytes.read<TrieNode>();
      if (node.offset == 0) return;
      if (node.leaf != 0) return reverse_leaf(node);
      if (is_first_visit(node.offset)) reverse_under(trie_.from(node.offset), depth + 1);
    });
  }

 private:
  bool is_first_visit(size_t offset) const {
    return trie_.require(offset < trie_.size()) && !std::exchange(seen_[offset], true);
  }

  void reverse_leaf(const TrieNode& node) const {
    const Layout value = node.wide_leaf != 0 ? "4" : "2";
    for (size_t byte = charset_.first_trail; byte <= charset_.last_trail; ++byte) {
      const size_t offset = node.offset + byte * record_size(value);
      if (is_first_visit(offset)) trie_.from(offset).reverse(value);
    }
  }

  Region trie_;
  const lxcsobj& charset_;
  HeapBlock<bool> seen_;
};

void reverse_decode_table(Region table, const lxcsobj& charset) {
  if (table.empty()) return;
  const Region values = table.reverse(kTrieNode, decodes_by_trie(charset) ? charset.counts[kDecodeSlot] : 0);
  if (has(charset, LXCS_FLAG_SUPPLEMENTARY)) return LeafReverser(table, charset).reverse_under(table);
  values.reverse_all("2");
}

void reverse_encode_table(Region table, const lxcsobj& charset) {
  if (table.empty()) return;
  if (!has(charset, LXCS_FLAG_SUPPLEMENTARY)) {
    table.reverse(kPageEntry, kByteValues);
    return;
  }
  const Region planes = table.reverse("4", kByteValues);
  auto offsets = table.read<std::array<u32, kByteValues>>();
  std::ranges::sort(offsets);
  for (const u32 offset : std::span(offsets.begin(), std::unique(offsets.begin(), offsets.end())))
    if (offset != PlaneOffsets::kAbsent) planes.from(offset).reverse(kPageEntry, kByteValues);
}

}  // namespace

void reverse_charset_slots(Region object, const Directory& directory) {
  constexpr size_t kSparePairSlots[] = {5, 10};
  const auto& charset = *reinterpret_cast<const lxcsobj*>(object.data());
  if (!directory.slot(kDisplaySlot).empty()) directory.slot(kDisplaySlot).reverse("2", kByteValues);
  for (const size_t slot : {kTypeTrieSlot, kPropertyTrieSlot, kSpareTrieSlot})
    if (const Region trie = directory.slot(slot); !trie.empty())
      trie.reverse(kTrieNode, charset.counts[slot] / sizeof(TrieNode)).reverse_all("2");
  for (const size_t slot : {kCombiningClassSlot, kUpperCaseSlot, kLowerCaseSlot, kPreferredJisSlot, kCodedSortSlot})
    directory.slot(slot).reverse_all("44");
  for (const size_t slot : kSparePairSlots) directory.slot(slot).reverse_all("44");
  directory.slot(kTwinSlot).reverse_all("4");
  directory.slot(kNormalisationSlot).reverse_all("2");
  directory.slot(kDigitValueSlot).reverse_all("4....8");
  directory.slot(kFourByteRangeSlot).reverse_all("442..");
  reverse_decode_table(directory.slot(kDecodeSlot), charset);
  reverse_encode_table(directory.slot(kEncodeSlot), charset);
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" void lxltravnd(void* nodes, void* charset) {
  const auto& record = *static_cast<const lxcsobj*>(charset);
  const std::span<const u8> trie = slot_bytes(record, kDecodeSlot);
  bool stayed_inside = true;
  LeafReverser({const_cast<u8*>(trie.data()), trie.size(), stayed_inside}, record)
      .reverse_under({nodes, kTrieLevelBytes, stayed_inside});
}
