// The table of direct keys of a multilingual sort in a set: the keys of each character that no neighbour changes.
#pragma once

#include "nls/collation/direct_text.h"
#include "nls/collation/multilingual/keys.h"
#include "nls/env/derived.h"

namespace vornik::nls::multilingual {

enum class Coding : u8 { None, SingleByte, Utf8 };

constexpr size_t kByteCodes = 256;
constexpr size_t kTwoByteCodes = direct::kShortCodes;
constexpr u32 kMaxUtf8Width = 4;

constexpr size_t kMostMarks = 2;
constexpr u32 kMarkBits = 16;  // a mark key has no primary weight

/** What LetterKeys::marks holds for a letter that begins contractions: the primaries it may take with the next one. */
constexpr u32 reach_of(u16 lowest, u16 highest) { return lowest | u32{highest} << 16; }
constexpr u16 lowest_of(u32 reach) { return static_cast<u16>(reach); }
constexpr u16 highest_of(u32 reach) { return static_cast<u16>(reach >> 16); }

/** A letter's keys: `base` 0 for a character that the full path must key. */
struct LetterKeys {
  u32 base;   // of a contraction's first character: its key when no contraction follows
  u32 marks;  // the low halves of the mark keys, the first in the low bits; 0 after the last; else reach_of

  u16 unit;  // what the character reads as
  bool begins_contractions;
  bool splits;  // it sorts as two letters, such as ß, the second of which is in DirectKeys::seconds by `unit`

  /** `second` becomes the key of the second letter, after the marks of the first, or 0. */
  static LetterKeys of(const u32* keys, u64 count, u32& second) {
    second = 0;
    if (count == 0 || !is_base_key(keys[0])) return {};
    LetterKeys letter{keys[0], 0, 0, false, false};
    if (count > 1 && is_base_key(keys[count - 1])) second = keys[--count];
    if (count > 1 + kMostMarks) return {};
    for (u64 at = 1; at < count; ++at) {
      if (!is_mark_key(keys[at])) return {};
      letter.marks |= keys[at] << (at - 1) * kMarkBits;
    }
    return letter;
  }
};

/** Whether a letter's keys are those of its character alone, whatever stands beside it. */
constexpr bool is_alone(const LetterKeys& letter) {
  return letter.base != 0 && !letter.begins_contractions && !letter.splits;
}

/** The second letter of a character that sorts as two. */
struct SecondLetter {
  u16 unit;
  u32 key;
};

constexpr size_t kMostSeconds = 64;

/** A contraction of two characters into one base key. */
struct KeyPair {
  u16 first;
  u16 second;
  u32 key;
};

constexpr size_t kMostPairs = 32;

struct DirectKeys : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::MultilingualKeys;
  Coding coding;
  bool composes;          // a letter's key is known only once the character after it is known to be no mark
  bool backward;          // the last secondary difference decides
  u8 reach;               // characters before a difference that must be keyed alone, so that nothing reaches across it
  u8 widths[kByteCodes];  // UTF-8: the bytes that the reader takes for a character that begins with each byte
  u8 alone[kByteCodes];   // 1 for a byte that is a character keyed alone, which neither contracts nor splits
  u8 pair_count;
  u8 second_count;
  KeyPair pairs[kMostPairs];
  SecondLetter seconds[kMostSeconds];
  LetterKeys keys[kTwoByteCodes];  // by byte or by code point

  /** The key of the second letter of a character that splits. */
  u32 second_of(u16 unit) const {
    for (const SecondLetter& second : std::span{seconds, second_count}) {
      if (second.unit == unit) return second.key;
    }
    return 0;
  }

  /** The key of the two characters as one; 0 when they are none of the sort's contractions. */
  u32 pair_key(u16 first, u16 second) const {
    for (const KeyPair& pair : std::span{pairs, pair_count}) {
      if (pair.first == first && pair.second == second) return pair.key;
    }
    return 0;
  }
};

/** Makes the table of a sort and a set under the mappings of `flags` by keying every code on its own; null without
 * memory. */
DirectKeys* build_direct_keys(const lxlingobj& sort, const lxhnd* handle, u32 flags, lxcollid id, const lxglo* area,
                              u32 key);

}  // namespace vornik::nls::multilingual
