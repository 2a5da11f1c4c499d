// The sub-tables of a character-set object, and the shapes of the objects that have none.
#pragma once

#include <cstddef>
#include <span>

#include "lxcs.h"
#include "nls/records/object_header.h"

namespace vornik::nls {

/** The `item_number` of every set that is built in or shipped. */
inline constexpr u16 kDefaultItemNumber = 31;

constexpr bool has(const lxcsobj& cs, lxcsflags flags) { return (cs.flags & flags) != 0; }
constexpr bool is_composite(const lxcsobj& cs) { return has(cs, LXCS_FLAG_COMPOSITE); }
constexpr bool is_shift_sensitive(const lxcsobj& cs) { return has(cs, LXCS_FLAG_SHIFT_SENSITIVE); }
constexpr bool is_single_byte(const lxcsobj& cs) { return !is_composite(cs) && cs.width == 1; }

/** UTF-8 in either form, or UTF-EBCDIC. */
constexpr bool is_unicode_in_bytes(const lxcsobj& cs) {
  return has(cs, LXCS_FLAG_UTF8_FAMILY | LXCS_FLAG_UTF8_BASED) || cs.id == LXCS_ID_UTFE;
}

/** The two ISO-2022-JP sets that have tables of their own. */
constexpr bool is_jis(const lxcsobj& cs) {
  return cs.id == LXCS_ID_ISO2022JP_FULLKANA || cs.id == LXCS_ID_ISO2022JP_HALFKANA;
}

/** A set whose bytes mean nothing without the escape sequences before them. */
constexpr bool is_iso2022(const lxcsobj& cs) { return is_composite(cs) || is_jis(cs); }

/** Whether the object reaches as far as `classes`. */
constexpr bool has_class_table(const lxcsobj& cs) {
  return !is_composite(cs) && cs.id != LXCS_ID_NATIVE_UTF16 && cs.id != LXCS_ID_REPERTOIRE_INDEX;
}

/** Whether the object is a whole lxcsobj, with sub-tables. */
constexpr bool has_tables(const lxcsobj& cs) { return has_class_table(cs) && cs.id != LXCS_ID_AL16UTF16LE; }

/** The fields of lxcsobj before its class table, of which the built-in two-byte sets fill only a few. */
struct CharsetHead {
  lxobjhdr header;
  u16 id;
  u16 item_number;
  lxcsflags flags;
  u8 before_width[offsetof(lxcsobj, width) - offsetof(lxcsobj, trail_count)];
  u8 width;
  u8 after_width[offsetof(lxcsobj, classes) - offsetof(lxcsobj, last_lead)];
};

static_assert(sizeof(CharsetHead) == offsetof(lxcsobj, classes));

constexpr CharsetHead two_byte_head(u16 id, u32 object_size) {
  return {.header = built_in_header(LX_OBJECT_CHARSET, object_size, 0),
          .id = id,
          .item_number = kDefaultItemNumber,
          .flags = LXCS_FLAG_FIXED_WIDTH,
          .width = 2};
}

// ---- Sub-tables ----

/** Indexes of lxcsobj::counts and lxcsobj::offsets. */
enum CharsetSlot : size_t {
  kDisplaySlot = 0,         // u16[256]
  kTypeTrieSlot = 3,        // a trie of type words; count: the bytes of its nodes
  kTwinSlot = 4,            // u32 by single byte; count: non-zero
  kCombiningClassSlot = 6,  // CombiningClass
  kUpperCaseSlot = 8,       // CasePair, or kCaseDeltaCount u32; count: the pairs
  kLowerCaseSlot = 9,       // likewise
  kPreferredJisSlot = 11,   // PreferredMapping
  kDecodeSlot = 12,         // a u16 matrix, or a trie; count: the trie's nodes
  kPropertyTrieSlot = 13,   // a trie of property words; count: the bytes of its nodes
  kEncodeSlot = 14,         // PageEntry[256] and pages, or PlaneOffsets and those for each plane
  kNormalisationSlot = 15,  // the composition data of AL16UTF16
  kCodedSortSlot = 16,      // pairs of u32
  kDigitValueSlot = 17,     // DigitValue
  kSpareTrieSlot = 18,      // a trie that nothing reads; count: the bytes of its nodes
  kFourByteRangeSlot = 19,  // FourByteRange; count: the ranges
};

/** The bytes of a sub-table of a set that has tables. */
inline std::span<const u8> slot_bytes(const lxcsobj& cs, size_t slot) {
  return {reinterpret_cast<const u8*>(&cs) + sizeof cs + cs.offsets[slot], cs.offsets[slot + 1] - cs.offsets[slot]};
}

/** A sub-table as records. A file may put one at any offset, which is why all of them are packed. */
template <class Record>
std::span<const Record> slot_records(const lxcsobj& cs, size_t slot) {
  static_assert(alignof(Record) == 1);
  const std::span<const u8> bytes = slot_bytes(cs, slot);
  return {reinterpret_cast<const Record*>(bytes.data()), bytes.size() / sizeof(Record)};
}

/** As many of a sub-table's records as its count says. */
template <class Record>
std::span<const Record> counted_records(const lxcsobj& cs, size_t slot) {
  const std::span<const Record> records = slot_records<Record>(cs, slot);
  return cs.counts[slot] < records.size() ? records.first(cs.counts[slot]) : records;
}

inline constexpr size_t kByteValues = 256;

/** A trie begins with one node for each first byte. A character's last byte indexes a leaf table of u16. */
struct [[gnu::packed]] TrieNode {
  u32 offset;    // from the start of the trie, of the next 256 nodes or of the leaf table; 0: absent
  u8 leaf;       // 1: `offset` leads to a leaf table
  u8 wide_leaf;  // non-zero: of u32 code points (towards Unicode, with LXCS_FLAG_SUPPLEMENTARY)
  u16 reserved;
};

inline constexpr size_t kTrieLevelBytes = kByteValues * sizeof(TrieNode);

/** The longest character that a code, and so a trie, can hold. */
inline constexpr u32 kMaxCodeBytes = 4;

/** Where the characters that share the high byte of their Unicode value are listed. */
struct [[gnu::packed]] PageEntry {
  enum : u8 {
    kEntryBytes = 0x0F,  // the size of an entry: a character's bytes, right-aligned behind zeros
    kBitmap = 0x20,      // 256 bits come first, and only the mapped low bytes have an entry
    kFourByte = 0x40,    // an entry that does not begin with zero follows `prefix`
  };

