// The elements of the common characters of one character set under a UCA sort, for comparisons that need no context.
#pragma once

#include "nls/collation/direct_text.h"
#include "nls/collation/uca/elements.h"
#include "nls/env/derived.h"

namespace vornik::nls::uca {

/** What the table knows of a character. */
enum class DirectKind : u8 {
  Unknown,  // its elements depend on its neighbours, on the options or on data the table does not model
  Plain,    // it has `count` elements whatever its neighbours
  Starter,  // it starts contractions: alone when what follows is none of its seconds, or with one into a pair
};

struct DirectEntry {
  lxucace first;
  u16 more;  // Plain: the pool index of the elements after the first; Starter: of the count of seconds, then them
  u8 count;
  DirectKind kind;
  u16 lead;            // the first unit of the character's decomposition
  u16 letter_primary;  // the one primary of a letter whose other elements are accents (for a Starter, alone); or 0
  u8 continues;        // 1: `lead` goes on a contraction, so what comes before may take the character in
  u8 units;            // of the character's decomposition
  u8 spelled;          // 1: `DirectTable::spellings` holds the decomposition, which starts with a starter
  u8 spare;
};

static_assert(sizeof(DirectEntry) == 16);

/** The characters of a single-byte set by their byte, those of UTF-8 below this code point by it. */
inline constexpr u32 kDirectUtf8Codes = direct::kShortCodes;
inline constexpr u32 kDirectPoolSize = kDirectUtf8Codes * 3;
inline constexpr u32 kDirectPairs = 512;
inline constexpr u32 kSpelledUnits = 4;

/** What follows a Starter: a character with none of its contractions, one that only the contexts can weigh, or a pair.
 */
inline constexpr u32 kAlone = 0xFFFFFFFF;
inline constexpr u32 kNoPair = 0xFFFFFFFE;

struct DirectTable : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::UcaWeights;
  u32 codes;
  u32 pool_used;
  u16 first_variable;  // the variable primaries of the sort, from the first to before the end
  u16 variable_end;
  u32 pairs_used;
  DirectEntry entries[kDirectUtf8Codes];
  DirectEntry pairs[kDirectPairs];  // contractions of two characters, as if they were one
  u32 pool[kDirectPoolSize];
  u16 spellings[kDirectUtf8Codes][kSpelledUnits];  // the decomposed units of each character that is `spelled`
  u16 raw_units[kDirectUtf8Codes];                 // and its one unit before decomposition

  [[nodiscard]] const DirectEntry& operator[](u32 code) const { return entries[code]; }
  [[nodiscard]] const lxucace* elements_after_first(const DirectEntry& entry) const { return pool + entry.more; }

  /** What a Starter makes with a character whose decomposition starts with `lead`: kAlone, kNoPair or a pair. */
  [[nodiscard]] u32 pair_after(const DirectEntry& starter, u16 lead) const {
    const u32* seconds = pool + starter.more;
    for (u32 i = 1; i <= seconds[0]; ++i) {
      if (seconds[i] == lead) return seconds[seconds[0] + i];
    }
    return kAlone;
  }
};

/** True for the sets that the table serves: UTF-8 and the single-byte sets without shifts. */
bool has_direct_table(const lxcsobj& charset);

/** Makes the table of the UCA sort at `index` for the set at `charset`; null when the set is not one that it serves. */
DirectTable* make_direct_table(u16 index, u16 charset, lxglo* area);

/** The table of the UCA sort at `index` for the set at `charset`, made on first use; null without one. */
inline const DirectTable* direct_table(u16 index, u16 charset, lxglo* area) {
  return derived<DirectTable>(area, index, charset, [=] { return make_direct_table(index, charset, area); });
}

/** The same for the handle's set. */
inline const DirectTable* direct_table(u16 index, const lxhnd* handle, lxglo* area) {
  return direct_table(index, handle->charset, area);
}

/** The table of a context's sort and set, when they are loaded objects that it serves; else null. */
const DirectTable* direct_table(const lxucactx& ctx);

}  // namespace vornik::nls::uca
