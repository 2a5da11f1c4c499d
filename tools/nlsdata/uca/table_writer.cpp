/*
 * Packs a collation table into the arrays of a sort. Every listed character gets one 32-bit value,
 * stored by code point: its single element itself, or a tagged index into a side list for anything
 * longer or dependent on its neighbours. The side lists grow while the characters are visited, so
 * they are handed to the builder after the last one. Values below U+10000 go to the trie, the
 * others to a table by high surrogate.
 */
#include "tools/nlsdata/uca/table_writer.h"

#include <algorithm>

#include "nls/charset/utf16.h"
#include "nls/collation/uca/tables.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {
namespace {

using nls::SortTable;
using nls::SortTag;
using nls::uca::kUnmapped;
using nls::uca::make_element;

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr u32 kLowSurrogates = 1024;

std::vector<u32> packed(const Elements& elements) {
  std::vector<u32> words;
  for (const Element& element : elements) {
    require(element.secondary <= nls::uca::kMostSecondary && element.tertiary <= nls::uca::kMostTertiary,
            "a weight does not fit its element");
    words.push_back(make_element(narrow<u16>(element.primary), element.secondary, element.tertiary));
  }
  return words;
}

u16 high_half(u32 word) { return static_cast<u16>(word >> 16); }
u16 low_half(u32 word) { return static_cast<u16>(word); }

/** Copies values to the start of an array, which must hold them, and returns their number. */
template <class Field, size_t kRoom>
u8 fill(Field (&fields)[kRoom], const auto& values) {
  require(values.size() <= kRoom, "a contraction or context does not fit its entry");
  std::ranges::copy(values, fields);
  return static_cast<u8>(values.size());
}

/** Appends entries as one list and returns the value that leads to it. */
template <class Entry>
u32 add_list(std::vector<Entry>& entries, std::vector<Entry> list, SortTag tag) {
  // Taken before the insertion, so it is the index of the list's first entry.
  const u32 value = tagged(tag, narrow<u16>(entries.size()));
  // Longest first, so a walk that stops at the first match finds the longest one. `more` is 0 on
  // the last entry alone and so ends the list, which must not be empty.
  std::ranges::stable_sort(list, std::greater{}, &Entry::length);
  for (Entry& entry : list) entry.more = &entry != &list.back() ? 1 : 0;
  entries.insert(entries.end(), list.begin(), list.end());
  return value;
}

// Keeps a reference to the table, which must outlive it. The side lists are never cleared, so one
// writer serves one call of write.
class TableWriter {
 public:
  explicit TableWriter(const CollationTable& table) : table_(table) {}

  void write(SortBuilder& sort) {
    std::vector<u32> values(kFirstSupplementary, kUnmapped);
    // The map sorts texts by code point, so a character is followed directly by the contractions
    // that start with it: "c", "ch", then "d". Looking up the next code point finds the end of
    // that run.
    for (auto first = table_.entries.begin(); first != table_.entries.end();) {
      const char32_t code = first->first[0];
      const auto end = table_.entries.lower_bound({code + 1});
      require(first->first.size() == 1, "a contraction starts with a character that is not listed");
      if (code >= values.size()) values.resize(code + 1, kUnmapped);
      values[code] = character_value(code, Entries(first, end));
      first = end;
    }
    sort.set_trie(SortTable::UcaTrie, std::span{values}.first(kFirstSupplementary));
    sort.set(SortTable::UcaSupplementary, supplementary_table(std::span{values}.subspan(kFirstSupplementary)));
    sort.set(SortTable::UcaSplitPrimaries, split_primaries_);
    sort.set(SortTable::UcaPairs, pairs_);
    sort.set(SortTable::UcaExpansions, expansions_);
    sort.set(SortTable::UcaContractions, contractions_);
    sort.set(SortTable::UcaContexts, contexts_);
  }

 private:
  /** The entries of a character: itself, then the contractions that it starts. */
  using Entries = std::vector<decltype(CollationTable::entries)::value_type>;

  // A value has room for one tag, hence contractions or contexts but not both. A character reaches
  // this point through `entries`; one that has contexts must be listed there too, or they are not
  // written.
  u32 character_value(char32_t code, const Entries& entries) {
    const bool contracts = entries.size() > 1;
    if (!table_.after_letter.contains(code)) {
      return contracts ? contraction_value(entries) : elements_value(packed(entries.front().second));
    }
    require(!contracts, "a character has both contractions and contexts");
    return context_value(code, entries.front().second);
  }

