// Lookups in the tables that map a set's characters to Unicode values and back.
#pragma once

#include <span>

#include "nls/charset/characters.h"

namespace vornik::nls {

// ---- Towards Unicode; U+FFFD for what is not listed ----

constexpr bool decodes_by_trie(const lxcsobj& cs) {
  return has(cs, LXCS_FLAG_DECODE_TRIE | LXCS_FLAG_UTF8_BASED | LXCS_FLAG_SUPPLEMENTARY);
}

/** The values of two-byte characters, a row for each lead byte. */
class DecodeMatrix {
 public:
  explicit DecodeMatrix(const lxcsobj& cs)
      : cells_(slot_bytes(cs, kDecodeSlot).data()),
        first_lead_(cs.first_lead),
        first_trail_(cs.first_trail),
        rows_(slot_bytes(cs, kDecodeSlot).empty() || cs.last_lead < cs.first_lead ? 0
                                                                                  : cs.last_lead - cs.first_lead + 1),
        columns_(cs.trail_count) {}

  u32 at(u8 lead, u8 trail) const {
    const u32 row = lead - first_lead_;
    const u32 column = trail - first_trail_;
    if (row >= rows_ || column >= columns_) return kReplacementCharacter;
    return load<u16>(cells_ + sizeof(u16) * (row * columns_ + column));
  }

  size_t size_in_bytes() const { return sizeof(u16) * rows_ * columns_; }

 private:
  const u8* cells_;
  u32 first_lead_;
  u32 first_trail_;
  u32 rows_;
  u32 columns_;
};

/** The values of characters of two bytes or more, by a walk over their bytes. */
class DecodeTrie {
 public:
  explicit DecodeTrie(const lxcsobj& cs)
      : trie_(slot_bytes(cs, kDecodeSlot)),
        first_trail_(cs.first_trail),
        last_trail_(cs.last_trail),
        has_wide_leaves_(has(cs, LXCS_FLAG_SUPPLEMENTARY)) {}

  u32 at(const u8* s, u32 length) const {
    const u8 last = s[length - 1];
    if (last < first_trail_ || last > last_trail_) return kReplacementCharacter;
    const TrieNode* node = last_trie_node(trie_, s, length);
    if (node == nullptr) return kReplacementCharacter;
    const u8* leaf = trie_.data() + node->offset;
    if (!has_wide_leaves_ || node->wide_leaf == 0) return load<u16>(leaf + sizeof(u16) * last);
    return utf16::packed(load<u32>(leaf + sizeof(u32) * last));
  }

 private:
  std::span<const u8> trie_;
  u8 first_trail_;
  u8 last_trail_;
  bool has_wide_leaves_;
};

/** A character of two bytes or more, by whichever kind of table the set has. */
inline u32 decode_by_table(const lxcsobj& cs, const u8* s, u32 length) {
  return decodes_by_trie(cs) ? DecodeTrie{cs}.at(s, length) : DecodeMatrix{cs}.at(s[0], s[1]);
}

// ---- Towards bytes ----

/** The 256 page entries of a plane; null when the set has nothing in it. */
inline const u8* plane_pages(const lxcsobj& cs, u32 plane) {
  const std::span<const u8> table = slot_bytes(cs, kEncodeSlot);
  if (table.empty()) return nullptr;
  if (!has(cs, LXCS_FLAG_SUPPLEMENTARY)) return plane == 0 ? table.data() : nullptr;
  const u32 offset = reinterpret_cast<const PlaneOffsets*>(table.data())->of_plane[plane];
  return offset == PlaneOffsets::kAbsent ? nullptr : table.data() + sizeof(PlaneOffsets) + offset;
}

inline const PageEntry& page_entry(const u8* pages, u16 unit) {
  return reinterpret_cast<const PageEntry*>(pages)[unit >> 8];
}

/** How many of a bitmap's first `count` bits are set. Without the processor's instruction, which may be missing. */
inline u32 bits_before(const u8* bitmap, u32 count) {
  const auto per_byte = [](u64 bits) {
    bits -= bits >> 1 & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
    return (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  };
  const u32 whole_words = count / 64;
  u64 sums = per_byte(load<u64>(bitmap + sizeof(u64) * whole_words) & ((u64{1} << count % 64) - 1));
  for (u32 word = 0; word < whole_words; ++word) sums += per_byte(load<u64>(bitmap + sizeof(u64) * word));
  return static_cast<u32>(sums * 0x0101010101010101 >> 56);
}

/** Writes the character that a page's entry stands for. */
inline u32 write_page_entry(const PageEntry& page, const u8* entry, u8* out) {
  const u32 size = page.flags & PageEntry::kEntryBytes;
  u32 length = 0;
  if ((page.flags & PageEntry::kFourByte) != 0 && entry[0] != 0) {
    out[0] = page.prefix;
    std::memcpy(out + 1, entry, 3);
    return 4;
  }
  if (size == 2 || size == 3) return write_code(out, code_of(entry, size));
  for (u32 at = 0; at < size; ++at) {
    if (entry[at] != 0) out[length++] = entry[at];
  }
  if (length == 0) out[length++] = 0;
  return length;
}

/** Writes the character of a 16-bit value, at most kMaxCodeBytes, and returns its length; 0 when it is not mapped. */
inline u32 encode_by_pages(const u8* pages, u16 unit, u8* out) {
  const PageEntry& page = page_entry(pages, unit);
  if (page.flags == 0) return 0;
  const u8* entries = pages + page.offset;
  u32 index = unit & 0xFF;
  if ((page.flags & PageEntry::kBitmap) != 0) {
    if ((entries[index / 8] >> index % 8 & 1) == 0) return 0;
    index = bits_before(entries, index);
    entries += kPageBitmapBytes;
  }
  return write_page_entry(page, entries + index * (page.flags & PageEntry::kEntryBytes), out);
}

/** A single-byte set's way from Unicode. All its pages are there, and hold the replacement byte in their holes. */
class SingleByteEncoder {
 public:
  explicit SingleByteEncoder(const lxcsobj& cs)
      : pages_(slot_bytes(cs, kEncodeSlot).data()),
        replacement_(cs.replacement_byte),
        replacement_value_(cs.to_unicode[cs.replacement_byte]) {}

  /** A packed pair is looked up by its low surrogate, which no set holds. */
  u8 byte_of(u32 value) const { return pages_[page_entry(pages_, static_cast<u16>(value)).offset + (value & 0xFF)]; }

  bool is_replacement(u8 byte, u32 value) const { return byte == replacement_ && value != replacement_value_; }

 private:
  const u8* pages_;
  u8 replacement_;
  u16 replacement_value_;
};

}  // namespace vornik::nls
