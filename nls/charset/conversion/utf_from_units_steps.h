// The vector steps from UTF-16 units towards UTF-8, eight units at a time and in blocks of 32, over the vocabulary of
// utf_lanes.h. Each step converts ordinary units from its start and stops before any other; a step that gives up
// reports nothing read, and the steps of one character at a time take over.
#pragma once

#include "nls/charset/conversion/utf_lanes.h"

namespace vornik::nls::kernels {
namespace {

template <class R, std::endian kOrder>
struct FromUnitsSteps {
  static __m128i ordered(__m128i units) { return in_order<kOrder>(units); }

  /**
   * Units below U+FFFD, none a surrogate, as their bytes; with kHalves, the lanes where `halves` is set hold halves of
   * pairs, whose two bytes each `pair` gives. Returns how many bytes; stores up to 12 + 16 past the last four units.
   */
  template <class W, bool kHalves>
  static u32 store_bytes(typename W::V units, typename W::V pair, typename W::V halves, u8* out) {
    using V = typename W::V;
    const V zero = W::zero();
    V one = W::equal16(W::bit_and(units, W::template splat16<0xFF80>()), zero);
    V below_three = W::equal16(W::bit_and(units, W::template splat16<0xF800>()), zero);
    const V trail = W::template splat16<0x80>();
    const V six = W::template splat16<0x3F>();
    const V last = W::bit_or(W::bit_and(units, six), trail);
    const V middle = W::bit_or(W::bit_and(W::template shift_right16<6>(units), six), trail);
    const V leads = W::blend(W::bit_or(W::template shift_right16<12>(units), W::template splat16<0xE0>()),
                             W::bit_or(W::template shift_right16<6>(units), W::template splat16<0xC0>()), below_three);
    const V first = W::blend(leads, units, one);
    // The first two bytes of each character in its 16-bit lane, the third in another.
    V head = W::bit_or(first, W::template shift_left16<8>(W::blend(middle, last, below_three)));
    if constexpr (kHalves) {
      head = W::blend(head, pair, halves);
      one = W::and_not(one, halves);
      below_three = W::bit_or(below_three, halves);
    }
    const u32 lengths = W::lengths_by_four(one, below_three);
    u32 written = 0;
    W::by_fours(head, last, [&](__m128i lanes, u32 four) {
      const ShortPacking& packing = kThreeBytePackings[lengths >> (8 * four) & 0xFF];
      store_vector(out + written, _mm_shuffle_epi8(lanes, load_aligned(packing.shuffle)));
      written += packing.length();
    });
    return written;
  }

  /**
   * The four bytes of a supplementary character, two in the lane of each half: the high half gives the first two, and
   * the low half the last two, with two bits of the high one, which `before` holds in the low half's lane. Zero in
   * other lanes.
   */
  template <class W>
  static typename W::V pair_bytes(typename W::V units, typename W::V before, typename W::V high, typename W::V low) {
    using V = typename W::V;
    const V trail = W::template splat16<0x80>();
    const V six = W::template splat16<0x3F>();
    const V plane = W::add16(W::bit_and(units, W::template splat16<0x3FF>()), W::template splat16<0x40>());
    const V first = W::bit_or(W::template shift_right16<8>(plane), W::template splat16<0xF0>());
    const V second = W::bit_or(W::bit_and(W::template shift_right16<2>(plane), six), trail);
    const V third = W::bit_or(W::bit_or(W::template shift_left16<4>(W::bit_and(before, W::template splat16<3>())),
                                        W::bit_and(W::template shift_right16<6>(units), W::template splat16<0xF>())),
                              trail);
    const V fourth = W::bit_or(W::bit_and(units, six), trail);
    return W::bit_or(W::bit_and(high, W::bit_or(first, W::template shift_left16<8>(second))),
                     W::bit_and(low, W::bit_or(third, W::template shift_left16<8>(fourth))));
  }

