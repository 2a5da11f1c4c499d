// The check of a character set: its lookups follow offsets untested, and conversions size buffers by its width.

#include <bit>

#include "nls/charset/mapping_tables.h"
#include "nls/env/object_check.h"

namespace vornik::nls {
namespace {

/** A component is converted by way of its own set, which must not lead back here. */
bool is_sound_component(const Component& component, u16 own_id) {
  // Only the low byte of the field is the width.
  const u32 width = component.internal_width % kByteValues;
  // Besides the set itself, every id from LXCS_ID_ISO2022JP_FULLKANA upwards is refused as a
  // component.
  const bool is_plain_set = component.charset != own_id && component.charset < LXCS_ID_ISO2022JP_FULLKANA;
  return component.designation_length <= sizeof component.designation &&
         component.shift_length <= sizeof component.shift &&
         (component.charset == 0 || (is_plain_set && width >= 1 && width <= kMaxCodeBytes));
}

bool is_sound_composite(const CompositeObject& set) {
  // The first component must be present. Later ones may have a set of 0, but their lengths are
  // still checked.
  return set.components[0].charset != 0 && set.widest_external != 0 &&
         std::ranges::all_of(set.components, [&](const Component& c) { return is_sound_component(c, set.id); });
}

/** The width of a set whose encoding is written in code; 0 for a table set. */
u32 coded_width(const lxcsobj& cs) {
  // The width stored in such an object must match the one given here, since the code that handles
  // these encodings does not depend on its tables for it.
  switch (cs.id) {
    case LXCS_ID_AL16UTF16: return 2;
    case LXCS_ID_UTF8: return 3;
    case LXCS_ID_UTFE:
    case LXCS_ID_AL32UTF8:
    case LXCS_ID_GB18030: return 4;
    default: return 0;
  }
}

bool flags_suit_width(const lxcsobj& cs) {
  constexpr u32 kUtf8UnitBytes = 3;
  constexpr lxcsflags kMultibyteOnly = LXCS_FLAG_SHIFT_SENSITIVE | LXCS_FLAG_WIDE_TABLES | LXCS_FLAG_SUPPLEMENTARY;
  const bool is_wide = has(cs, LXCS_FLAG_WIDE_TABLES);
  // A width of 0 or above the longest code is refused at once, as are multibyte features in a
  // single-byte set.
  if (cs.width == 0 || cs.width > kMaxCodeBytes || (cs.width == 1 && has(cs, kMultibyteOnly))) return false;
  if (coded_width(cs) != 0 && (cs.width != coded_width(cs) || is_shift_sensitive(cs))) return false;
  if (has(cs, LXCS_FLAG_UTF8_BASED) && cs.width < kUtf8UnitBytes) return false;
  // With equal codes for shifting in and out, the two shifts could not be told apart.
  if (is_shift_sensitive(cs) && (is_wide || cs.shift_in == cs.shift_out)) return false;
  // Wide tables need a width of exactly 2, and AL16UTF16 must have them.
  if (is_wide ? cs.width != 2 : cs.id == LXCS_ID_AL16UTF16) return false;
  // The replacement is written in place of a character, so it has to fit in the space planned for
  // one.
  return code_length(cs.replacement_code) <= cs.width;
}

bool classes_suit_width(const lxcsobj& cs) {
  // In a uniform set each class must give exactly the width of the set. Elsewhere shorter
  // characters are normal and only longer ones are refused.
  const bool is_uniform = has(cs, LXCS_FLAG_FIXED_WIDTH | LXCS_FLAG_WIDE_TABLES);
  return std::ranges::all_of(cs.classes, [&](u16 word) {
    return is_uniform ? class_length(word) == cs.width : class_length(word) <= cs.width;
  });
}

/** `bytes_left` counts the bytes that a character may have after the one that chose the node. */
void check_node(Region trie, const TrieNode& node, u32 bytes_left, const auto& leaf_size) {
  // An offset of 0 means that no character continues this way. Any other node needs at least one
  // more byte to choose from it.
  if (node.offset == 0 || !trie.require(bytes_left != 0)) return;
  if (node.leaf != 0) {
    trie.part(node.offset, leaf_size(node));
    return;
  }
  // bytes_left shrinks at each level, so the descent ends even if offsets lead back to an earlier
  // node.
  trie.from(node.offset).for_each(kByteValues, sizeof(TrieNode), [&](Region next) {
    if (trie.is_sound()) check_node(trie, next.read<TrieNode>(), bytes_left - 1, leaf_size);
  });
}

void check_trie(Region trie, const auto& longest_character, const auto& leaf_size) {
  // A missing trie is allowed here. check_charset decides which sets can't do without their
  // conversion tables.
  if (trie.empty()) return;
  for (u32 first = 0; first < kByteValues; ++first)
    check_node(trie, trie.read<TrieNode>(first * sizeof(TrieNode)), longest_character(first) - 1, leaf_size);
}

void check_word_trie(Region trie, const lxcsobj& cs) {
  const auto longest_character = [&](u32 first) -> u32 {
    if (has(cs, LXCS_FLAG_WIDE_TABLES)) return kMaxCodeBytes;  // a surrogate pair
    // A shift-sensitive set uses its full width because the class of the first byte does not
    // settle the length there. The minimum of 2 leaves one byte to follow in any case.
    return std::max<u32>(2, is_shift_sensitive(cs) ? cs.width : class_length(cs.classes[first]));
  };
  check_trie(trie, longest_character, [](const TrieNode&) { return kByteValues * sizeof(u16); });
}

void check_decode_table(Region table, const lxcsobj& cs) {
  // A matrix is one block, so comparing its calculated size with the slot is enough.
  if (!decodes_by_trie(cs)) {
    table.require(DecodeMatrix(cs).size_in_bytes() <= table.size());
    return;
  }
  // Leaves end at the last trail byte. With a last_trail of 254 there are 255 entries, which take
  // 510 bytes as u16 or 1020 as u32.
  const auto leaf_size = [&](const TrieNode& node) {
    return (cs.last_trail + size_t{1}) *
           (node.wide_leaf != 0 && has(cs, LXCS_FLAG_SUPPLEMENTARY) ? sizeof(u32) : sizeof(u16));
  };
  check_trie(
      table, [](u32) { return kMaxCodeBytes; }, leaf_size);
}

void check_page(Region pages, const PageEntry& entry, const lxcsobj& cs) {
  if (cs.width == 1) pages.part(entry.offset, kByteValues);  // read whatever the flags say
  if (entry.flags == 0) return;
  const u32 entry_size = entry.flags & PageEntry::kEntryBytes;
  // An entry wider than the set would overrun buffers that are sized by the set's width.
  pages.require(entry_size >= 1 && entry_size <= cs.width);
  if ((entry.flags & PageEntry::kFourByte) != 0)
    pages.require(entry_size >= kMaxCodeBytes - 1 && cs.width == kMaxCodeBytes);

  Region page = pages.from(entry.offset);
  size_t entries = kByteValues;
  // With a bitmap the page stores entries only for the bits that are set, right after the bitmap.
  // For 40 bits and entries of 2 bytes that is 80 bytes, where a full page has 512.
  if ((entry.flags & PageEntry::kBitmap) != 0) {
    entries = 0;
    page = page.for_each(kPageBitmapBytes, 1, [&](Region bits) { entries += std::popcount(bits.read<u8>()); });
  }
  page.part(0, entries * entry_size);
}

void check_encode_table(Region table, const lxcsobj& cs) {
  const auto check_plane = [&](Region pages) {
    pages.for_each(kByteValues, sizeof(PageEntry),
                   [&](Region entry) { check_page(pages, entry.read<PageEntry>(), cs); });
  };
  // An empty table passes for a multibyte set only, since one that really needs it is refused in
  // check_charset.
  if (table.empty() && cs.width != 1) return;
  if (!has(cs, LXCS_FLAG_SUPPLEMENTARY)) return check_plane(table);
  // Supplementary sets begin with 256 offsets, one for each plane, counted from the end of that
  // list. Absent planes are skipped.
  table.for_each(kByteValues, sizeof(u32), [&](Region offset) {
    if (offset.read<u32>() != PlaneOffsets::kAbsent) check_plane(table.from(sizeof(PlaneOffsets) + offset.read<u32>()));
  });
}

void check_lists(const Directory& directory, const lxcsobj& cs) {
  // Lists are optional, so an empty slot passes. One that is present must hold as many bytes as
  // the object's own counts promise.
  const auto holds = [&](size_t slot, size_t bytes) {
    if (!directory.slot(slot).empty()) directory.slot(slot).part(0, bytes);
  };
  holds(kDisplaySlot, kByteValues * sizeof(u16));
  // last_twin is an index and not a count, hence the extra entry.
  holds(kTwinSlot, (cs.last_twin + size_t{1}) * sizeof(u32));
  holds(kFourByteRangeSlot, cs.counts[kFourByteRangeSlot] * sizeof(FourByteRange));
  for (const size_t slot : {kUpperCaseSlot, kLowerCaseSlot})
    holds(slot, has(cs, LXCS_FLAG_CASE_DELTAS) ? kCaseDeltaCount * sizeof(u32) : cs.counts[slot] * sizeof(CasePair));
}

}  // namespace

void check_charset(Region object, const Directory& directory) {
  // The header is read straight from the object's bytes, so the caller must have made sure that a
  // whole lxcsobj is there.
  const auto& cs = *reinterpret_cast<const lxcsobj*>(object.data());
  // A composite set is checked by its components alone and has none of the tables below.
  if (is_composite(cs)) {
    object.require(coded_width(cs) == 0 && is_sound_composite(as_composite(cs)));
    return;
  }
  // The ids of the sets without tables belong to built-in objects.
  if (!object.require(has_tables(cs) && flags_suit_width(cs) && classes_suit_width(cs))) return;
  check_word_trie(directory.slot(kTypeTrieSlot), cs);
  check_word_trie(directory.slot(kPropertyTrieSlot), cs);
  // Single-byte sets and those encoded in code can do without these tables. GB18030 is the
  // exception: its width is fixed in code, yet it must have both.
  const bool maps_by_tables = cs.width > 1 && (coded_width(cs) == 0 || cs.id == LXCS_ID_GB18030);
  object.require(!maps_by_tables || (!directory.slot(kDecodeSlot).empty() && !directory.slot(kEncodeSlot).empty()));
  check_decode_table(directory.slot(kDecodeSlot), cs);
  check_encode_table(directory.slot(kEncodeSlot), cs);
  check_lists(directory, cs);
}

}  // namespace vornik::nls