  u32 offset;  // of the page, from the first PageEntry
  u8 prefix;
  u8 flags;  // 0: nothing is mapped
  u16 reserved;
};

inline constexpr size_t kPageBitmapBytes = kByteValues / 8;

/** How kEncodeSlot begins with LXCS_FLAG_SUPPLEMENTARY. */
struct [[gnu::packed]] PlaneOffsets {
  static constexpr u32 kAbsent = 0xFFFFFFFF;
  u32 of_plane[kByteValues];  // of each plane's PageEntry[256], from the end of this record
};

// The records with a `code` are sorted by it.

struct [[gnu::packed]] CasePair {
  u32 code;
  u32 partner;
};

/** With LXCS_FLAG_CASE_DELTAS the low bits of a type word choose what is added to the code. */
inline constexpr size_t kCaseDeltaCount = 16;

struct [[gnu::packed]] CombiningClass {
  u32 code;
  u32 combining_class;
};

struct [[gnu::packed]] DigitValue {
  u32 code;
  u32 reserved;
  i64 value;
};

/** How ISO-2022-JP writes a character, whatever its table towards bytes says. */
struct [[gnu::packed]] PreferredMapping {
  u32 code;  // the Unicode value
  u8 low;
  u8 high;  // 0: the character is one byte
  u16 reserved;
};

/** Four-byte GB18030 characters of one type, by their offsets from 81 30 81 30. Sorted and disjoint. */
struct [[gnu::packed]] FourByteRange {
  u32 first;
  u32 last;
  u16 type;
  u16 reserved;
};

/** A property word keeps the display width in two of its bits. */
inline constexpr u32 kPropertyWidthShift = 6;
constexpr u16 width_of_property(u16 property) { return property >> kPropertyWidthShift & 3; }

static_assert(sizeof(TrieNode) == 8 && sizeof(PageEntry) == 8 && sizeof(PreferredMapping) == 8);
static_assert(sizeof(DigitValue) == 16 && sizeof(FourByteRange) == 12);

// ---- Composite sets ----

/**
 * One of the sets that a composite text switches between. Its characters are converted by way of the internal form:
 * the bytes that they have in the set `charset`, which are `prefix` and the external bytes with bit 7 set.
 */
struct Component {
  static constexpr u8 kNoPrefix = 0xFF;

  u8 designation[6];  // the sequence that selects it
  u8 shift[2];        // in a shift-sensitive set, the sequence that then invokes it
  u16 designation_length;
  u16 shift_length;
  u16 charset;  // 0 after the last component
  u16 second_charset;
  u8 reserved[8];
  u8 prefix[4];
  u32 single_shift;    // non-zero: `shift` invokes it for one character
  u32 internal_width;  // only the low byte counts
};

inline constexpr size_t kMaxComponents = 7;

/** An object with LXCS_FLAG_COMPOSITE. Every text begins and ends in its first component. */
struct CompositeObject {
  lxobjhdr header;
  u16 id;
  u16 item_number;
  lxcsflags flags;
  u8 widest_external;  // bytes of one character with its sequences
  u8 widest_internal;
  u8 single_base;  // non-zero: all components use the set of the first
  u8 reserved;
  Component components[kMaxComponents];
};

static_assert(sizeof(Component) == 36 && offsetof(Component, prefix) == 24);
static_assert(sizeof(CompositeObject) == 356 && offsetof(CompositeObject, components) == 104);

inline const CompositeObject& as_composite(const lxcsobj& cs) { return reinterpret_cast<const CompositeObject&>(cs); }

}  // namespace vornik::nls
