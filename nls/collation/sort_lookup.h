// The per-character lookups of a sort, inline for the comparison loops.
#pragma once

#include <algorithm>

#include "nls/records/sort_object.h"

namespace vornik::nls {

/**
 * The directory entry of a character's page in a paged table, or null. Most text lies in the first pages, which the
 * directory lists without a gap, so that the entry of a page is mostly the one at its high byte.
 */
inline const SortPage* entry_of(const u8* table, u16 page_count, u16 character) {
  const std::span pages{reinterpret_cast<const SortPage*>(table), page_count};
  const u8 high_byte = character >> 8;
  if (high_byte < pages.size() && pages[high_byte].high_byte == high_byte) return &pages[high_byte];
  const auto page = std::ranges::lower_bound(pages, high_byte, {}, &SortPage::high_byte);
  return page != pages.end() && page->high_byte == high_byte ? &*page : nullptr;
}

/** The page of a character in a table of base letters, or null. */
inline const u8* page_of(const u8* table, u16 page_count, u16 character) {
  const SortPage* page = entry_of(table, page_count, character);
  return page != nullptr ? table + page->offset : nullptr;
}

inline u8 weight_in(const u8* table, u16 page_count, u16 character) {
  const SortPage* page = entry_of(table, page_count, character);
  if (page == nullptr) return 0;
  return page->uniform != 0 ? static_cast<u8>(page->offset) : table[page->offset + (character & 0xFF)];
}

inline u8 major_weight(const lxlingobj& sort, u16 character) {
  return weight_in(sort.start(SortTable::MajorWeights), sort.count(SortTable::MajorWeights), character);
}

inline u8 minor_weight(const lxlingobj& sort, u16 character) {
  return weight_in(sort.start(SortTable::MinorWeights), sort.count(SortTable::MinorWeights), character);
}

/** A coded sort that names a key maker's slot gets the comparer beside it. */
inline lxsfcomparer* comparer_of(const lxlingobj& sort) { return lxsftb[sort.comparer + sort.comparer % 2].comparer; }

}  // namespace vornik::nls
