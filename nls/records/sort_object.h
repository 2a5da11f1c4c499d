// The layout of a sort (a linguistic definition), the NLS data object of type 3.
#pragma once

#include <cstddef>
#include <span>

#include "lxcmp.h"
#include "nls/records/object_header.h"

namespace vornik::nls {

// Bits of lxlingobj::features.
enum class SortFeature : u16 {
  Expansions = 0x1,
  Contractions = 0x2,
  SpecialUpper = 0x4,
  SpecialLower = 0x8,
  SpecialBaseLetters = 0x10,
  Coded = 0x20,  // implemented by two slots of lxsftb
};

// A sort with any of these features marks its handles as having a special sort.
inline constexpr u16 kSpecialSortFeatures = 0x1F;

// Bits of lxlingobj::options. A sort that is neither multilingual, UCA nor coded is monolingual.
enum class SortKind : u32 {
  Multilingual = 0x40000000,
  Uca = 0x80000000,
};

// The low bits of lxlingobj::options in a multilingual sort.
enum class MultilingualOption : u32 {
  Contractions = 0x1,
  Expansions = 0x2,
  ContextKeys = 0x4,
  PreVowels = 0x8,  // Thai and Lao vowels written before their consonant sort after it
  BackwardSecondary = 0x10,
  ComposeJamo = 0x80,
  Latin1Keys = 0x100,
};

// The low bits of lxlingobj::options in a UCA sort.
enum class UcaOption : u32 {
  KeepsHistory = 0x20,          // some elements depend on the preceding character
  ListsSyllables = 0x40,        // Hangul syllables are weighed whole, not decomposed
  DucetSecondaries = 0x100,     // the common secondary weight is 0x20, not 1
  VariablesStartAtOne = 0x200,  // the first variable primary is 1, not 2
};

// The sub-tables, each with what it holds. Those up to BaseLetters have a count.
enum class SortTable : u32 {
  Expansions = 0,          // lxligexpansion[count]
  Contractions = 1,        // lxligcontraction[count]
  SpecialUpper = 2,        // lxligcasing[count], ascending by key
  SpecialLower = 3,        // likewise
  SpecialBaseLetters = 4,  // likewise
  MajorWeights = 5,        // SortPage[count], then pages of 256 u8, which several entries may share
  MinorWeights = 6,        // likewise
  BaseLetters = 7,         // SortPage[count], then pages of 256 u16; kBaseLetterPageRoom bytes a page in all

  Keys = 8,                // UnitTrie whose size counts bytes
  KeyContractions = 9,     // KeyContraction[]
  KeyExpansions = 10,      // u32 words: a count in the low half of one, then so many keys
  KeyContexts = 11,        // KeyContext[]
  SupplementaryKeys = 12,  // u32[kSupplementaryPlanes] byte offsets of the planes' blocks (0: none), then u32 keys
  Bytes = 13,              // not read
  Latin1Keys = 14,         // Latin1Key[256]

  UcaTrie = 15,            // UnitTrie whose size counts values
  UcaSupplementary = 16,   // u32[kUcaSupplementaryStarts] first value of each high surrogate, then u32 values
  UcaSplitPrimaries = 17,  // UcaSplitPrimary[]
  UcaPairs = 18,           // u16 words, read as a UcaPair from any index
  UcaExpansions = 19,      // u32 words: a count in the low half of one, then so many elements
  UcaContractions = 20,    // UcaContraction[]
  UcaContexts = 21,        // UcaContext[]

  SortName = 46,  // NUL-terminated
  End = 47,       // no table: its offset is the size of the data area
};

inline constexpr u32 kCountedSortTables = 8;
inline constexpr u32 kBaseLetterPageRoom = 1028;
inline constexpr u32 kSupplementaryPlanes = 16;
inline constexpr u32 kUcaSupplementaryStarts = 1025;

// An entry of the directory that a paged table starts with, ascending by high byte. In a table of weights a page whose
// characters all weigh alike is no page but that weight; tables of base letters have no such entries.
struct SortPage {
  u8 high_byte;
  u8 uniform;  // 1: every character of the page has the weight in the low byte of `offset`
  u16 offset;  // in bytes from the start of the table
};

// A table of one 32-bit value for each UTF-16 unit. The values follow it.
struct UnitTrie {
  u16 page_starts[256];  // by high byte: the index of the page's first value
  u32 size;

