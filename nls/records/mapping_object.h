// The layout of the auxiliary objects BINARY_AI and CASE_FOLDING, which map each character to other characters.
#pragma once

#include <cstddef>

#include "nls/records/object_header.h"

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

}  // namespace vornik::nls
