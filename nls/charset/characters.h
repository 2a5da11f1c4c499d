// What a set answers about one character: length, type, width and case. Inline, for the per-character loops.
//
// The set must have tables (see tables_of in nls/env/objects.h). A function that is given a size reads no further.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "nls/charset/gb18030.h"
#include "nls/charset/utf16.h"
#include "nls/records/charset_object.h"
#include "src/support/bytes.h"

namespace vornik::nls {

// ---- Lengths ----

constexpr u32 class_length(u16 class_word) { return (class_word & LXCS_CLASS_TRAIL_COUNT) + 1; }

/** The length that the first byte gives. Each half of a surrogate pair is a character of its own. */
inline u32 class_length(const lxcsobj& cs, u8 first) { return class_length(cs.classes[first]); }

/** Four when a digit follows a lead byte; may exceed `available`. */
inline u32 gb18030_length(const u16* classes, const u8* s, u64 available) {
  const u32 length = class_length(classes[s[0]]);
  return length > 1 && available >= 2 && gb18030::is_digit_byte(s[1]) ? 4 : length;
}

/** The length in any set without shift state, halves being characters; may exceed `available`. */
inline u32 character_length(const lxcsobj& cs, const u8* s, u64 available) {
  return cs.id == LXCS_ID_GB18030 ? gb18030_length(cs.classes, s, available) : class_length(cs, s[0]);
}

/** Whether two bytes of UTF8 begin a high or a low surrogate half. */
constexpr bool starts_high_half(const u8* s) { return s[0] == 0xED && (s[1] & 0xF0) == 0xA0; }
constexpr bool starts_low_half(const u8* s) { return s[0] == 0xED && (s[1] & 0xF0) == 0xB0; }

/** Like character_length, but a surrogate pair is one character. Set 2002, with its class table, will do too. */
inline u32 paired_length(const lxcsobj& cs, const u8* s, u64 available) {
  const u32 length = character_length(cs, s, available);
  if (length == 1 || available < 2) return length;
  if (has(cs, LXCS_FLAG_WIDE_TABLES)) {
    return available >= 3 && utf16::starts_high(s[0]) && utf16::starts_low(s[2]) ? 4 : 2;
  }
  if (cs.id == LXCS_ID_AL16UTF16LE) {
    return available >= 4 && utf16::starts_high(s[1]) && utf16::starts_low(s[3]) ? 4 : 2;
  }
  return cs.id == LXCS_ID_UTF8 && available >= 5 && starts_high_half(s) && starts_low_half(s + 3) ? 6 : length;
}

// ---- Codes: a character's bytes as a big-endian number ----

/** Of two to four bytes; any other length gives the first byte. */
inline u32 code_of(const u8* s, u64 length) {
  switch (length) {
    case 2: return load_big_endian<u16>(s);
    case 3: return u32{s[0]} << 16 | load_big_endian<u16>(s + 1);
    case 4: return load_big_endian<u32>(s);
    default: return s[0];
  }
}

/** The fewest bytes that hold a code. */
constexpr u32 code_length(u32 code) { return code < 0x100 ? 1 : code < 0x10000 ? 2 : code < 0x1000000 ? 3 : 4; }

/** The same in whole units, when the set has 16-bit tables. */
constexpr u32 code_length(const lxcsobj& cs, u32 code) {
  return has(cs, LXCS_FLAG_WIDE_TABLES) ? 2 * utf16::units_of(code) : code_length(code);
}

/** Writes the low `length` bytes of a code and returns `length`. */
constexpr u32 write_code(u8* out, u32 code, u32 length) {
  for (u32 at = length; at-- > 0; code >>= 8) out[at] = static_cast<u8>(code);
  return length;
}

constexpr u32 write_code(u8* out, u32 code) { return write_code(out, code, code_length(code)); }

/** The record with that code among records sorted by code, or null. */
template <class Record>
const Record* find_code(std::span<const Record> records, u32 code) {
  const auto found = std::ranges::partition_point(records, [code](const Record& record) { return record.code < code; });
  return found != records.end() && found->code == code ? &*found : nullptr;
}

// ---- Types ----

inline const TrieNode& trie_node(const u8* trie, u32 level_offset, u8 byte) {
  return reinterpret_cast<const TrieNode*>(trie + level_offset)[byte];
}

/** The word that a trie lists for the character at `s`; 0 when it has none within `available` bytes. */
inline u16 trie_word(const u8* trie, const u8* s, u64 available) {
  u32 offset = 0;
  for (u64 at = 0; at + 1 < std::min<u64>(available, kMaxCodeBytes); ++at) {
    const TrieNode& node = trie_node(trie, offset, s[at]);
    offset = node.offset;
    if (offset == 0) break;
    if (node.leaf != 0) return load<u16>(trie + offset + sizeof(u16) * s[at + 1]);
  }
  return 0;
}

inline u16 trie_word(const lxcsobj& cs, CharsetSlot slot, const u8* s, u64 available) {
  const std::span<const u8> trie = slot_bytes(cs, slot);
  return trie.empty() ? 0 : trie_word(trie.data(), s, available);
}

/** The node that leads to the leaf table of a character of exactly `length` (2 or more) bytes, or null. */
inline const TrieNode* last_trie_node(std::span<const u8> trie, const u8* s, u32 length) {
  if (trie.empty() || length > kMaxCodeBytes) return nullptr;
  const TrieNode* node = &trie_node(trie.data(), 0, s[0]);
  for (u32 at = 1; at + 1 < length; ++at) {
    if (node->offset == 0 || node->leaf != 0) return nullptr;
    node = &trie_node(trie.data(), node->offset, s[at]);
  }
  return node->offset != 0 ? node : nullptr;
}

/** The type word of four GB18030 bytes. */
u16 four_byte_type(const lxcsobj& cs, const u8* s);

/** The class or type word of a multibyte character, in any set; 0 when it is not listed or is cut short. */
inline u16 multibyte_type(const lxcsobj& cs, const u8* s, u64 available) {
  if (available < 2) return 0;
  if (has(cs, LXCS_FLAG_WIDE_TABLES) && s[0] == 0) return cs.classes[s[1]];
  if (cs.id == LXCS_ID_GB18030 && gb18030_length(cs.classes, s, available) == 4) {
    return available >= 4 ? four_byte_type(cs, s) : 0;
  }
  return trie_word(cs, kTypeTrieSlot, s, available);
}

/** The class or type word of a whole character of `length` bytes. */
inline u16 character_type(const lxcsobj& cs, const u8* s, u64 length) {
  return length == 1 ? cs.classes[s[0]] : multibyte_type(cs, s, length);
}

// ---- Display widths ----

/** The property word of a big-endian UTF-16 unit. */
inline u16 property_word(const lxcsobj& cs, const u8* s) {
  return s[0] == 0 ? cs.properties[s[1]] : trie_word(cs, kPropertyTrieSlot, s, 2);
}

constexpr u32 width_of_type(u16 type) { return (type & LXCS_CLASS_WIDE) != 0 ? 2 : 1; }

/**
 * The columns of a whole character of `length` bytes: 1, 2 or LXCS_WIDTH_AMBIGUOUS. The length is the caller's to give,
 * since in a shift-sensitive set only the shift state tells it.
 */
inline u32 display_width(const lxcsobj& cs, const u8* s, u32 length) {
  if (length == 1) return 1;
  if (has(cs, LXCS_FLAG_WIDE_TABLES)) return width_of_property(property_word(cs, s));
  if (cs.id == LXCS_ID_GB18030 && length == 4) return width_of_type(four_byte_type(cs, s));
  const std::span<const u8> trie = slot_bytes(cs, kTypeTrieSlot);
  const TrieNode* node = last_trie_node(trie, s, length);
  return node == nullptr ? 2 : width_of_type(load<u16>(&trie[node->offset + sizeof(u16) * s[length - 1]]));
}

// ---- Case ----

enum class LetterCase { Upper, Lower };

/** The code that the case sub-tables give a multibyte character of that type word; `code` when they give none. */
inline u32 case_partner(const lxcsobj& cs, LetterCase wanted, u32 code, u16 type) {
  const bool upper = wanted == LetterCase::Upper;
  if ((type & (upper ? LXCS_CLASS_LOWER : LXCS_CLASS_UPPER)) == 0) return code;
  const CharsetSlot slot = upper ? kUpperCaseSlot : kLowerCaseSlot;
  if (has(cs, LXCS_FLAG_CASE_DELTAS)) {
    const std::span<const u8> deltas = slot_bytes(cs, slot);
    return deltas.empty() ? code : code + load<u32>(&deltas[sizeof(u32) * (type % kCaseDeltaCount)]);
  }
  const CasePair* pair = find_code(counted_records<CasePair>(cs, slot), code);
  return pair == nullptr ? code : pair->partner;
}

/** The case of a code below 0x100. */
inline u32 byte_case(const lxcsobj& cs, LetterCase wanted, u8 code) {
  if (has(cs, LXCS_FLAG_WIDE_TABLES)) return (wanted == LetterCase::Upper ? cs.wide_upper : cs.wide_lower)[code];
  return (wanted == LetterCase::Upper ? cs.upper : cs.lower)[code];
}

/** Writes the case of a multibyte character by the sub-tables alone and returns its length. `out` may be `in`. */
inline u32 write_multibyte_case(const lxcsobj& cs, LetterCase wanted, u8* out, const u8* in, u32 length) {
  const u32 code = code_of(in, length);
  const u32 partner = case_partner(cs, wanted, code, multibyte_type(cs, in, length));
  if (partner != code) return write_code(out, partner, code_length(cs, partner));
  std::memmove(out, in, length);
  return length;
}

/** The same in any set: one without case tables, such as a composite set, leaves the character as it is. */
inline u32 write_listed_case(const lxcsobj& cs, LetterCase wanted, u8* out, const u8* in, u32 length) {
  if (has_tables(cs)) return write_multibyte_case(cs, wanted, out, in, length);
  std::memmove(out, in, length);
  return length;
}

/** The case of any character, by its code. */
inline u32 code_case(const lxcsobj& cs, LetterCase wanted, u32 code) {
  if (code < kByteValues) return byte_case(cs, wanted, static_cast<u8>(code));
  u8 bytes[kMaxCodeBytes]{};
  const u32 length = write_code(bytes, code, code_length(cs, code));
  return case_partner(cs, wanted, code, multibyte_type(cs, bytes, length));
}

}  // namespace vornik::nls