  const u32* values() const { return reinterpret_cast<const u32*>(this + 1); }
  u32 operator[](u16 unit) const { return values()[page_starts[unit >> 8] + (unit & 0xFF)]; }
};

// The high half of a table value that stands for something else than weights; the low half is then an index.
enum class SortTag : u16 {
  Contraction = 0xFFC1,
  Expansion = 0xFFC2,
  Context = 0xFFC3,
  HighSurrogate = 0xFFC5,    // multilingual: the index of its low surrogates' keys in the plane's block
  UcaSplitPrimary = 0xFFC6,  // index of an entry
  UcaPair = 0xFFC7,          // index of a word
  UcaUnmapped = 0xFFFF,
};

constexpr SortTag tag_of(u32 value) { return static_cast<SortTag>(value >> 16); }
constexpr u16 index_of(u32 value) { return static_cast<u16>(value); }
constexpr u32 tagged(SortTag tag, u16 index) { return static_cast<u32>(tag) << 16 | index; }

// Multilingual values from here up are tags, and from kFirstImplicitKey up stand for two primary weights.
inline constexpr u32 kFirstTaggedKey = 0xFFC00000;
inline constexpr u32 kFirstImplicitKey = 0xFFF00000;

// The most keys that one character of a multilingual sort may expand to.
inline constexpr u32 kMaxExpansionKeys = 48;

// A longer expansion of a UCA sort yields no elements.
inline constexpr u32 kMaxUcaExpansion = 18;

struct Latin1Key {
  u32 first;
  u32 second;  // 0: one key only
};

// One of the contractions that start with a character. Each chain ends with that character alone.
struct KeyContraction {
  u32 key;
  u8 more;      // the next entry belongs to this chain
  u8 length;    // bytes of text
  u8 text[14];  // big-endian UTF-16
};

// The key of a character after a base character and its first mark. A character's entries ascend by context.
struct KeyContext {
  u8 context[4];  // big-endian UTF-16; all zero in the entry of the default key
  u32 key;
  u8 character[2];  // big-endian
  u8 span;          // in a character's first entry: the number of entries after it
  u8 reserved;
};

// Two UCA elements: a bare primary weight, then a whole element.
struct UcaSplitPrimary {
  u16 first_primary;
  u16 second_primary;
  u16 second_lower_weights;
};

// Two UCA elements: a whole element, then a bare primary weight.
struct UcaPair {
  u16 first_primary;
  u16 first_lower_weights;
  u16 second_primary;
};

struct UcaContraction {
  u32 elements[4];
  u16 units[4];
  u8 more;    // the next entry belongs to this list
  u8 count;   // elements
  u8 length;  // units
  u8 reserved;
};

struct UcaContext {
  u32 elements[2];
  u16 context[2];  // the character alone, or the preceding character and the character
  u8 more;         // the next entry belongs to this list
  u8 count;        // elements
  u8 length;       // units of context
  u8 reserved;
};

static_assert(sizeof(SortPage) == 4 && sizeof(UnitTrie) == 516 && sizeof(Latin1Key) == 8);
static_assert(sizeof(KeyContraction) == 20 && sizeof(KeyContext) == 12);
static_assert(sizeof(UcaSplitPrimary) == 6 && sizeof(UcaPair) == 6);
static_assert(sizeof(UcaContraction) == 28 && sizeof(UcaContext) == 16);

}  // namespace vornik::nls

// The fixed fields of a sort. Its data area follows them.
struct lxlingobj {
  using Table = vornik::nls::SortTable;

  lxobjhdr header;
  u16 id;
  u16 expansion_ratio;  // by how much each feature can lengthen a text
  u16 upper_ratio;
  u16 lower_ratio;
  u16 base_letter_ratio;
  u16 features;  // SortFeature
  u16 comparer;  // of a coded sort: slots of lxsftb
  u16 key_maker;
  u16 counts[vornik::nls::kCountedSortTables];
  u16 reserved_counts[2];
  u16 uca_variable_end;  // the first primary weight above the variable ones
  u16 reserved_uca[8];
  u16 padding;
  u32 uca_defaults;                        // the parameter word that a collation name's options are merged over
  u32 options;                             // SortKind, with MultilingualOption or UcaOption
  u32 offsets[vornik::nls::kOffsetCount];  // into the data area; a table ends where the next begins
  u8 composes;                             // 1: a multilingual sort composes letters and marks in Unicode text
  u8 reserved_bytes[3];

  bool has(vornik::nls::SortFeature feature) const { return (features & static_cast<u16>(feature)) != 0; }
  bool is(vornik::nls::SortKind kind) const { return has_option(kind); }
  bool has(vornik::nls::MultilingualOption option) const { return has_option(option); }
  bool has(vornik::nls::UcaOption option) const { return has_option(option); }

  u16 count(Table table) const { return counts[static_cast<u32>(table)]; }

  u32 bytes(Table table) const {
    const auto slot = static_cast<u32>(table);
    return offsets[slot + 1] - offsets[slot];
  }

  template <typename T = u8>
  const T* start(Table table) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const u8*>(this + 1) + offsets[static_cast<u32>(table)]);
  }

  // As many whole entries as the table has room for.
  template <typename T>
  std::span<const T> entries(Table table) const {
    return {start<T>(table), bytes(table) / sizeof(T)};
  }

  // The entries that a table with a count starts with.
  template <typename T>
  std::span<const T> counted(Table table) const {
    return {start<T>(table), count(table)};
  }

 private:
  bool has_option(auto option) const { return (options & static_cast<u32>(option)) != 0; }
};

static_assert(sizeof(lxlingobj) == 352 && offsetof(lxlingobj, features) == 102 && offsetof(lxlingobj, counts) == 108);
static_assert(offsetof(lxlingobj, uca_variable_end) == 128 && offsetof(lxlingobj, uca_defaults) == 148);
static_assert(offsetof(lxlingobj, offsets) == 156 && offsetof(lxlingobj, composes) == 348);
