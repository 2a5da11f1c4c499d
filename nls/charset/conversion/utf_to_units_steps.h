// The vector steps from UTF-8 towards UTF-16 units, sixteen bytes at a time and in blocks of 64, over the vocabulary
// of utf_lanes.h. Each step converts ordinary characters from its start and stops before any other; a step that gives
// up reports nothing read, and the steps of one character at a time take over.
#pragma once

#include "nls/charset/conversion/utf_lanes.h"

namespace vornik::nls::kernels {
namespace {

/** Sixteen bytes at a time, with the instructions of every processor that has vector instructions at all. */
template <class R, std::endian kOrder>
struct ToUnitsSteps {
  static __m128i ordered(__m128i units) { return in_order<kOrder>(units); }

  static void widen(u8* out, __m128i ascii) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kOrder == std::endian::little) {
      store_vector(out, _mm_unpacklo_epi8(ascii, zero));
      store_vector(out + 16, _mm_unpackhi_epi8(ascii, zero));
    } else {
      store_vector(out, _mm_unpacklo_epi8(zero, ascii));
      store_vector(out + 16, _mm_unpackhi_epi8(zero, ascii));
    }
  }

  /** Characters of one and two bytes, a 16-bit lane each read as lead << 8 | trail; false when one is not so. */
  static bool store_short(__m128i lanes, u8* out) {
    const __m128i ascii = _mm_cmpeq_epi16(_mm_min_epu16(lanes, lanes16<0x7F>()), lanes);
    const __m128i offset = _mm_sub_epi16(lanes, lanes16<0xC200>());
    const __m128i two_bytes = _mm_cmpeq_epi16(_mm_min_epu16(offset, lanes16<0xE000 - 0xC200 - 1>()), offset);
    if (_mm_movemask_epi8(_mm_or_si128(ascii, two_bytes)) != 0xFFFF) return false;
    // A trail byte has bit 6 clear, so does the lead of two bytes above its five bits of value.
    const __m128i units =
        _mm_or_si128(_mm_and_si128(lanes, lanes16<0x7F>()), _mm_and_si128(_mm_srli_epi16(lanes, 2), lanes16<0xFC0>()));
    store_vector(out, ordered(units));
    return true;
  }

