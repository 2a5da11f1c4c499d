// Lookups in the UCA tables of a sort, which the loader has checked.
#pragma once

#include "nls/collation/uca/elements.h"
#include "nls/records/sort_object.h"

namespace vornik::nls::uca {

inline constexpr u32 kLongestContraction = std::extent_v<decltype(UcaContraction::units)>;
inline constexpr u32 kUnmapped = tagged(SortTag::UcaUnmapped, 0);

inline const UnitTrie& trie_of(const lxlingobj& sort) { return *sort.start<UnitTrie>(SortTable::UcaTrie); }
inline u16 common_secondary(const lxlingobj& sort) { return sort.has(UcaOption::DucetSecondaries) ? 0x20 : 1; }
inline u8 first_variable(const lxlingobj& sort) { return sort.has(UcaOption::VariablesStartAtOne) ? 1 : 2; }

/** The table value of a surrogate pair. */
u32 supplementary_value(const lxlingobj& sort, u16 high, u16 low);

/** The implicit pair of the character that `text` starts with. */
void implicit_elements(std::span<const u16> text, u32 secondary, lxucace* pair);

/** The elements of a value that is one element or an expansion, else none. They may be put together in `room[2]`. */
Elements listed_elements(const lxlingobj& sort, u32 value, lxucace* room);

/** The first entry that satisfies `test` in a list of contractions or contexts; null when none does. */
template <class Entry, class Test>
const Entry* find_entry(const Entry* entry, Test test) {
  for (; !test(*entry); ++entry) {
    if (entry->more == 0) return nullptr;
  }
  return entry;
}

inline const UcaContraction* contractions_at(const lxlingobj& sort, u32 value) {
  return sort.start<UcaContraction>(SortTable::UcaContractions) + index_of(value);
}

inline const UcaContext* contexts_at(const lxlingobj& sort, u32 value) {
  return sort.start<UcaContext>(SortTable::UcaContexts) + index_of(value);
}

/** The first contraction of a list that `text` starts with. Lists run from the longest to the lone character. */
inline const UcaContraction* match_contraction(const UcaContraction* list, std::span<const u16> text) {
  return find_entry(list, [&](const UcaContraction& entry) {
    if (entry.length > text.size()) return false;
    u32 same = 0;
    while (same < entry.length && entry.units[same] == text[same]) ++same;
    return same == entry.length && same > 0;
  });
}

}  // namespace vornik::nls::uca
