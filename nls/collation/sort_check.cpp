#include "nls/collation/sort_check.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vornik::nls {
namespace {

constexpr size_t kPageEntries = 256;

/** Whether a table has room for so many entries, and is aligned for them. */
template <class Entry>
bool holds(const lxlingobj& sort, SortTable table, size_t count) {
  if (sort.bytes(table) == 0) return count == 0;
  return sort.offsets[static_cast<u32>(table)] % alignof(Entry) == 0 && count <= sort.bytes(table) / sizeof(Entry);
}

template <class Entry>
bool is_aligned(const lxlingobj& sort, SortTable table) {
  return holds<Entry>(sort, table, 0);
}

template <class Entry>
bool holds_count(const lxlingobj& sort, SortTable table) {
  return holds<Entry>(sort, table, sort.count(table));
}

// ---- The monolingual tables, which any sort may have ----

bool has_sound_casings(const lxlingobj& sort, SortTable table) {
  return holds_count<lxligcasing>(sort, table) &&
         std::ranges::all_of(sort.counted<lxligcasing>(table),
                             [](const lxligcasing& casing) { return casing.count <= std::size(casing.output); });
}

/** Four directory entries, read as words of the machine's order: high byte, uniform mark, offset from the low end. */
using EntryWords = u32 __attribute__((vector_size(16)));
using Bounds = i32 __attribute__((vector_size(16)));

/**
 * All ones where an entry's offset goes beyond the last page of the table, or beyond 0xFF in an entry that is a
 * weight. `beyond_weight` is the last page less 0xFF, and -0x100 in a table too short for a page.
 */
inline Bounds beyond(EntryWords entries, i32 beyond_weight) {
  const auto offsets = reinterpret_cast<Bounds>(entries >> 16);
  const auto pages = reinterpret_cast<Bounds>((entries & 0xFF00) == 0);
  return offsets > ((pages & beyond_weight) + 0xFF);
}

/**
 * Every page of weights lies within its table, and a weight that stands for a whole page is a byte. The entries are
 * checked four at a time, since a sort that weighs every script lists a page for most high bytes.
 */
bool has_sound_weight_pages(const lxlingobj& sort, SortTable table) {
  if (!holds_count<SortPage>(sort, table)) return false;
  static_assert(std::endian::native == std::endian::little && sizeof(EntryWords) == 4 * sizeof(SortPage));
  const auto bytes = static_cast<i32>(sort.bytes(table));
  const i32 last_page = bytes >= static_cast<i32>(kPageEntries) ? bytes - static_cast<i32>(kPageEntries) : -1;
  const std::span pages = sort.counted<SortPage>(table);
  Bounds faults{};
  size_t at = 0;
  for (; at + 4 <= pages.size(); at += 4) {
    EntryWords entries;
    std::memcpy(&entries, &pages[at], sizeof entries);
    faults |= beyond(entries, last_page - 0xFF);
  }
  bool sound = (faults[0] | faults[1] | faults[2] | faults[3]) == 0;
  for (; at < pages.size(); ++at) {
    sound &= pages[at].offset <= (pages[at].uniform != 0 ? 0xFF : last_page);
  }
  return sound;
}

/** Every page of base letters lies within its table, at an even offset. */
bool has_sound_letter_pages(const lxlingobj& sort) {
  const SortTable table = SortTable::BaseLetters;
  return holds_count<SortPage>(sort, table) && std::ranges::all_of(sort.counted<SortPage>(table), [&](SortPage page) {
           return page.uniform == 0 && page.offset % sizeof(u16) == 0 &&
                  page.offset + kPageEntries * sizeof(u16) <= sort.bytes(table);
         });
}

bool has_sound_monolingual_tables(const lxlingobj& sort) {
  return holds_count<lxligexpansion>(sort, SortTable::Expansions) &&
         holds_count<lxligcontraction>(sort, SortTable::Contractions) &&
         has_sound_casings(sort, SortTable::SpecialUpper) && has_sound_casings(sort, SortTable::SpecialLower) &&
         has_sound_casings(sort, SortTable::SpecialBaseLetters) &&
         has_sound_weight_pages(sort, SortTable::MajorWeights) &&
         has_sound_weight_pages(sort, SortTable::MinorWeights) && has_sound_letter_pages(sort);
}

// ---- The tries ----

std::span<const u32> trie_values(const lxlingobj& sort, SortTable table) {
  return sort.entries<u32>(table).subspan(sizeof(UnitTrie) / sizeof(u32));
}

bool has_sound_trie(const lxlingobj& sort, SortTable table) {
  return holds<UnitTrie>(sort, table, 1) &&
         std::ranges::max(sort.start<UnitTrie>(table)->page_starts) + kPageEntries <= trie_values(sort, table).size();
}

/** The key producer bounds the indexes of tagged values itself. */
bool has_sound_multilingual_tables(const lxlingobj& sort) {
  const size_t latin1_keys = sort.has(MultilingualOption::Latin1Keys) ? kPageEntries : 0;
  return has_sound_trie(sort, SortTable::Keys) && holds<Latin1Key>(sort, SortTable::Latin1Keys, latin1_keys) &&
         is_aligned<KeyContraction>(sort, SortTable::KeyContractions) &&
         is_aligned<u32>(sort, SortTable::KeyExpansions) && is_aligned<KeyContext>(sort, SortTable::KeyContexts) &&
         is_aligned<u32>(sort, SortTable::SupplementaryKeys);
}

// ---- The UCA tables ----

/** Every entry keeps within its arrays, and the last list ends with the table. */
template <class Entry>
bool has_sound_lists(const lxlingobj& sort, SortTable table, size_t longest_text) {
  if (!is_aligned<Entry>(sort, table)) return false;
  const std::span entries = sort.entries<Entry>(table);
  return entries.empty() || (entries.back().more == 0 && std::ranges::all_of(entries, [&](const Entry& entry) {
                               return entry.count <= std::size(entry.elements) && entry.length <= longest_text;
                             }));
}

bool leads_into_its_table(const lxlingobj& sort, u32 value) {
  const size_t index = index_of(value);
  switch (tag_of(value)) {
    case SortTag::Contraction: return holds<UcaContraction>(sort, SortTable::UcaContractions, index + 1);
    case SortTag::Context: return holds<UcaContext>(sort, SortTable::UcaContexts, index + 1);
    case SortTag::UcaSplitPrimary: return holds<UcaSplitPrimary>(sort, SortTable::UcaSplitPrimaries, index + 1);
    case SortTag::UcaPair: return holds<u16>(sort, SortTable::UcaPairs, index + sizeof(UcaPair) / sizeof(u16));
    case SortTag::Expansion: {
      if (!holds<u32>(sort, SortTable::UcaExpansions, index + 1)) return false;
      const size_t count = index_of(sort.start<u32>(SortTable::UcaExpansions)[index]);
      return count > kMaxUcaExpansion || holds<u32>(sort, SortTable::UcaExpansions, index + 1 + count);
    }
    default: return true;
  }
}

bool has_sound_uca_tables(const lxlingobj& sort) {
  if (!has_sound_trie(sort, SortTable::UcaTrie)) return false;
  if (!holds<u32>(sort, SortTable::UcaSupplementary, kUcaSupplementaryStarts)) return false;
  const std::span starts = sort.entries<u32>(SortTable::UcaSupplementary).first(kUcaSupplementaryStarts);
  const std::span values = sort.entries<u32>(SortTable::UcaSupplementary).subspan(kUcaSupplementaryStarts);
  const auto is_sound_value = [&](u32 value) { return leads_into_its_table(sort, value); };
  return std::ranges::is_sorted(starts) && starts.back() <= values.size() &&
         std::ranges::all_of(values, is_sound_value) &&
         std::ranges::all_of(trie_values(sort, SortTable::UcaTrie), is_sound_value) &&
         has_sound_lists<UcaContraction>(sort, SortTable::UcaContractions, std::size(UcaContraction{}.units)) &&
         has_sound_lists<UcaContext>(sort, SortTable::UcaContexts, std::size(UcaContext{}.context));
}

}  // namespace

bool is_sound(const lxlingobj& sort) {
  return has_sound_monolingual_tables(sort) &&
         (!sort.is(SortKind::Multilingual) || has_sound_multilingual_tables(sort)) &&
         ((!sort.is(SortKind::Uca) && sort.bytes(SortTable::UcaTrie) == 0) || has_sound_uca_tables(sort));
}

}  // namespace vornik::nls