  // Tries the compact forms first. What fits none of them becomes an expansion, including an empty
  // list and a single word that is_element refuses.
  u32 elements_value(const std::vector<u32>& words) {
    if (words.size() == 1 && nls::uca::is_element(words[0])) return words[0];
    // With nothing in the low half of the first word, three halves hold both elements. The lead
    // and rank of a listed ideograph have this shape.
    if (words.size() == 2 && low_half(words[0]) == 0) {
      split_primaries_.push_back({high_half(words[0]), high_half(words[1]), low_half(words[1])});
      return tagged(SortTag::UcaSplitPrimary, narrow<u16>(split_primaries_.size() - 1));
    }
    // The mirror case: the second word has a primary alone. The index counts 16-bit units, not
    // pairs.
    if (words.size() == 2 && low_half(words[1]) == 0) {
      const size_t offset = pairs_.append(nls::UcaPair{high_half(words[0]), low_half(words[0]), high_half(words[1])});
      return tagged(SortTag::UcaPair, narrow<u16>(offset / sizeof(u16)));
    }
    require(words.size() <= nls::kMaxUcaExpansion, "an expansion is too long");
    // The count comes first, then the elements, and the index counts 32-bit words: after a first
    // expansion of three elements, the next one starts at 4.
    const size_t offset = expansions_.append(narrow<u32>(words.size()));
    expansions_.append_all(words);
    return tagged(SortTag::Expansion, narrow<u16>(offset / sizeof(u32)));
  }

  // The character itself is among the entries. Its text is a prefix of all the others, so the sort
  // by length puts it last, as the fallback.
  u32 contraction_value(const Entries& entries) {
    std::vector<nls::UcaContraction> list;
    for (const auto& [text, elements] : entries) {
      nls::UcaContraction& entry = list.emplace_back();
      entry.count = fill(entry.elements, packed(elements));
      entry.length = fill(entry.units, utf16_of(text));
    }
    return add_list(contractions_, list, SortTag::Contraction);
  }

  u32 context_value(char32_t code, const Elements& alone) {
    std::vector<nls::UcaContext> list;
    const auto add = [&](const std::u32string& context, const Elements& elements) {
      nls::UcaContext& entry = list.emplace_back();
      entry.count = fill(entry.elements, packed(elements));
      entry.length = fill(entry.context, utf16_of(context));
    };
    // A context is the letter before and then the character itself, so the entry without a letter
    // is the shortest and ends the list.
    for (const auto& [letter, elements] : table_.after_letter.at(code)) add({letter, code}, elements);
    add({code}, alone);
    return add_list(contexts_, list, SortTag::Context);
  }

  /** Each high surrogate has the values up to its last listed character. */
  static Bytes supplementary_table(std::span<const u32> values) {
    Bytes table;
    std::vector<u32> kept;
    // The starts come first, then the kept values. If the first row keeps three values and the
    // second none, the starts are 0, 3, 3.
    for (u32 high = 0; high < nls::kUcaSupplementaryStarts; ++high) {
      table.append(narrow<u32>(kept.size()));
      std::span<const u32> row = values.first(std::min<size_t>(kLowSurrogates, values.size()));
      // Steps over the full row before it is trimmed; otherwise the next high surrogate would
      // begin in the wrong place.
      values = values.subspan(row.size());
      while (!row.empty() && row.back() == kUnmapped) row = row.first(row.size() - 1);
      kept.insert(kept.end(), row.begin(), row.end());
    }
    table.append_all(kept);
    return table;
  }

  const CollationTable& table_;
  std::vector<nls::UcaSplitPrimary> split_primaries_;
  Bytes pairs_;
  Bytes expansions_;
  std::vector<nls::UcaContraction> contractions_;
  std::vector<nls::UcaContext> contexts_;
};

}  // namespace

void write_tables(const CollationTable& table, SortBuilder& sort) {
  TableWriter{table}.write(sort);
  sort.enable(nls::SortKind::Uca);
  // Contexts look at the letter before a character, so the option is set just for tables that have
  // some.
  if (!table.after_letter.empty()) sort.enable(nls::UcaOption::KeepsHistory);
  sort.fields().uca_variable_end = table.variable_end;
}

}  // namespace vornik::nlsdata
