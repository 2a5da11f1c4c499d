// The layout of the auxiliary objects BINARY_AI and CASE_FOLDING, which map each character to other characters.
#pragma once

#include <cstddef>

#include "nls/records/object_header.h"
#include "src/support/bytes.h"

// Every auxiliary object starts like this. The offsets of the two mapping objects count from the object's first byte.
struct lxauxmap {
  lxobjhdr header;
  u32 reserved;
  u32 offsets[vornik::nls::kOffsetCount];
  u16 id;
  u16 spare;
};

static_assert(sizeof(lxauxmap) == 292 && offsetof(lxauxmap, offsets) == 96 && offsetof(lxauxmap, id) == 288);

namespace vornik::nls {

/** The slots of a mapping object, all of u32 words. Each of the three before the pages holds one unused word. */
enum MappingSlot : u32 {
  kMappingPages = 3,          // a directory of page offsets by high byte (0: no page), a gap, then the pages
  kMappingExpansions = 4,     // a count, then so many units, each in the low half of its word
  kMappingSupplementary = 5,  // blocks by low surrogate: 0 (unchanged), a unit or a packed surrogate pair
};

inline constexpr u32 kMappingPageEntries = 256;
inline constexpr u32 kMappingPageBytes = kMappingPageEntries * sizeof(u32);
inline constexpr u32 kMappingBlockEntries = 1024;

/** How far behind the start of the directory, which is as large as a page, the page offsets count from. */
constexpr u32 mapping_page_base(u32 id) {
  constexpr u32 kBaseLetterGap = 256;
  return kMappingPageBytes + (id == LX_ID_BASE_LETTERS ? kBaseLetterGap : 0);
}

/** An entry of a page: 0 leaves the unit unchanged; otherwise its low half is the replacement, unless it is tagged. */
class MappingEntry {
 public:
  enum class Tag : u16 {
    Expansion = 0xFFC2,     // the low half is the index of a count among the expansions
    HighSurrogate = 0xFFC5  // the low half is the index at which the block of its low surrogates starts
  };

  constexpr MappingEntry() = default;
  constexpr explicit MappingEntry(u32 word) : word_{word} {}
  constexpr MappingEntry(Tag tag, u16 index) : word_{static_cast<u32>(tag) << 16 | index} {}

  [[nodiscard]] constexpr bool unchanged() const { return word_ == 0; }
  [[nodiscard]] constexpr bool is(Tag tag) const { return word_ >> 16 == static_cast<u32>(tag); }
  [[nodiscard]] constexpr u16 value() const { return static_cast<u16>(word_); }

 private:
  u32 word_ = 0;
};

static_assert(sizeof(MappingEntry) == sizeof(u32));

/** Lookups in a mapping object that the loader has accepted. A file may put its slots at any offset. */
class MappingTables {
 public:
  MappingTables(const lxauxmap& map, u32 id)
      : directory_{slot(map, kMappingPages)},
        pages_{directory_ + mapping_page_base(id)},
        expansions_{slot(map, kMappingExpansions)},
        supplementary_{slot(map, kMappingSupplementary)} {}

  static u32 word(const u8* table, u32 index) { return load<u32>(table + sizeof(u32) * index); }

  [[nodiscard]] u32 page_offset(u8 high_byte) const { return word(directory_, high_byte); }

  /** The page of the units with that high byte; null when they all stay unchanged. */
  [[nodiscard]] const u8* page_of(u8 high_byte) const {
    const u32 offset = page_offset(high_byte);
    return offset != 0 ? pages_ + offset : nullptr;
  }

  [[nodiscard]] MappingEntry entry(u16 unit) const {
    const u8* page = page_of(unit / kMappingPageEntries);
    return page != nullptr ? MappingEntry{word(page, unit % kMappingPageEntries)} : MappingEntry{};
  }

  [[nodiscard]] u16 expansion_length(MappingEntry expansion) const { return word(expansions_, expansion.value()); }

  [[nodiscard]] u16 expansion_unit(MappingEntry expansion, u32 index) const {
    return word(expansions_, expansion.value() + 1 + index);
  }

  /** What the pair of a block's high surrogate and `low` becomes; 0 when it stays. */
  [[nodiscard]] u32 supplementary(MappingEntry block, u16 low) const {
    return word(supplementary_, block.value() + low % kMappingBlockEntries);
  }

 private:
  static const u8* slot(const lxauxmap& map, MappingSlot index) {
    return reinterpret_cast<const u8*>(&map) + map.offsets[index];
  }

  const u8* directory_;
  const u8* pages_;
  const u8* expansions_;
  const u8* supplementary_;
};

}  // namespace vornik::nls
