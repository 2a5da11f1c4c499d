#include "nls/collation/uca/direct_table.h"

#include <algorithm>

#include "lxh.h"
#include "nls/collation/uca/tables.h"
#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/tables.h"
#include "nls/records/charset_object.h"

namespace vornik::nls::uca {
namespace {

constexpr u16 kReplacement = 0xFFFD;
constexpr u32 kMostSeconds = 64;

/** A set of UTF-16 units. */
class UnitSet {
 public:
  [[nodiscard]] bool operator[](u16 unit) const { return (words_[unit / 64] >> (unit % 64) & 1) != 0; }
  void add(u16 unit) { words_[unit / 64] |= u64{1} << (unit % 64); }

 private:
  u64 words_[0x10000 / 64] = {};
};

class TableBuilder {
 public:
  TableBuilder(DirectTable& table, const lxlingobj& sort, const lxcsobj* unicode_data)
      : table_(table), sort_(sort), decompositions_(unicode_data, LXU_CANONICAL), classes_(unicode_data) {
    for (const UcaContraction& entry : sort.entries<UcaContraction>(SortTable::UcaContractions)) {
      for (u32 i = 1; i < entry.length && i < kLongestContraction; ++i) goes_on.add(entry.units[i]);
    }
  }

  void add(u32 code, u16 unit) {
    DirectEntry& entry = table_.entries[code] = entry_of(unit);
    entry.continues = goes_on[entry.lead] ? 1 : 0;
    entry.units = static_cast<u8>(std::max<u64>(decompositions_(unit).size(), 1));
    spell(code, unit, entry);
  }

 private:
  /** Keeps the units of a character whose decomposition needs no neighbour: one that starts with a starter. */
  void spell(u32 code, u16 unit, DirectEntry& entry) {
    if (unit == 0 || unit == kReplacement || utf16::is_surrogate(unit) || hangul::is_hangul(unit)) return;
    std::span<const u16> parts = decompositions_(unit);
    if (parts.empty()) parts = {&unit, 1};
    if (parts.size() > kSpelledUnits || classes_(unit) != 0 || classes_(parts[0]) != 0) return;
    if (std::ranges::any_of(parts, [](u16 part) { return utf16::is_surrogate(part); })) return;
    std::ranges::copy(parts, table_.spellings[code]);
    table_.raw_units[code] = unit;
    entry.spelled = 1;
  }

  DirectEntry entry_of(u16 unit) {
    if (unit == 0 || unit == kReplacement || utf16::is_surrogate(unit)) return {};
    std::span<const u16> parts = decompositions_(unit);
    if (parts.empty()) parts = {&unit, 1};
    const u16 lead = parts[0];
    if (utf16::is_surrogate(lead) || classes_(lead) != 0) return {};

    const u32 value = trie_of(sort_)[lead];
    if (tag_of(value) == SortTag::Contraction) {
      return parts.size() == 1 ? starter_entry(value, lead) : contracted_entry(value, parts);
    }
    lxucace room[2];
    const Elements elements = listed_elements(sort_, value, room);
    if (elements.empty()) return {};

    lxucace all[kMaxUcaExpansion];
    u32 count = 0;
    for (const lxucace element : elements) {
      if (!is_element(element) || primary_of(element) >= kFirstLeadPrimary) return {};
      all[count++] = element;
    }
    for (const u16 mark : parts.subspan(1)) {
      // Marks that follow the character may have to go before its own, which is harmless only without a primary.
      const u32 weight = trie_of(sort_)[mark];
      if (classes_(mark) == 0 || !is_element(weight) || primary_of(weight) != 0 || count == kMaxUcaExpansion) return {};
      all[count++] = weight;
    }
    if (count > 1 && primary_of(all[0]) == 0) return {};
    return plain_entry({all, count}, lead);
  }

  DirectEntry plain_entry(Elements elements, u16 lead) {
    if (table_.pool_used + elements.size() - 1 > kDirectPoolSize) return {};
    // A primary above the variable ones is a letter's under any options.
    const bool letter = primary_of(elements[0]) >= sort_.uca_variable_end &&
                        std::ranges::all_of(elements.subspan(1), [](lxucace e) { return primary_of(e) == 0; });
    DirectEntry entry{elements[0],
                      static_cast<u16>(table_.pool_used),
                      static_cast<u8>(elements.size()),
                      DirectKind::Plain,
                      lead,
                      static_cast<u16>(letter ? primary_of(elements[0]) : 0)};
    for (const lxucace element : elements.subspan(1)) table_.pool[table_.pool_used++] = element;
    return entry;
  }

  /**
   * A character that decomposes into a whole contraction, which nothing can lengthen: its elements are the
   * contraction's, unless marks follow, which the table does not know.
   */
  DirectEntry contracted_entry(u32 value, std::span<const u16> parts) {
    const UcaContraction* match = nullptr;
    for (const UcaContraction* entry = contractions_at(sort_, value);; ++entry) {
      const bool starts_with_parts =
          entry->length >= parts.size() && std::equal(parts.begin(), parts.end(), entry->units);
      if (starts_with_parts && entry->length > parts.size()) return {};
      if (starts_with_parts) match = entry;
      if (entry->more == 0) break;
    }
    if (match == nullptr || match->count == 0) return {};
    for (const lxucace element : Elements{match->elements, match->count}) {
      if (!is_element(element) || primary_of(element) >= kFirstLeadPrimary) return {};
    }
    if (match->count > 1 && primary_of(match->elements[0]) == 0) return {};
    return plain_entry({match->elements, match->count}, parts[0]);
  }

