// Short texts between UTF-8 and units in the machine's order, as the natives convert them: a plain loop, which for a
// few characters costs less than the set-up of a vector step. It converts what the kernels of utf_kernels.h convert,
// with the same contract, and stops where they stop.
#pragma once

#include <emmintrin.h>

#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/utf8.h"
#include "src/support/bytes.h"

namespace vornik::nls {

namespace short_text {

/**
 * The texts for which the loops below are the faster choice than a vector step, told by one load of their first 16
 * bytes: short UTF-8 with ASCII and without two-byte characters, as words and emoji between spaces are, and short
 * units with surrogates. Any other choice gives the same.
 */
inline constexpr u64 kMostBytes = 32;
inline constexpr u64 kMostUnitBytes = 64;

inline __m128i first_bytes(const u8* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }

inline bool prefers_loop_to_units(const u8* s, u64 size) {
  if (size < 16) return true;
  if (size > kMostBytes) return false;
  // Moved by 0xBE, the leads of two bytes, 0xC2 to 0xDF, are the signed bytes below -98.
  const __m128i bytes = first_bytes(s);
  const __m128i two_byte_leads =
      _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xBE))), _mm_set1_epi8(-98));
  return _mm_movemask_epi8(bytes) != 0xFFFF && _mm_movemask_epi8(two_byte_leads) == 0;
}

/** Units in the machine's order: with a surrogate among the first eight. */
inline bool prefers_loop_from_units(const u8* s, u64 size) {
  if (size < 16) return true;
  if (size > kMostUnitBytes) return false;
  const __m128i high_bits = _mm_and_si128(first_bytes(s), _mm_set1_epi16(-0x800));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high_bits, _mm_set1_epi16(-0x2800))) != 0;
}

inline constexpr u64 kAsciiBytes = 0x8080808080808080;
inline constexpr u64 kAsciiUnits = 0xFF80FF80FF80FF80;

/** What a loop did, in its own registers until it is done. */
struct Progress {
  u64 characters = 0;
  u64 pairs = 0;

  Run of(const u8* source, const u8* read, const u8* out, const u8* written) const {
    return {static_cast<u64>(read - source), static_cast<u64>(written - out), characters, pairs};
  }
};

inline Run to_units(const u8* source, u64 size, u8* out, u64 room, bool pairs) {
  const u8* s = source;
  const u8* const end = source + size;
  u8* o = out;
  u8* const limit = out + (room & ~u64{1});
  Progress done;
  for (;;) {
    if (s >= end) break;
    if (o >= limit) break;
    const u32 lead = s[0];
    if (lead < 0x80) {
      // Eight at a time, as every processor has the instructions for.
      if (end - s >= 8 && limit - o >= 16 && (load<u64>(s) & kAsciiBytes) == 0) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        s += 8, o += 16, done.characters += 8;
        continue;
      }
      // The rest of a run of ASCII, without looking for blocks of it again.
      do {
        store<u16>(o, static_cast<u16>(*s));
        s += 1, o += 2, ++done.characters;
      } while (s < end && o < limit && *s < 0x80);
      continue;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
      if (end - s < 3) break;
      const u32 trails = load<u16>(s + 1);
      if ((trails & 0xC0C0) != 0x8080) break;
      const u32 value = (lead & 0x0F) << 12 | (trails & 0x3F) << 6 | (trails >> 8 & 0x3F);
      // Neither overlong nor a surrogate, and below U+FFFD.
      if (value - 0x800 >= 0xD800 - 0x800 && value - 0xE000 >= kReplacementCharacter - 0xE000) break;
      store<u16>(o, static_cast<u16>(value));
      s += 3, o += 2, ++done.characters;
      continue;
    }
    if (lead < 0xE0) {
      if (lead < 0xC2 || end - s < 2 || !utf8::is_trail(s[1])) break;
      store<u16>(o, static_cast<u16>((lead & 0x1F) << 6 | (s[1] & 0x3F)));
      s += 2, o += 2, ++done.characters;
      continue;
    }
    if (!pairs || end - s < 4 || limit - o < 4) break;
    const u32 character = utf8::decode_four(s);
    if (character == kReplacementCharacter) break;
    store<u16>(o, static_cast<u16>(character >> 16));
    store<u16>(o + 2, static_cast<u16>(character));
    s += 4, o += 4, ++done.characters, ++done.pairs;
  }
  return done.of(source, s, out, o);
}

inline Run from_units(const u8* source, u64 size, u8* out, u64 room, bool pairs) {
  const u8* s = source;
  const u8* const end = source + (size & ~u64{1});
  u8* o = out;
  u8* const limit = out + room;
  Progress done;
  while (s < end) {
    const u32 unit = load<u16>(s);
    if (unit < 0x80) {
      if (end - s >= 8 && limit - o >= 4 && (load<u64>(s) & kAsciiUnits) == 0) {
        const __m128i units = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
        store<u32>(o, static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(units, units))));
        s += 8, o += 4, done.characters += 4;
        continue;
      }
      if (o == limit) break;
      *o = static_cast<u8>(unit);
      s += 2, o += 1, ++done.characters;
      continue;
    }
    if (unit < 0x800) {
      if (limit - o < 2) break;
      o[0] = static_cast<u8>(0xC0 | unit >> 6);
      o[1] = utf8::trail(unit);
      s += 2, o += 2, ++done.characters;
      continue;
    }
    if (utf16::is_surrogate(unit)) {
      if (!pairs || !utf16::is_high(unit) || end - s < 4 || limit - o < 4) break;
      const u32 low = load<u16>(s + 2);
      if (!utf16::is_low(low)) break;
      utf8::encode_supplementary(o, utf16::code_point(unit, low));
      s += 4, o += 4, ++done.characters, ++done.pairs;
      continue;
    }
    if (unit >= kReplacementCharacter || limit - o < 3) break;
    o[0] = static_cast<u8>(0xE0 | unit >> 12);
    o[1] = utf8::trail(unit >> 6);
    o[2] = utf8::trail(unit);
    s += 2, o += 3, ++done.characters;
  }
  return done.of(source, s, out, o);
}

}  // namespace short_text
}  // namespace vornik::nls
