/*
 * Checks the id and size of a mapping object first, then each entry of each page present, so that
 * blocks and expansions end inside their slots.
 */
#include "nls/text/mapping_check.h"

namespace vornik::nls {
namespace {

u64 bytes_in(const lxauxmap& map, MappingSlot slot) { return map.offsets[slot + 1] - map.offsets[slot]; }
u64 words_in(const lxauxmap& map, MappingSlot slot) { return bytes_in(map, slot) / sizeof(u32); }

bool is_sound(MappingEntry entry, const lxauxmap& map, const MappingTables& tables) {
  if (entry.is(MappingEntry::Tag::HighSurrogate))
    return entry.value() + kMappingBlockEntries <= words_in(map, kMappingSupplementary);
  if (!entry.is(MappingEntry::Tag::Expansion)) return true;
  const u64 words = words_in(map, kMappingExpansions);
  // The first test keeps expansion_length() from being asked about a value outside the slot. With
  // 10 words, value 6 and length 3 pass, length 4 fails.
  return entry.value() < words && u64{entry.value()} + tables.expansion_length(entry) < words;
}

}  // namespace

bool is_sound(const lxauxmap& map, u32 id) {
  if (map.id != id || map.offsets[kOffsetCount - 1] > map.header.size) return false;
  // Without this the unsigned subtraction below would wrap to a huge room.
  if (bytes_in(map, kMappingPages) < mapping_page_base(id)) return false;
  const u64 page_room = bytes_in(map, kMappingPages) - mapping_page_base(id);
  const MappingTables tables{map, id};
  for (u32 high_byte = 0; high_byte < kMappingPageEntries; ++high_byte) {
    const u64 offset = tables.page_offset(high_byte);
    // Offset 0 marks a page that is absent.
    if (offset == 0) continue;
    if (offset + kMappingPageBytes > page_room) return false;
    for (u32 low_byte = 0; low_byte < kMappingPageEntries; ++low_byte) {
      if (!is_sound(tables.entry(high_byte * kMappingPageEntries + low_byte), map, tables)) return false;
    }
  }
  return true;
}

}  // namespace vornik::nls