  /** Eight units from U+0800 on, none a surrogate nor from U+FFFD on: their 24 bytes. */
  static bool store_eight_three_byte(__m128i units, u8* out) {
    const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xF800>()), lanes16<0xD800>());
    const __m128i from_fffd = _mm_cmpeq_epi16(_mm_max_epu16(units, lanes16<0xFFFD>()), units);
    if (_mm_movemask_epi8(_mm_or_si128(surrogate, from_fffd)) != 0) return false;
    write_eight_three_byte(units, out);
    return true;
  }

  static void write_eight_three_byte(__m128i units, u8* out) { write_three_bytes<Lanes16>(units, out); }

  /** Units from U+0800 on, none a surrogate nor from U+FFFD on: their three bytes each. */
  template <class W>
  static void write_three_bytes(typename W::V units, u8* out) {
    using V = typename W::V;
    // Lead and middle byte in one 16-bit lane, the last byte alone in another.
    const V lead = W::bit_or(W::template shift_right16<12>(units), W::template splat16<0xE0>());
    const V middle = W::bit_or(W::bit_and(W::template shift_right16<6>(units), W::template splat16<0x3F>()),
                               W::template splat16<0x80>());
    const V head = W::bit_or(lead, W::template shift_left16<8>(middle));
    const V last = W::bit_or(W::bit_and(units, W::template splat16<0x3F>()), W::template splat16<0x80>());
    const __m128i head_first = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
    const __m128i last_first = _mm_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
    const __m128i head_second = _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i last_second = _mm_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    W::by_halves(head, last, [&](__m128i heads, __m128i lasts, u32 first_unit) {
      u8* into = out + 3 * first_unit;
      store_vector(into, _mm_or_si128(_mm_shuffle_epi8(heads, head_first), _mm_shuffle_epi8(lasts, last_first)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(into + 16),
                       _mm_or_si128(_mm_shuffle_epi8(heads, head_second), _mm_shuffle_epi8(lasts, last_second)));
    });
  }

  /** Units below U+0800: their bytes, and how many. */
  template <class W>
  static u32 store_two_bytes(typename W::V units, u8* out) {
    using V = typename W::V;
    const V one_byte = W::equal16(W::bit_and(units, W::template splat16<0xFF80>()), W::zero());
    const V lead = W::bit_or(W::template shift_right16<6>(units), W::template splat16<0xC0>());
    const V trail = W::bit_or(W::bit_and(units, W::template splat16<0x3F>()), W::template splat16<0x80>());
    const V bytes = W::blend(W::bit_or(lead, W::template shift_left16<8>(trail)), units, one_byte);
    const u32 single = W::unit_marks(one_byte);
    u32 written = 0;
    W::by_halves(bytes, bytes, [&](__m128i half, __m128i, u32 first_unit) {
      const u32 index = single >> first_unit & 0xFF;
      store_vector(out + written, _mm_shuffle_epi8(half, load_aligned(kTwoBytePackings.shuffles[index])));
      written += kTwoBytePackings.lengths[index];
    });
    return written;
  }

  static constexpr u64 kUnitBlockBytes = 64;
  static constexpr u64 kUnitBlockRoom = 3 * kUnitBlockBytes / 2 + kStepRoom;

  /**
   * A block of 32 units with halves of pairs among them and no unit from U+FFFD, as bytes. False where a half is
   * alone, but for a high half last, which `high_last` tells and whose three bytes as a unit end what it wrote.
   */
  template <class W>
  static bool pairs_block(const u8* s, u8* out, u32& written, u32& found, bool& high_last) {
    using V = typename W::V;
    constexpr u32 kParts = kUnitBlockBytes / W::kBytes;
    V units[kParts], is_high[kParts], is_low[kParts + 1];
#pragma GCC unroll 4
    for (u32 part = 0; part < kParts; ++part) {
      units[part] = ordered_units<kOrder, W>(W::load(s + W::kBytes * part));
      const V tag = W::bit_and(units[part], W::template splat16<0xFC00>());
      is_high[part] = W::equal16(tag, W::template splat16<0xD800>());
      is_low[part] = W::equal16(tag, W::template splat16<0xDC00>());
    }
    is_low[kParts] = W::zero();
    high_last = !W::all_zero(W::bit_and(is_high[kParts - 1], W::last_unit_mask()));
    V unpaired = W::zero();
    written = 0;
    found = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kParts; ++part) {
      const V before = part == 0 ? W::zero() : units[part - 1];
      const V high_before = part == 0 ? W::zero() : is_high[part - 1];
      const V high = W::bit_and(is_high[part], W::following_unit(is_low[part], is_low[part + 1]));
      const V low = W::bit_and(is_low[part], W::preceding_unit(is_high[part], high_before));
      const V half = W::bit_or(high, low);
      V alone = W::bit_xor(W::bit_or(is_high[part], is_low[part]), half);
      if (part == kParts - 1) alone = W::and_not(alone, W::bit_and(is_high[part], W::last_unit_mask()));
      unpaired = W::bit_or(unpaired, alone);
      found += static_cast<u32>(std::popcount(W::top_bits(high)));
      written += store_bytes<W, true>(units[part],
                                      pair_bytes<W>(units[part], W::preceding_unit(units[part], before), high, low),
                                      half, out + written);
    }
    found /= 2;
    return W::all_zero(unpaired);
  }

