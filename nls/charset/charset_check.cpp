#include "nls/charset/charset_check.h"

#include <algorithm>

#include "nls/charset/codecs.h"

namespace vornik::nls {
namespace {

using Table = std::span<const u8>;

bool holds(Table table, u64 offset, u64 size) { return offset + size <= table.size(); }

bool is_empty_or_holds(const lxcsobj& cs, CharsetSlot slot, u64 size) {
  return slot_bytes(cs, slot).empty() || holds(slot_bytes(cs, slot), 0, size);
}

bool has_sound_components(const CompositeObject& composite) {
  const auto is_sound_component = [](const Component& component) {
    const u8 width = static_cast<u8>(component.internal_width);
    return component.designation_length <= sizeof component.designation &&
           component.shift_length <= sizeof component.shift && width <= kMaxCodeBytes &&
           (width == 0) == (component.charset == 0);
  };
  return composite.components[0].charset != 0 && std::ranges::all_of(composite.components, is_sound_component);
}

// ---- Lengths ----

/** The lengths that the class table gives must be ones that the set's converter reads. */
bool has_sound_lengths(const lxcsobj& cs) {
  const auto [shortest, longest] = std::ranges::minmax(cs.classes, {}, [](u16 word) { return class_length(word); });
  if (cs.width > kMaxCodeBytes || class_length(longest) > cs.width) return false;
  if (has(cs, LXCS_FLAG_FIXED_WIDTH) && class_length(shortest) != cs.width) return false;
  if (has(cs, LXCS_FLAG_WIDE_TABLES) && (cs.width != 2 || class_length(shortest) != 2)) return false;
  const bool shifts = is_shift_sensitive(cs);
  switch (codec_of(cs)) {
    case Codec::Table: return !shifts || cs.width > 1;
    case Codec::SupplementaryTable: return cs.width > 1;
    case Codec::Utf8: return !shifts && cs.width >= 3 && class_length(longest) <= 3;
    case Codec::Utf16Be: return !shifts && has(cs, LXCS_FLAG_WIDE_TABLES);
    default: return !shifts && cs.width == kMaxCodeBytes;
  }
}

// ---- Tries ----

class TrieCheck {
 public:
  TrieCheck(const lxcsobj& cs, CharsetSlot slot)
      : cs_(cs),
        trie_(slot_bytes(cs, slot)),
        leaf_entries_(slot == kDecodeSlot ? cs.last_trail + 1 : kByteValues),
        has_wide_leaves_(slot == kDecodeSlot && has(cs, LXCS_FLAG_SUPPLEMENTARY)) {}

  bool passes() const {
    if (trie_.empty()) return true;
    if (!holds(trie_, 0, kTrieLevelBytes)) return false;
    for (u32 first = 0; first < kByteValues; ++first) {
      if (!is_sound(trie_node(trie_.data(), 0, first), longest_character(first) - 1)) return false;
    }
    return true;
  }

 private:
  u32 longest_character(u8 first) const {
    if (has(cs_, LXCS_FLAG_WIDE_TABLES)) return utf16::starts_high(first) ? 4 : 2;
    return class_length(cs_, first) > 1 && !is_shift_sensitive(cs_) ? class_length(cs_, first) : cs_.width;
  }

  /** `following` bytes of the character are left for the walk from this node. */
  bool is_sound(const TrieNode& node, u32 following) const {
    if (node.offset == 0) return true;
    if (node.leaf != 0) {
      return holds(trie_, node.offset, leaf_entries_ * (has_wide_leaves_ && node.wide_leaf != 0 ? 4 : 2));
    }
    if (following < 2 || !holds(trie_, node.offset, kTrieLevelBytes)) return false;
    const std::span level(&trie_node(trie_.data(), node.offset, 0), kByteValues);
    return std::ranges::all_of(level, [&](const TrieNode& next) { return is_sound(next, following - 1); });
  }