  /** Characters of one to three bytes, a 32-bit lane each read as lead << 16 | middle << 8 | last. */
  static bool store_long(__m128i lanes, u8* out) {
    const __m128i valid =
        _mm_or_si128(_mm_or_si128(_mm_cmplt_epi32(lanes, lanes32<0x80>()), within32<0xC200, 0xE000>(lanes)),
                     _mm_andnot_si128(within32<0xEDA000, 0xEE0000>(lanes), within32<0xE0A000, 0xEFBFBD>(lanes)));
    if (_mm_movemask_epi8(valid) != 0xFFFF) return false;
    const __m128i values = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(lanes, lanes32<0x7F>()), _mm_and_si128(_mm_srli_epi32(lanes, 2), lanes32<0xFC0>())),
        _mm_and_si128(_mm_srli_epi32(lanes, 4), lanes32<0xF000>()));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), ordered(_mm_packus_epi32(values, values)));
    return true;
  }

  /**
   * As store_long, with characters of four bytes among them, read as lead << 24 | ... | last and written as pairs:
   * writes 16 bytes, of which the characters take two each and a pair more. Returns the pairs, -1 where a character is
   * not ordinary.
   */
  static int store_long_with_pairs(__m128i lanes, u8* out) {
    const __m128i zero = _mm_setzero_si128();
    // F0 90 80 80 to F4 8F BF BF, where the bytes after the lead are trails already; those lanes read as negative.
    const __m128i offset = _mm_sub_epi32(lanes, lanes32<0xF0908080>());
    const __m128i four = _mm_cmpeq_epi32(_mm_min_epu32(offset, lanes32<0xF48FBFBF - 0xF0908080>()), offset);
    const __m128i valid = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(lanes, lanes32<0xFFFFFF80>()), zero),
                                  within32<0xC200, 0xE000>(lanes)),
                     _mm_andnot_si128(within32<0xEDA000, 0xEE0000>(lanes), within32<0xE0A000, 0xEFBFBD>(lanes))),
        four);
    if (_mm_movemask_epi8(valid) != 0xFFFF) return -1;
    const __m128i values = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(lanes, lanes32<0x7F>()), _mm_and_si128(_mm_srli_epi32(lanes, 2), lanes32<0xFC0>())),
        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(lanes, 4),
                                   _mm_or_si128(lanes32<0xF000>(), _mm_and_si128(four, lanes32<0x30000>()))),
                     _mm_and_si128(_mm_srli_epi32(lanes, 6), lanes32<0x1C0000>())));
    // A pair in one lane: the high half in the lower 16 bits, which come first.
    const __m128i above = _mm_sub_epi32(values, lanes32<0x10000>());
    const __m128i pair =
        _mm_or_si128(_mm_or_si128(_mm_srli_epi32(above, 10), lanes32<0xD800>()),
                     _mm_slli_epi32(_mm_or_si128(_mm_and_si128(above, lanes32<0x3FF>()), lanes32<0xDC00>()), 16));
    const __m128i units = ordered(_mm_blendv_epi8(values, pair, four));
    const u32 found = static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(four)));
    store_vector(out, _mm_shuffle_epi8(units, load_vector(kPairPackings[found].shuffle.data())));
    return std::popcount(found);
  }

  /**
   * Five characters of three bytes, the first fifteen bytes, in 16-bit lanes: lead << 8 | middle, and last. Values from
   * U+FFC0 on are left to the other steps.
   */
  static bool store_five_three_byte(__m128i bytes, u8* out) {
    const __m128i firsts = _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, -1, -1, -1, -1, -1, -1);
    const __m128i lasts = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1);
    const __m128i head = _mm_shuffle_epi8(bytes, firsts);
    const __m128i last = _mm_shuffle_epi8(bytes, lasts);
    const __m128i below_surrogates = _mm_sub_epi16(head, lanes16<0xE0A0>());
    const __m128i above_surrogates = _mm_sub_epi16(head, lanes16<0xEE00>());
    const __m128i valid = _mm_or_si128(
        _mm_cmpeq_epi16(_mm_min_epu16(below_surrogates, lanes16<0xEDA0 - 0xE0A0 - 1>()), below_surrogates),
        _mm_cmpeq_epi16(_mm_min_epu16(above_surrogates, lanes16<0xEFBF - 0xEE00 - 1>()), above_surrogates));
    if ((_mm_movemask_epi8(valid) & 0x3FF) != 0x3FF) return false;
    const __m128i units = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(head, lanes16<0x0F00>()), 4),
                                                    _mm_slli_epi16(_mm_and_si128(head, lanes16<0x3F>()), 6)),
                                       _mm_and_si128(last, lanes16<0x3F>()));
    store_vector(out, ordered(units));
    return true;
  }

  /** The bytes that begin a character: any but 0x80 to 0xBF, which are -128 to -65. */
  static u32 starts_of(__m128i bytes) {
    return static_cast<u32>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-65))));
  }

  /** Needs kStepBytes of source and kStepRoom of output. */
  static Stride to_units(const u8* s, u8* out, bool pairs) {
    const __m128i bytes = load_vector(s);
    return to_units_marked(bytes, static_cast<u32>(_mm_movemask_epi8(bytes)), starts_of(bytes), out, pairs);
  }

  /**
   * As to_units, with the sixteen bytes' marks already found: bit i of `high` set where byte i is 0x80 or above, of
   * `starts` where it begins a character. The lanes trust the marks for the bytes that they take.
   */
  static Stride to_units_marked(__m128i bytes, u32 high, u32 starts, u8* out, bool pairs) {
    if (high == 0 || (high & 0xF) == 0) {
      const u32 ascii = high == 0 ? 16 : std::countr_zero(high);
      widen(out, bytes);
      return {ascii, 2 * ascii, ascii};
    }
    if (starts == 0x5555) {
      const __m128i swapped = _mm_or_si128(_mm_slli_epi16(bytes, 8), _mm_srli_epi16(bytes, 8));
      return store_short(swapped, out) ? Stride{16, 16, 8} : Stride{};
    }
    if ((starts & 0x7FFF) == 0x1249 && store_five_three_byte(bytes, out)) return {15, 10, 5};
    const Layout& layout = kLayouts[starts >> 1 & ((1U << kWindowBytes) - 1)];
    const auto lanes = [&] { return _mm_shuffle_epi8(bytes, load_vector(kLaneShuffles[layout.pattern].data())); };
    if (layout.pattern < kFirstPairPattern) {
      if (!(layout.pattern < kFirstWidePattern ? store_short(lanes(), out) : store_long(lanes(), out))) return {};
      return {layout.bytes, 2U * layout.characters, layout.characters};
    }
    // kNoPattern lies beyond every pattern.
    const int found = pairs && layout.pattern != kNoPattern ? store_long_with_pairs(lanes(), out) : -1;
    if (found < 0) return {};
    return {layout.bytes, 2U * (layout.characters + found), layout.characters, static_cast<u32>(found)};
  }

  static constexpr u64 kBlockBytes = 64;
  // The steps of a block begin in its first 48 bytes, whose marks cover the sixteen that each step may take.
  static constexpr u64 kLastStepStart = kBlockBytes - kStepBytes;
  // Of output before a block: two bytes a byte of source, and what the last step may store beyond.
  static constexpr u64 kBlockRoom = 2 * kBlockBytes + kStepRoom;

  /**
   * A block of ordinary characters, converted a byte at a time: each character's unit is built in the lane of its last
   * byte, and the lanes where characters end are closed up; with kFour, a character of four bytes has its high half
   * in the lane before its last. False where a byte of the block is not well placed or a character is U+FFFD to
   * U+FFFF, or, without kFour, takes four bytes, whatever it stored; the steps then find where to stop.
   */
  template <class W, bool kFour>
  static bool to_units_whole_block(const u8* s, u64 ends, u8* out, Run& done) {
    using V = typename W::V;
    if (ends == 0) return false;
    const V nibble = W::template splat8<0x0F>();
    const V by_lead_high = W::load_table(kFaultsByLeadHigh);
    const V by_lead_low = W::load_table(kFaultsByLeadLow);
    const V by_byte_high = W::load_table(kFaultsByByteHigh);
    V faults = W::zero();
    // Before the block comes the end of a character, which reads as a byte of ASCII.
    V before = W::zero();
    u32 written = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kBlockBytes / W::kBytes; ++part) {
      const V last = W::load(s + W::kBytes * part);
      const V middle = W::template preceding<1>(last, before);
      const V first = W::template preceding<2>(last, before);
      const V fourth_back = W::template preceding<3>(last, before);
      before = last;
      const V found =
          W::bit_and(W::bit_and(W::shuffle(by_lead_high, W::bit_and(W::template shift_right16<4>(middle), nibble)),
                                W::shuffle(by_lead_low, W::bit_and(middle, nibble))),
                     W::shuffle(by_byte_high, W::bit_and(W::template shift_right16<4>(last), nibble)));
      // A trail after a trail is the third of three or four bytes exactly where the byte two before is a lead from E0
      // on, and the fourth where the byte three before is one from F0 on.
      V third = W::saturating_sub(first, W::template splat8<0xE0 - 0x80>());
      if constexpr (kFour) third = W::bit_or(third, W::saturating_sub(fourth_back, W::template splat8<0xF0 - 0x80>()));
      third = W::bit_and(third, W::template splat8<-128>());
      const V replacement = W::bit_and(
          W::bit_and(W::equal(first, W::template splat8<-17>()), W::equal(middle, W::template splat8<-65>())),
          W::signed_greater(last, W::template splat8<-68>()));
      faults = W::bit_or(faults, W::bit_or(W::bit_xor(found, third), replacement));
      if constexpr (!kFour) faults = W::bit_or(faults, W::saturating_sub(last, W::template splat8<-17>()));
      // The unit's low byte: six bits of the last byte, or all of a byte of ASCII, and two of the middle one; its high
      // byte: four bits of the middle byte, and four of the first where there are three. Trails are the signed bytes
      // below -64.
      const V top_two = W::template splat8<-64>();
      const V trail = W::signed_greater(top_two, last);
      const V middle_trail = W::signed_greater(top_two, middle);
      V low = W::bit_or(W::and_not(last, W::bit_and(trail, top_two)),
                        W::bit_and(trail, W::bit_and(W::template shift_left16<6>(middle), top_two)));
      V high = W::bit_and(trail,
                          W::bit_or(W::template shift_right16<2>(W::bit_and(middle, W::template splat8<0x3C>())),
                                    W::bit_and(middle_trail, W::template shift_left16<4>(W::bit_and(first, nibble)))));
      const u32 ended = static_cast<u32>(ends >> (W::kBytes * part));
      u32 taken = ended;
      V high_half = W::zero();
      if constexpr (kFour) {
        // Four bytes: the high half, less 0xD7C0, from the first three in the lane of the third; the low half in the
        // lane of the last, as the last two bytes of three would give it, with 0xDC in the high byte.
        high_half = W::unsigned_at_least(first, W::template splat8<-16>());
        const V low_half = W::unsigned_at_least(fourth_back, W::template splat8<-16>());
        const V rest = W::bit_or(W::bit_and(W::template shift_left16<2>(middle), W::template splat8<-4>()),
                                 W::bit_and(W::template shift_right16<4>(last), W::template splat8<3>()));
        low = W::blend(low, rest, high_half);
        high = W::blend(high, W::bit_and(first, W::template splat8<7>()), high_half);
        high = W::blend(high,
                        W::bit_or(W::bit_and(W::template shift_right16<2>(middle), W::template splat8<3>()),
                                  W::template splat8<-36>()),
                        low_half);
        // Where the character ends in the block.
        taken |= W::top_bits(high_half) & static_cast<u32>(ends >> (W::kBytes * part + 1));
      }
      W::by_eights(low, high, high_half, [&](__m128i units, __m128i is_high, u32 at) {
        if constexpr (kFour) units = _mm_add_epi16(units, _mm_and_si128(is_high, lanes16<0xD7C0>()));
        const u32 index = taken >> at & 0xFF;
        store_vector(out + written, _mm_shuffle_epi8(ordered(units), load_aligned(kUnitPackings.shuffles[index])));
        written += kUnitPackings.lengths[index];
      });
    }
    // The character that ends the block must not want more bytes.
    if (ends >> (kBlockBytes - 1) != 0) {
      // The most that each of the last three bytes may be: below F0, E0 and C0.
      const __m128i most = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -17, -33, -65);
      if (!_mm_testz_si128(_mm_subs_epu8(load_vector(s + kBlockBytes - kStepBytes), most), lanes8<-1>())) return false;
    }
    if (!W::all_zero(faults)) return false;
    const u32 characters = kFour ? static_cast<u32>(std::popcount(ends)) : written / 2;
    done.advance(std::bit_width(ends), written, characters);
    done.pairs += written / 2 - characters;
    return true;
  }

  template <bool kFour>
  static bool to_units_whole_block(const u8* s, u64 ends, u8* out, Run& done) {
    if constexpr (requires { typename R::WideLanes; }) {
      return to_units_whole_block<typename R::WideLanes, kFour>(s, ends, out, done);
    } else {
      return to_units_whole_block<Lanes16, kFour>(s, ends, out, done);
    }
  }

  /** Bit i set where byte i of a block is 0x80 or above, found in the register's own width. */
  static u64 high_bits_of_block(const u8* s) {
    u64 high = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kBlockBytes / R::kBytes; ++part) {
      high |= R::high_bits(R::load(s + R::kBytes * part)) << (R::kBytes * part);
    }
    return high;
  }

  /**
   * Blocks of 64 bytes, each classified once: converted whole where they can be, else by steps that take the marks
   * of all its bytes, found together, so that a step waits only for where the one before it ended, not for the bytes
   * at that place. Stops where a step cannot go on, and before the last 80 bytes of the source or 160 of the room,
   * which the other steps take.
   */
  static void to_units_in_blocks(const u8* source, u64 size, u8* out, u64 room, bool pairs, Run& done) {
    while (size - done.read >= kBlockBytes + kStepBytes && room - done.written >= kBlockRoom) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      const u64 high = high_bits_of_block(s);
      if (high == 0) {
        // In the register's own width too, whose stores are the fewest.
#pragma GCC unroll 4
        for (u32 part = 0; part < kBlockBytes / R::kBytes; ++part) {
          R::template widen<kOrder>(at + 2 * R::kBytes * part, R::load(s + R::kBytes * part));
        }
        done.advance(kBlockBytes, 2 * kBlockBytes, kBlockBytes);
        continue;
      }
      __m128i bytes[kBlockBytes / kStepBytes + 1];
#pragma GCC unroll 4
      for (u32 part = 0; part < kBlockBytes / kStepBytes; ++part) bytes[part] = load_vector(s + kStepBytes * part);
      u64 starts = 0;
      __m128i leads_of_four = _mm_setzero_si128();
#pragma GCC unroll 4
      for (u32 part = 0; part < kBlockBytes / kStepBytes; ++part) {
        starts |= u64{starts_of(bytes[part])} << (kStepBytes * part);
        leads_of_four = _mm_or_si128(leads_of_four, _mm_subs_epu8(bytes[part], lanes8<-17>()));
      }
      bytes[kBlockBytes / kStepBytes] = load_vector(s + kBlockBytes);
      const u64 ends = starts >> 1 | u64{starts_of(bytes[kBlockBytes / kStepBytes]) & 1} << (kBlockBytes - 1);
      if (_mm_testz_si128(leads_of_four, leads_of_four) ? to_units_whole_block<false>(s, ends, at, done)
                                                        : pairs && to_units_whole_block<true>(s, ends, at, done)) {
        continue;
      }
      u32 read = 0, written = 0, characters = 0, found = 0;
      while (read <= kLastStepStart) {
        const Stride stride = to_units_marked(load_vector(s + read), static_cast<u32>(high >> read) & 0xFFFF,
                                              static_cast<u32>(starts >> read) & 0xFFFF, at + written, pairs);
        if (stride.read == 0) break;
        read += stride.read;
        written += stride.written;
        characters += stride.characters;
        found += stride.pairs;
      }
      done.advance(read, written, characters);
      done.pairs += found;
      if (read <= kLastStepStart) return;
    }
  }
};

}  // namespace
}  // namespace vornik::nls::kernels
