// Weights, expansions, contractions, special casing and base letters of a sort.

#include "nls/collation/sort_lookup.h"

namespace vornik::nls {
namespace {

// Answers what a sort says about a character or a pair of characters. Expansions and contractions
// are scanned from the front and special casing by binary search, with null when no entry fits.
// lxphlc combines the lookups: an expansion wins over a contraction, and the plain major weight
// comes last.
template <class Entry, class Predicate>
const Entry* first_where(std::span<const Entry> entries, Predicate matches) {
  const auto found = std::ranges::find_if(entries, matches);
  return found != entries.end() ? &*found : nullptr;
}

// Needs the list in ascending key order. Among entries of one key the first that fits wins, so
// LX_CASING_ALWAYS hides those after it.
const lxligcasing* special_casing(const lxlingobj& sort, SortTable list, u16 character, u16 next) {
  const std::span mappings = sort.counted<lxligcasing>(list);
  auto mapping = std::ranges::lower_bound(mappings, character, {}, &lxligcasing::key);
  for (; mapping != mappings.end() && mapping->key == character; ++mapping) {
    if (mapping->kind == LX_CASING_ALWAYS || mapping->context == next) return &*mapping;
  }
  return nullptr;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u16 lxligbl(const lxlingobj* sort, u16 character) {
  const u8* page = page_of(sort->start(SortTable::BaseLetters), sort->count(SortTable::BaseLetters), character);
  // 0x0141 reads slot 0x41 of the page for 0x01; without a page the character stands for itself.
  return page != nullptr ? reinterpret_cast<const u16*>(page)[character & 0xFF] : character;
}

extern "C" u8 lxligkey(const u8* table, u16 pages, u16 character) { return weight_in(table, pages, character); }

extern "C" const lxligexpansion* lxligss(const lxlingobj* sort, u16 character) {
  return first_where(sort->counted<lxligexpansion>(SortTable::Expansions),
                     [character](const lxligexpansion& entry) { return entry.character == character; });
}

extern "C" const lxligcontraction* lxligcs(const lxlingobj* sort, u16 character, u16 next) {
  return first_where(sort->counted<lxligcontraction>(SortTable::Contractions),
                     [=](const lxligcontraction& entry) { return entry.first == character && entry.second == next; });
}

extern "C" const lxligcasing* lxligsu(const lxlingobj* sort, u16 character, u16 next) {
  return special_casing(*sort, SortTable::SpecialUpper, character, next);
}

extern "C" const lxligcasing* lxligsl(const lxlingobj* sort, u16 character, u16 next) {
  // Other ASCII leaves before the search, so list entries for it have no effect.
  if (character < 0x80 && (character < 'A' || character > 'Z')) return nullptr;
  return special_casing(*sort, SortTable::SpecialLower, character, next);
}

extern "C" const lxligcasing* lxligsbl(const lxlingobj* sort, u16 character, u16 next) {
  return special_casing(*sort, SortTable::SpecialBaseLetters, character, next);
}

// Returns how many characters after the first were used, not how many weights were stored: an
// expansion fills two places yet returns 0.
extern "C" u32 lxphlc(u8* major, u8* minor, u16 character, u16 next, const lxlingobj* sort) {
  const auto store = [=](size_t place, lxligweight weight) {
    major[place] = weight.major;
    minor[place] = weight.minor;
  };
  if (const lxligexpansion* expansion = lxligss(sort, character)) {
    store(0, expansion->weights[0]);
    store(1, expansion->weights[1]);
    return 0;
  }
  if (const lxligcontraction* contraction = lxligcs(sort, character, next)) {
    store(0, contraction->weight);
    return 1;
  }
  // Only the major weight is stored here; minor[0] keeps its earlier value.
  major[0] = major_weight(*sort, character);
  return 0;
}
