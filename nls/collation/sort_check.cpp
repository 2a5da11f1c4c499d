#include "nls/collation/sort_check.h"

#include <algorithm>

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

/** Every page lies within its table; only weights may stand for a whole page. */
template <class Value>
bool has_sound_pages(const lxlingobj& sort, SortTable table) {
  return holds_count<SortPage>(sort, table) && std::ranges::all_of(sort.counted<SortPage>(table), [&](SortPage page) {
           if (page.uniform != 0) return sizeof(Value) == 1 && page.offset <= 0xFF;
           return page.offset % sizeof(Value) == 0 && page.offset + kPageEntries * sizeof(Value) <= sort.bytes(table);
         });
}

bool has_sound_monolingual_tables(const lxlingobj& sort) {
  return holds_count<lxligexpansion>(sort, SortTable::Expansions) &&
         holds_count<lxligcontraction>(sort, SortTable::Contractions) &&
         has_sound_casings(sort, SortTable::SpecialUpper) && has_sound_casings(sort, SortTable::SpecialLower) &&
         has_sound_casings(sort, SortTable::SpecialBaseLetters) && has_sound_pages<u8>(sort, SortTable::MajorWeights) &&
         has_sound_pages<u8>(sort, SortTable::MinorWeights) && has_sound_pages<u16>(sort, SortTable::BaseLetters);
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
