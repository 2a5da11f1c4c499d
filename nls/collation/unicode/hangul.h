// Hangul syllables and the jamo they are made of, which are related by arithmetic.
#pragma once

#include "vortypes.h"

namespace vornik::nls::hangul {

inline constexpr u32 kFirstSyllable = 0xAC00;
inline constexpr u32 kFirstLeading = 0x1100;
inline constexpr u32 kFirstVowel = 0x1161;
inline constexpr u32 kNoTrailing = 0x11A7;  // the trailing consonants follow it
inline constexpr u32 kLeadings = 19;
inline constexpr u32 kVowels = 21;
inline constexpr u32 kTrailings = 28;  // "none" included
inline constexpr u32 kSyllables = kLeadings * kVowels * kTrailings;
inline constexpr u32 kMostJamo = 3;

constexpr bool is_syllable(u32 code) { return code - kFirstSyllable < kSyllables; }

/** The pages of the syllables, whose last also holds archaic jamo. */
constexpr bool in_syllable_pages(u32 code) { return code >= kFirstSyllable && code <= 0xD7FF; }

/** From here on a unit may be a syllable or a surrogate; below, it is a character that only the tables speak of. */
inline constexpr u32 kSyllablesAndSurrogates = kFirstSyllable;

/** What a run of Hangul consists of. */
constexpr bool is_hangul(u32 code) { return code >> 8 == kFirstLeading >> 8 || in_syllable_pages(code); }

constexpr u32 jamo_count(u16 syllable) { return (syllable - kFirstSyllable) % kTrailings == 0 ? 2 : kMostJamo; }

/** Writes the two or three jamo of a syllable and returns their number. */
constexpr u32 decompose(u16 syllable, u16* jamo) {
  const u32 index = syllable - kFirstSyllable;
  jamo[0] = static_cast<u16>(kFirstLeading + index / (kVowels * kTrailings));
  jamo[1] = static_cast<u16>(kFirstVowel + index / kTrailings % kVowels);
  if (index % kTrailings != 0) jamo[2] = static_cast<u16>(kNoTrailing + index % kTrailings);
  return jamo_count(syllable);
}

/** The syllable that two units make, or 0. */
constexpr u16 combine(u32 first, u32 second) {
  if (first - kFirstLeading < kLeadings && second - kFirstVowel < kVowels) {
    return static_cast<u16>(kFirstSyllable + ((first - kFirstLeading) * kVowels + second - kFirstVowel) * kTrailings);
  }
  if (second - (kNoTrailing + 1) < kTrailings - 1 && is_syllable(first) && (first - kFirstSyllable) % kTrailings == 0) {
    return static_cast<u16>(first + second - kNoTrailing);
  }
  return 0;
}

/** Takes the unit at `at` and those that combine with it, and returns what they make. */
template <class Text>
[[gnu::always_inline]] constexpr u16 take_composed(const Text& text, u32& at, u32 end) {
  u16 composed = text[at++];
  for (; at < end; ++at) {
    const u16 longer = combine(composed, text[at]);
    if (longer == 0) break;
    composed = longer;
  }
  return composed;
}

}  // namespace vornik::nls::hangul
