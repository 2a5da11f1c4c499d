// Several characters of one kind at a time, with the vector instructions that every x86-64 processor has.
#pragma once

#include <emmintrin.h>

#include <bit>

#include "nls/charset/codecs.h"

namespace vornik::nls::blocks {

/** 4, 8 or 16 bytes, followed by zeros. */
template <u64 kBytes>
__m128i load_vector(const u8* at) {
  if constexpr (kBytes == 4) return _mm_loadu_si32(at);
  if constexpr (kBytes == 8) return _mm_loadu_si64(at);
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

template <u64 kBytes>
void store_vector(u8* at, __m128i vector) {
  std::memcpy(at, &vector, kBytes);
}

template <std::endian kOrder>
__m128i ordered(__m128i units) {
  return kOrder == std::endian::little ? units : _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
}

// ---- ASCII. get_block() gives 4 or 16 characters a byte each, with bit 7 set in those that are not ASCII. ----

struct AsciiBytes {
  static constexpr u64 kSize = 1;
  static u32 get(const u8* at) { return *at; }
  static void put(u8* at, u32 ascii) { *at = static_cast<u8>(ascii); }

  template <u64 kCount>
  static __m128i get_block(const u8* at) {
    return load_vector<kCount>(at);
  }

  template <u64 kCount>
  static void put_block(u8* at, __m128i ascii) {
    store_vector<kCount>(at, ascii);
  }
};

template <std::endian kOrder>
struct AsciiUnits {
  static constexpr u64 kSize = 2;
  static u32 get(const u8* at) { return load_unit<kOrder>(at); }
  static void put(u8* at, u32 ascii) { store_unit<kOrder>(at, ascii); }

  template <u64 kCount>
  static __m128i get_block(const u8* at) {
    if constexpr (kCount == 4) return _mm_packus_epi16(clamped(load_vector<8>(at)), _mm_setzero_si128());
    return _mm_packus_epi16(clamped(load_vector<16>(at)), clamped(load_vector<16>(at + 16)));
  }

  template <u64 kCount>
  static void put_block(u8* at, __m128i ascii) {
    store_vector<kCount == 4 ? 8 : 16>(at, ordered<kOrder>(_mm_unpacklo_epi8(ascii, _mm_setzero_si128())));
    if constexpr (kCount == 16) {
      store_vector<16>(at + 16, ordered<kOrder>(_mm_unpackhi_epi8(ascii, _mm_setzero_si128())));
    }
  }

 private:
  /** No unit above 0xFF: packing would take those from 0x8000 on for negative. */
  static __m128i clamped(__m128i stored) {
    const __m128i units = ordered<kOrder>(stored);
    return _mm_sub_epi16(units, _mm_subs_epu16(units, _mm_set1_epi16(0xFF)));
  }
};

/** Goes on from `count` in whole blocks of ASCII characters and returns the new count. */
template <class From, class To, u64 kCount>
u64 copy_ascii_blocks(const u8* source, u8* out, u64 count, u64 most) {
  for (; most - count >= kCount; count += kCount) {
    const __m128i block = From::template get_block<kCount>(source + count * From::kSize);
    if (_mm_movemask_epi8(block) != 0) break;
    To::template put_block<kCount>(out + count * To::kSize, block);
  }
  return count;
}

/** Copies the ASCII characters among the next `most` and returns how many came before the first other one. */
template <class From, class To>
u64 copy_ascii(const u8* source, u8* out, u64 most) {
  u64 count = copy_ascii_blocks<From, To, 16>(source, out, 0, most);
  count = copy_ascii_blocks<From, To, 4>(source, out, count, most);
  for (; count < most; ++count) {
    const u32 value = From::get(source + count * From::kSize);
    if (value >= 0x80) break;
    To::put(out + count * To::kSize, value);
  }
  return count;
}

// ---- Quads: four characters that take three bytes of UTF-8 each, as in East Asian text. One value to a lane. ----

inline constexpr u64 kQuad = 4;

inline __m128i lanes(u32 value) { return _mm_set1_epi32(static_cast<int>(value)); }

/** Whether all four take three bytes, and none is a surrogate or from U+FFFD on. */
inline bool is_ordinary_quad(__m128i values) {
  const __m128i outside = _mm_cmplt_epi32(values, lanes(0x800)) | _mm_cmpgt_epi32(values, lanes(0xFFFC));
  return _mm_movemask_epi8(outside | _mm_cmpeq_epi32(values & lanes(0xF800), lanes(0xD800))) == 0;
}

template <std::endian kOrder>
__m128i load_unit_quad(const u8* at) {
  return _mm_unpacklo_epi16(ordered<kOrder>(load_vector<8>(at)), _mm_setzero_si128());
}

template <std::endian kOrder>
void store_unit_quad(u8* at, __m128i values) {
  const __m128i sign_extended = _mm_srai_epi32(_mm_slli_epi32(values, 16), 16);
  store_vector<8>(at, ordered<kOrder>(_mm_packs_epi32(sign_extended, sign_extended)));
}

inline constexpr u32 kThreeByteMarks = 0x8080E0;
inline constexpr u32 kThreeByteMarkMask = 0xC0C0F0;

/** Of twelve bytes; a lane whose three are no such character is 0. */
inline __m128i load_utf8_quad(const u8* at) {
  const __m128i first = _mm_unpacklo_epi32(load_vector<4>(at), load_vector<4>(at + 3));
  const __m128i second = _mm_unpacklo_epi32(load_vector<4>(at + 6), _mm_srli_epi32(load_vector<4>(at + 8), 8));
  const __m128i bytes = _mm_unpacklo_epi64(first, second);
  const __m128i values = (_mm_slli_epi32(bytes, 12) & lanes(0xF000)) | (_mm_srli_epi32(bytes, 2) & lanes(0x0FC0)) |
                         (_mm_srli_epi32(bytes, 16) & lanes(0x003F));
  return values & _mm_cmpeq_epi32(bytes & lanes(kThreeByteMarkMask), lanes(kThreeByteMarks));
}

inline void store_utf8_quad(u8* at, __m128i values) {
  const __m128i bytes = _mm_srli_epi32(values, 12) | (_mm_slli_epi32(values, 2) & lanes(0x3F00)) |
                        (_mm_slli_epi32(values, 16) & lanes(0x3F0000)) | lanes(kThreeByteMarks);
  const auto closed_up = [](u64 two) { return (two & 0xFFFFFF) | (two >> 32) << 24; };
  const u64 first = closed_up(_mm_cvtsi128_si64(bytes));
  const u64 second = closed_up(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
  store<u64>(at, first | second << 48);
  store<u32>(at + sizeof(u64), static_cast<u32>(second >> 16));
}

}  // namespace vornik::nls::blocks