  /**
   * Blocks of 32 units, each classified once, in the widest lanes: all ASCII, all below U+0800, with pairs where they
   * are asked for, or else part by part all from U+0800 or mixed. Stops before a block with a unit that is not
   * ordinary, or a high half last, and before the last 64 bytes of the source or 128 of the room.
   */
  static void from_units_in_blocks(const u8* source, u64 size, u8* out, u64 room, bool pairs, Run& done) {
    with_block_lanes<R>([&]<class W>(W*) { from_units_in_blocks_of<W>(source, size, out, room, pairs, done); });
  }

  template <class W>
  static void from_units_in_blocks_of(const u8* source, u64 size, u8* out, u64 room, bool pairs, Run& done) {
    using V = typename W::V;
    constexpr u32 kParts = kUnitBlockBytes / W::kBytes;
    while (size - done.read >= kUnitBlockBytes && room - done.written >= kUnitBlockRoom) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      V units[kParts];
      V any = W::zero();
#pragma GCC unroll 4
      for (u32 part = 0; part < kParts; ++part) {
        units[part] = ordered_units<kOrder, W>(W::load(s + W::kBytes * part));
        any = W::bit_or(any, units[part]);
      }
      u32 written = 0;
      if (W::all_zero(W::bit_and(any, W::template splat16<0xFF80>()))) {
#pragma GCC unroll 2
        for (u32 part = 0; part < kParts; part += 2)
          W::store(at + W::kBytes / 2 * part, W::pack_bytes(units[part], units[part + 1]));
        done.advance(kUnitBlockBytes, kUnitBlockBytes / 2, kUnitBlockBytes / 2);
        continue;
      }
      // Below U+0800 there is neither a surrogate nor a unit from U+FFFD.
      if (W::all_zero(W::bit_and(any, W::template splat16<0xF800>()))) {
#pragma GCC unroll 4
        for (u32 part = 0; part < kParts; ++part) written += store_two_bytes<W>(units[part], at + written);
        done.advance(kUnitBlockBytes, written, kUnitBlockBytes / 2);
        continue;
      }
      V halves = W::zero();
      V from_fffd = W::zero();
#pragma GCC unroll 4
      for (u32 part = 0; part < kParts; ++part) {
        halves = W::bit_or(
            halves, W::equal16(W::bit_and(units[part], W::template splat16<0xF800>()), W::template splat16<0xD800>()));
        from_fffd = W::bit_or(from_fffd, W::unsigned_at_least16(units[part], W::template splat16<0xFFFD>()));
      }
      if (!W::all_zero(from_fffd)) return;
      u32 found = 0;
      if (!W::all_zero(halves)) {
        if (!pairs) return;
        bool high_last = false;
        if (!pairs_block<W>(s, at, written, found, high_last)) return;
        if (high_last) {
          done.advance(kUnitBlockBytes - 2, written - 3, kUnitBlockBytes / 2 - 1 - found);
          done.pairs += found;
          continue;
        }
      } else {
        // Each part by itself, so that a few short characters among long ones cost only their part the mixed way.
#pragma GCC unroll 4
        for (u32 part = 0; part < kParts; ++part) {
          if (W::all_zero(W::equal16(W::bit_and(units[part], W::template splat16<0xF800>()), W::zero()))) {
            write_three_bytes<W>(units[part], at + written);
            written += 3 * W::kBytes / 2;
          } else {
            written += store_bytes<W, false>(units[part], units[part], units[part], at + written);
          }
        }
      }
      done.advance(kUnitBlockBytes, written, kUnitBlockBytes / 2 - found);
      done.pairs += found;
    }
  }

  /** Needs kStepBytes of source and kStepRoom of output. */
  static Stride from_units(const u8* s, u8* out, bool pairs) {
    __m128i units = ordered(load_vector(s));
    const __m128i below_three = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xF800>()), _mm_setzero_si128());
    if (_mm_movemask_epi8(below_three) == 0 && store_eight_three_byte(units, out)) return {16, 24, 8};
    if (_mm_movemask_epi8(below_three) == 0xFFFF) return {16, store_two_bytes<Lanes16>(units, out), 8};
    // The units before the first that is not ordinary go on; the others become zeros, a byte each, and are not counted.
    // A pair is ordinary where pairs are asked for; its halves must lie in the block.
    const __m128i halves = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xF800>()), lanes16<0xD800>());
    const bool has_halves = _mm_movemask_epi8(halves) != 0;
    __m128i high = _mm_setzero_si128();
    __m128i low = _mm_setzero_si128();
    if (pairs && has_halves) {
      const __m128i is_high = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xFC00>()), lanes16<0xD800>());
      const __m128i is_low = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xFC00>()), lanes16<0xDC00>());
      high = _mm_and_si128(is_high, _mm_srli_si128(is_low, 2));
      low = _mm_and_si128(is_low, _mm_slli_si128(high, 2));
    }
    const __m128i unpaired = _mm_andnot_si128(_mm_or_si128(high, low), halves);
    const __m128i from_fffd = _mm_cmpeq_epi16(_mm_max_epu16(units, lanes16<0xFFFD>()), units);
    const u32 stops = static_cast<u32>(_mm_movemask_epi8(_mm_or_si128(unpaired, from_fffd)));
    const u32 taken = stops == 0 ? 8 : std::countr_zero(stops) / 2;
    if (taken == 0) return {};
    if (taken < 8) {
      const __m128i kept =
          _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<i16>(taken)));
      units = _mm_and_si128(units, kept);
      high = _mm_and_si128(high, kept);
      low = _mm_and_si128(low, kept);
    }
    const u32 written =
        has_halves ? store_bytes<Lanes16, true>(units, pair_bytes<Lanes16>(units, _mm_slli_si128(units, 2), high, low),
                                                _mm_or_si128(high, low), out)
                   : store_bytes<Lanes16, false>(units, units, units, out);
    const u32 found = has_halves ? static_cast<u32>(_mm_movemask_epi8(high)) : 0;
    const u32 pair_count = found == 0 ? 0 : static_cast<u32>(std::popcount(found)) / 2;
    return {2 * taken, written - (8 - taken), taken - pair_count, pair_count};
  }
};

}  // namespace
}  // namespace vornik::nls::kernels
