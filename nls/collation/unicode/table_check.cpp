/*
 * Follows the indices in a character set's normalisation data as a lookup would and reports
 * whether they stay inside it. has_sound_normalisation first measures the regions behind the
 * header; only then does DecompositionCheck walk the pages to their strings and is_sound_trie scan
 * the composition nodes, both relying on those sizes.
 */
#include "nls/collation/unicode/table_check.h"

#include <algorithm>
#include <span>

#include "nls/charset/utf16.h"
#include "nls/records/charset_object.h"
#include "nls/records/normalisation_tables.h"

namespace vornik::nls::unicode {
namespace {

constexpr u32 kPageSize = NormalisationTable::kPageSize;

class DecompositionCheck {
 public:
  DecompositionCheck(const NormalisationTable& table, u32 pool_words)
      : table_(table), pool_(table.pool(), pool_words) {}

  bool passes() {
    for (u32 byte = 0; byte < kPageSize; ++byte) {
      // The pair D83D DE00 is keyed as D8, 3D, DE, 00: three bytes follow the first byte of a high
      // surrogate, one follows that of another unit.
      const u32 bytes_left = utf16::starts_high(static_cast<u8>(byte)) ? 3 : 1;
      if (!is_page(table_.pages[byte], bytes_left)) return false;
    }
    return true;
  }

 private:
  // The unit at the index is the string's length. In a pool of 10, index 7 can hold length 2, in
  // places 8 and 9, but not 3.
  [[nodiscard]] bool is_string(u32 index) const { return index < pool_.size() && pool_[index] < pool_.size() - index; }

  [[nodiscard]] bool is_last_node(i32 node) const {
    if (node == NormalisationTable::kNoEntry) return true;
    // A negative node names two strings: with a split of 100, -5 means 5 for compatibility and 105
    // for canonical.
    return node >= 0 ? is_string(node) : is_string(-node) && is_string(table_.split - node);
  }

  bool is_page(i32 page, u32 bytes_left) {
    if (page < 0) return true;
    if (page + i32{kPageSize} > table_.node_count || ++visits_ > kMostVisits) return false;
    return std::ranges::all_of(std::span{table_.nodes() + page, kPageSize}, [&](i32 node) {
      return bytes_left == 1 ? is_last_node(node) : is_page(node, bytes_left - 1);
    });
  }

  /** Pages that lead to one another could keep the walk busy for hours. All of Unicode would take fewer than these. */
  static constexpr u32 kMostVisits = 8192;

  const NormalisationTable& table_;
  std::span<const u16> pool_;
  u32 visits_ = 0;
};

bool is_sound_trie(std::span<const CompositionNode> nodes, u32 threshold) {
  const auto is_state = [&](u32 state) { return state + kPageSize <= nodes.size(); };
  for (u32 index = 0; index < nodes.size(); ++index) {
    const auto [base, check] = nodes[index];
    // The check is the state that owns the node: index 0x341 with check 0x300 is reached by byte
    // 0x41.
    if (index - check >= kPageSize) continue;  // no byte leads here
    // Below the threshold, base is the next state and needs a full page of nodes. From the
    // threshold on, base and base + 1 must both exist, and the check at base is a state.
    if (base < threshold ? !is_state(base) : base + 1U >= nodes.size() || !is_state(nodes[base].check)) return false;
  }
  return threshold != 0 && is_state(0);
}

}  // namespace

bool has_sound_normalisation(const lxcsobj& charset) {
  const std::span<const u8> bytes = slot_bytes(charset, kNormalisationSlot);
  if (bytes.empty()) return true;
  if (bytes.size() < sizeof(NormalisationTable) || charset.offsets[kNormalisationSlot] % sizeof(u16) != 0) return false;

  const auto& table = *reinterpret_cast<const NormalisationTable*>(bytes.data());
  // The offset counts 16-bit words from the table's start; what header and nodes leave before it
  // is the pool. An offset that is too small shows as a negative size.
  const i64 pool_words = table.composition_offset - i64{sizeof table / sizeof(u16)} - table.node_count;
  const u64 trie_offset = table.composition_offset * sizeof(u16) + sizeof(CompositionTable);
  if (table.node_count < 0 || pool_words < 0 || trie_offset > bytes.size()) return false;
  const std::span nodes{table.composition().nodes(), (bytes.size() - trie_offset) / sizeof(CompositionNode)};
  return DecompositionCheck{table, static_cast<u32>(pool_words)}.passes() &&
         is_sound_trie(nodes, table.composition().threshold);
}

}  // namespace vornik::nls::unicode
