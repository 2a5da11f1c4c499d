// The kernels for processors with AVX2: ASCII runs in registers of 32 bytes, the rest in steps of sixteen.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"
#include "nls/charset/utf8.h"
#include "src/support/bytes.h"

// The step headers are included further down, inside this region and after the register types, so
// that their templates are built for the same target as the types they take. The general headers
// stay above it.
VORNIK_KERNEL_TARGET_BEGIN("avx2")

namespace vornik::nls::kernels {
namespace {

/** The verbs of Lanes16 (utf_lanes.h) over 32 bytes, for the conversions of whole blocks. */
struct Lanes32 {
  using V = __m256i;
  static constexpr u32 kBytes = 32;
  static V load(const u8* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static V zero() { return _mm256_setzero_si256(); }
  template <i32 kValue>
  static V splat8() {
    // The slot is found while compiling, and a value absent from kByteConstants stops the build,
    // so a new constant has to enter that table first. The load below is the aligned one and
    // faults unless the entry lies on a 32-byte boundary.
    constexpr u32 kSlot = slot_of(kByteConstants, static_cast<i8>(kValue));
    static_assert(kSlot < std::size(kByteConstants));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(kBroadcasts.bytes[kSlot].data()));
  }
  static V load_table(const u8* at) {
    // Both halves get the same sixteen entries, because the shuffle looks up each byte in its own
    // half only.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  }
  // An index byte with its top bit set gives zero instead of a table entry.
  static V shuffle(V table, V nibbles) { return _mm256_shuffle_epi8(table, nibbles); }
  static V bit_and(V a, V b) { return _mm256_and_si256(a, b); }
  static V bit_or(V a, V b) { return _mm256_or_si256(a, b); }
  static V bit_xor(V a, V b) { return _mm256_xor_si256(a, b); }
  // The intrinsic inverts its first operand, so the arguments are swapped to give a & ~b.
  static V and_not(V a, V b) { return _mm256_andnot_si256(b, a); }
  static V signed_greater(V a, V b) { return _mm256_cmpgt_epi8(a, b); }
  static V equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V saturating_sub(V a, V b) { return _mm256_subs_epu8(a, b); }
  // AVX2 orders bytes only as signed numbers, so a >= b is asked as max(a, b) == a.
  static V unsigned_at_least(V a, V b) { return _mm256_cmpeq_epi8(_mm256_max_epu8(a, b), a); }
  template <int kBits>
  static V shift_right16(V a) {
    // The shift works on 16-bit lanes, so bits of the upper byte move into the lower one: 0xC3A5
    // shifted by 4 is 0x0C3A. Whoever wants the nibbles of single bytes must mask the result.
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static V shift_left16(V a) {
    return _mm256_slli_epi16(a, kBits);
  }
  // Takes `yes` where the top bit of the mask byte is set; the other bits of that byte do not
  // count.
  static V blend(V no, V yes, V mask) { return _mm256_blendv_epi8(no, yes, mask); }
  static bool all_zero(V a) { return _mm256_testz_si256(a, a); }
  static u32 top_bits(V a) { return static_cast<u32>(_mm256_movemask_epi8(a)); }
  template <int kBack>
  static V preceding(V bytes, V before) {
    // The align instruction stays within each half, so the permute first puts the upper half of
    // `before` under the lower half of `bytes`. With kBack 1, byte 0 becomes byte 31 of `before`,
    // and byte 16 becomes byte 15 of `bytes`.
    return _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(before, bytes, 0x21), 16 - kBack);
  }
  template <u32 kValue>
  static V splat16() {
    constexpr u32 kSlot = slot_of(kUnitConstants, static_cast<u16>(kValue));
    static_assert(kSlot < std::size(kUnitConstants));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(kBroadcasts.units[kSlot].data()));
  }
  static V equal16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static void store(u8* at, V bytes) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes); }
  // The packing works within each half of sixteen bytes, whose quarters then come in the order 0, 2, 1, 3.
  static V pack_bytes(V a, V b) { return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8); }
  static V unsigned_min16(V a, V b) { return _mm256_min_epu16(a, b); }
  static V unsigned_at_least16(V a, V b) { return _mm256_cmpeq_epi16(_mm256_max_epu16(a, b), a); }
  // The lanes pack within each half of sixteen bytes, whose first eight bytes then hold the marks of its units.
  static u32 unit_marks(V mask) {
    // Units 8 to 15 have their marks in bits 16 to 23 here, which the next line moves down by
    // eight: unit 9 goes from bit 17 to bit 9.
    const u32 bytes = static_cast<u32>(_mm256_movemask_epi8(_mm256_packs_epi16(mask, mask)));
    return (bytes & 0xFF) | (bytes >> 8 & 0xFF00);
  }
  template <class Each>
  static void by_halves(V a, V b, Each each) {
    // The last argument counts in 16-bit units: the upper half begins at unit 8.
    each(_mm256_castsi256_si128(a), _mm256_castsi256_si128(b), 0);
    each(_mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1), 8);
  }
  static V preceding_unit(V units, V before) {
    // Unit 0 comes from unit 15 of `before`, and unit 8 from unit 7 across the middle.
    return _mm256_alignr_epi8(units, _mm256_permute2x128_si256(before, units, 0x21), 14);
  }
  static V following_unit(V units, V after) {
    // The mirror image: unit 15 comes from unit 0 of `after`, and unit 7 from unit 8.
    return _mm256_alignr_epi8(_mm256_permute2x128_si256(units, after, 0x21), units, 2);
  }
  static V last_unit_mask() { return _mm256_setr_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1); }
  static u32 lengths_by_four(V one, V below_three) {
    // Regroups the packed marks so that each byte of the result describes four units in text
    // order, with `one` in its low four bits and `below_three` in its high four. Unit 5 thus has
    // bits 9 and 13.
    const V by_four = _mm256_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15, 0, 1, 2, 3, 8, 9, 10, 11,
                                       4, 5, 6, 7, 12, 13, 14, 15);
    return static_cast<u32>(_mm256_movemask_epi8(_mm256_shuffle_epi8(_mm256_packs_epi16(one, below_three), by_four)));
  }
  template <class Each>
  static void by_fours(V head, V last, Each each) {
    // Interleaving leaves units 0 to 3 and 8 to 11 in the first register, 4 to 7 and 12 to 15 in
    // the second.
    const V lanes[2] = {_mm256_unpacklo_epi16(head, last), _mm256_unpackhi_epi16(head, last)};
#pragma GCC unroll 4
    for (u32 four = 0; four < 4; ++four) {
      // Both lower halves go before both upper ones, which restores the order of the text.
      each(four < 2 ? _mm256_castsi256_si128(lanes[four & 1]) : _mm256_extracti128_si256(lanes[four & 1], 1), four);
    }
  }
  // The lanes unpack within each half of sixteen bytes.
  template <class Each>
  static void by_eights(V low, V high, V mask, Each each) {
    const V units[2] = {_mm256_unpacklo_epi8(low, high), _mm256_unpackhi_epi8(low, high)};
    // Each mask byte is doubled because the byte it marks has become a pair.
    const V masks[2] = {_mm256_unpacklo_epi8(mask, mask), _mm256_unpackhi_epi8(mask, mask)};
#pragma GCC unroll 4
    for (u32 at = 0; at < 4; ++at) {
      const V& these = units[at & 1];
      const V& marked = masks[at & 1];
      // The last argument is the index of the first of these eight pairs: 0, 8, 16, 24.
      each(at < 2 ? _mm256_castsi256_si128(these) : _mm256_extracti128_si256(these, 1),
           at < 2 ? _mm256_castsi256_si128(marked) : _mm256_extracti128_si256(marked, 1), 8 * at);
    }
  }
};

