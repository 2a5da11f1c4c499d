// Runs of low code units, which normalisation leaves alone and which make up most of Western text.
#pragma once

#include <emmintrin.h>

#include <bit>

#include "vortypes.h"

namespace vornik::nls::unicode {

/** The number of leading units below `limit`, among `most`. */
inline u32 count_below(u16 limit, const u16* text, u32 most) {
  constexpr u32 kLanes = sizeof(__m128i) / sizeof(u16);
  const __m128i limits = _mm_set1_epi16(static_cast<i16>(limit));
  u32 count = 0;
  for (; most - count >= kLanes; count += kLanes) {
    const __m128i margins = _mm_subs_epu16(limits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + count)));
    const auto stops = static_cast<u32>(_mm_movemask_epi8(_mm_cmpeq_epi16(margins, _mm_setzero_si128())));
    if (stops != 0) return count + std::countr_zero(stops) / sizeof(u16);
  }
  while (count < most && text[count] < limit) ++count;
  return count;
}

/** Copies the leading units below `limit`, at most `most`, and returns their number. The two texts may overlap. */
inline u32 copy_below(u16 limit, const u16* text, u32 most, u16* out) {
  const u32 count = count_below(limit, text, most);
  __builtin_memmove(out, text, count * sizeof(u16));
  return count;
}

}  // namespace vornik::nls::unicode