  /**
   * A starter of contractions, with the second units of its longer ones, and for each the pair that it makes with a
   * character of that one unit, where no longer contraction goes on from them.
   */
  DirectEntry starter_entry(u32 value, u16 lead) {
    const UcaContraction* list = contractions_at(sort_, value);
    const UcaContraction* alone = nullptr;
    u32 seconds = 0;
    u32* const out = table_.pool + table_.pool_used;
    for (const UcaContraction* entry = list;; ++entry) {
      if (entry->length == 1) {
        alone = entry;
      } else if (seconds == kMostSeconds || table_.pool_used + 1 + 2 * kMostSeconds > kDirectPoolSize) {
        return {};
      } else {
        out[1 + seconds++] = entry->units[1];
      }
      if (entry->more == 0) break;
    }
    if (alone == nullptr || alone->count != 1 || !is_element(alone->elements[0]) ||
        primary_of(alone->elements[0]) >= kFirstLeadPrimary) {
      return {};
    }
    out[0] = seconds;
    for (u32 i = 1; i <= seconds; ++i) out[seconds + i] = pair_of(list, out[i]);
    const u16 at = static_cast<u16>(table_.pool_used);
    table_.pool_used += 1 + 2 * seconds;
    return single_entry(alone->elements[0], DirectKind::Starter, at, lead);
  }

  /** The pair of a starter's list with its second unit, or kNoPair. */
  u32 pair_of(const UcaContraction* list, u32 second) {
    const UcaContraction* pair = nullptr;
    for (const UcaContraction* entry = list;; ++entry) {
      if (entry->length >= 2 && entry->units[1] == second) {
        if (entry->length > 2) return kNoPair;
        pair = entry;
      }
      if (entry->more == 0) break;
    }
    if (pair == nullptr || pair->count != 1 || !is_element(pair->elements[0]) ||
        primary_of(pair->elements[0]) >= kFirstLeadPrimary || table_.pairs_used == kDirectPairs) {
      return kNoPair;
    }
    table_.pairs[table_.pairs_used] = single_entry(pair->elements[0], DirectKind::Plain, 0, pair->units[0]);
    return table_.pairs_used++;
  }

  /** An entry of one element. */
  DirectEntry single_entry(lxucace element, DirectKind kind, u16 more, u16 lead) const {
    const u32 primary = primary_of(element);
    return {element, more, 1, kind, lead, static_cast<u16>(primary >= sort_.uca_variable_end ? primary : 0)};
  }

  DirectTable& table_;
  const lxlingobj& sort_;
  UnitSet goes_on;  // the units that a contraction has after its first
  unicode::Decompositions decompositions_;
  unicode::CombiningClasses classes_;
};

bool is_utf8(const lxcsobj& charset) { return charset.id == LXCS_ID_AL32UTF8 || charset.id == LXCS_ID_UTF8; }

DirectTable* build(const lxlingobj& sort, const lxcsobj& charset, u32 key, lxglo* area) {
  const lxcsobj* unicode_data = lxhci2h(LXCS_ID_AL16UTF16, area);
  if (unicode_data == nullptr) return nullptr;
  auto* table = new_derived<DirectTable>(key);
  if (table == nullptr) return nullptr;
  table->first_variable = first_variable(sort);
  table->variable_end = sort.uca_variable_end;
  TableBuilder builder{*table, sort, unicode_data};
  if (is_utf8(charset)) {
    table->codes = kDirectUtf8Codes;
    for (u32 code = 0; code < kDirectUtf8Codes; ++code) builder.add(code, static_cast<u16>(code));
  } else {
    table->codes = 256;
    for (u32 byte = 0; byte < 256; ++byte) builder.add(byte, charset.to_unicode[byte]);
  }
  return table;
}

}  // namespace

bool has_direct_table(const lxcsobj& charset) {
  return is_utf8(charset) || (is_single_byte(charset) && !is_shift_sensitive(charset));
}

DirectTable* make_direct_table(u16 index, u16 charset_field, lxglo* area) {
  const lxlingobj* sort = sort_at(index, area);
  const lxcsobj* charset = charset_at(charset_field, area);
  if (sort == nullptr || !sort->is(SortKind::Uca) || charset == nullptr || !has_direct_table(*charset)) return nullptr;
  return build(*sort, *charset, charset_field, area);
}

namespace {

/** True when the slot at `index` of the area's table holds `object`. */
[[gnu::always_inline]] inline bool holds(const lxglo* area, u16 index, const void* object) {
  return index < boot_of(table_of(area)).table_slots() && loaded_object(index, area) == object;
}

/** The slot of a loaded object: the one that the bound handle names, else the one that its id finds; or 0. */
[[gnu::always_inline]] inline u16 slot_of(const lxglo* area, u16 named, u32 id, lxobjtype type, const void* object) {
  if (holds(area, named, object)) [[likely]]
    return named;
  u32 not_found = 0;
  const u16 index = lxpe2i(id, table_of(area), type, &not_found, 0);
  return not_found == 0 && holds(area, index, object) ? index : 0;
}

}  // namespace

const DirectTable* direct_table(const lxucactx& ctx) {
  // A context names its objects, not their slots, and its handle may name others: a slot must hold the object.
  const u16 sort = slot_of(ctx.area, ctx.handle->sort, ctx.sort->id, LX_OBJECT_SORT, ctx.sort);
  const u16 charset = slot_of(ctx.area, ctx.handle->charset, ctx.charset->id, LX_OBJECT_CHARSET, ctx.charset);
  return sort == 0 || charset == 0 ? nullptr : direct_table(sort, charset, ctx.area);
}

}  // namespace vornik::nls::uca