// The type from which kernels_of builds the kernels: the ASCII steps are its own, and the block
// conversions find their verbs through WideLanes.
struct Avx2Register {
  static constexpr u64 kBytes = 32;
  using Block = __m256i;

  using WideLanes = Lanes32;

  static Block load(const u8* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  // The cast to u32 comes first, as a mark for byte 31 would otherwise be sign-extended into the
  // upper half of the result.
  static u64 high_bits(Block bytes) { return static_cast<u32>(_mm256_movemask_epi8(bytes)); }

  // Writes 64 bytes for the 32 it is given, so `out` needs room for all of them.
  template <std::endian kOrder>
  static void widen(u8* out, Block ascii) {
    __m256i low = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(ascii));
    __m256i high = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(ascii, 1));
    if constexpr (kOrder == std::endian::big) {
      // The shift puts the character in the second byte in memory: 0x41 becomes 0x4100, stored as
      // 00 41.
      low = _mm256_slli_epi16(low, 8);
      high = _mm256_slli_epi16(high, 8);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), high);
  }

  // Takes sixteen units and writes sixteen bytes, or returns false with nothing written when a
  // unit is not ASCII.
  template <std::endian kOrder>
  static bool narrow(const u8* units, u8* out) {
    const __m256i stored = load(units);
    // Big-endian units are loaded with their bytes swapped, and so is their mask: U+00E9 reads as
    // 0xE900, which meets 0x80FF in its top bit.
    const __m256i high = _mm256_set1_epi16(static_cast<i16>(kOrder == std::endian::little ? 0xFF80 : 0x80FF));
    if (!_mm256_testz_si256(stored, high)) return false;
    const __m256i ascii = kOrder == std::endian::little ? stored : _mm256_srli_epi16(stored, 8);
    // Packing two separate halves keeps the order, so no permute is needed as in pack_bytes. The
    // test above has left no value that could saturate.
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ascii), _mm256_extracti128_si256(ascii, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return true;
  }
};

}  // namespace
}  // namespace vornik::nls::kernels

#include "nls/charset/conversion/utf_vector_steps.h"
// The vector steps first: the kernels take them.
#include "nls/charset/conversion/utf_steps.h"

namespace vornik::nls::kernels {

// Initialized at compile time, so no AVX2 instruction runs at start-up to fill the table.
constinit const Kernels kAvx2 = kernels_of<Avx2Register>();

}  // namespace vornik::nls::kernels

VORNIK_KERNEL_TARGET_END