  const lxcsobj& cs_;
  Table trie_;
  u64 leaf_entries_;
  bool has_wide_leaves_;
};

// ---- Pages ----

bool is_sound_page(const lxcsobj& cs, Table pages, const PageEntry& page) {
  if (cs.width == 1) return page.flags <= 1 && holds(pages, page.offset, kByteValues);
  if (page.flags == 0) return true;
  const u32 entry_bytes = page.flags & PageEntry::kEntryBytes;
  if (entry_bytes == 0 || entry_bytes > kMaxCodeBytes) return false;
  if ((page.flags & PageEntry::kFourByte) != 0 && entry_bytes < 3) return false;
  if ((page.flags & PageEntry::kBitmap) == 0) return holds(pages, page.offset, kByteValues * entry_bytes);
  if (!holds(pages, page.offset, kPageBitmapBytes)) return false;
  const u8* bitmap = &pages[page.offset];
  const u32 entries = bits_before(bitmap, kByteValues - 1) + (bitmap[kPageBitmapBytes - 1] >> 7);
  return holds(pages, page.offset, kPageBitmapBytes + entries * entry_bytes);
}

bool has_sound_plane(const lxcsobj& cs, Table table, u64 offset) {
  if (!holds(table, offset, kByteValues * sizeof(PageEntry))) return false;
  const Table pages = table.subspan(offset);
  const std::span entries(&page_entry(pages.data(), 0), kByteValues);
  return std::ranges::all_of(entries, [&](const PageEntry& page) { return is_sound_page(cs, pages, page); });
}

bool has_sound_pages(const lxcsobj& cs) {
  const Table table = slot_bytes(cs, kEncodeSlot);
  if (table.empty()) return true;
  if (!has(cs, LXCS_FLAG_SUPPLEMENTARY)) return has_sound_plane(cs, table, 0);
  if (!holds(table, 0, sizeof(PlaneOffsets))) return false;
  for (size_t plane = 0; plane < kByteValues; ++plane) {
    const u32 offset = load<u32>(&table[plane * sizeof(u32)]);
    if (offset != PlaneOffsets::kAbsent && !has_sound_plane(cs, table, sizeof(PlaneOffsets) + offset)) return false;
  }
  return true;
}

// ---- The sub-tables together ----

bool has_sound_mapping_tables(const lxcsobj& cs) {
  const Codec codec = codec_of(cs);
  if (codec == Codec::Table || codec == Codec::SupplementaryTable || codec == Codec::Gb18030) {
    if (slot_bytes(cs, kEncodeSlot).empty() || (cs.width > 1 && slot_bytes(cs, kDecodeSlot).empty())) return false;
  }
  const bool decodes = decodes_by_trie(cs) ? TrieCheck(cs, kDecodeSlot).passes()
                                           : is_empty_or_holds(cs, kDecodeSlot, DecodeMatrix(cs).size_in_bytes());
  return decodes && has_sound_pages(cs);
}

bool has_sound_character_tables(const lxcsobj& cs) {
  const auto holds_case = [&](CharsetSlot slot) {
    return is_empty_or_holds(
        cs, slot, has(cs, LXCS_FLAG_CASE_DELTAS) ? kCaseDeltaCount * sizeof(u32) : cs.counts[slot] * sizeof(CasePair));
  };
  return TrieCheck(cs, kTypeTrieSlot).passes() && TrieCheck(cs, kPropertyTrieSlot).passes() &&
         holds_case(kUpperCaseSlot) && holds_case(kLowerCaseSlot) &&
         is_empty_or_holds(cs, kTwinSlot, (cs.last_twin + 1) * sizeof(u32)) &&
         is_empty_or_holds(cs, kDisplaySlot, kByteValues * sizeof(u16)) &&
         is_empty_or_holds(cs, kFourByteRangeSlot, cs.counts[kFourByteRangeSlot] * sizeof(FourByteRange));
}

}  // namespace

bool is_sound(const lxcsobj& cs) {
  if (is_composite(cs)) return has_sound_components(as_composite(cs));
  return has_tables(cs) && has_sound_lengths(cs) && has_sound_mapping_tables(cs) && has_sound_character_tables(cs);
}

}  // namespace vornik::nls
