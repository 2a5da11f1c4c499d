// The kernels between UTF-8 and UTF-16, written once over a register type R that each processor's file supplies:
//
//   static constexpr u64 kBytes                        the bytes of a register; 0 where there is none
//   static Block load(const u8*)                       kBytes bytes
//   static u64 high_bits(Block)                        bit i set where byte i is 0x80 or above
//   template <endian> static void widen(u8*, Block)    writes the kBytes ASCII bytes as kBytes units
//   template <endian> static bool narrow(const u8*, u8*)  writes kBytes / 2 units as bytes when all are ASCII
//   struct BlockLanes (optional)                       the operations of Sixteen::Lanes over a wider register, which
//                                                      the conversions of whole blocks then take
//
// The steps of sixteen bytes between are the same for every processor that has vector instructions. A file includes
// this between VORNIK_KERNEL_TARGET_BEGIN and VORNIK_KERNEL_TARGET_END, after the headers that it needs:
// <immintrin.h>, <algorithm>, <cstring>, "nls/charset/conversion/utf_kernels.h", "nls/charset/conversion/utf_tables.h",
// "nls/charset/utf8.h" and "src/support/bytes.h".
#pragma once

namespace vornik::nls::kernels {

template <class R, std::endian kOrder>
struct UnitOrder {
  static u32 load_unit(const u8* at) {
    const u16 unit = load<u16>(at);
    return kOrder == std::endian::little ? unit : swap_bytes(unit);
  }
  static void store_unit(u8* at, u32 unit) {
    const auto value = static_cast<u16>(unit);
    store<u16>(at, kOrder == std::endian::little ? value : swap_bytes(value));
  }
};

/** One character at a time: the end of every text, and whatever the wide steps leave. */
template <class R, std::endian kOrder>
struct OneByOne : UnitOrder<R, kOrder> {
  using UnitOrder<R, kOrder>::load_unit;
  using UnitOrder<R, kOrder>::store_unit;

  /** False, with nothing done, before a character that is not ordinary, is cut or does not fit. */
  static bool to_units(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    if (left == 0 || free < 2) return false;
    const u32 lead = s[0];
    if (lead < 0x80) {
      store_unit(out, lead);
      done.advance(1, 2, 1);
      return true;
    }
    if (lead < 0xC2) return false;
    if (lead < 0xE0) {
      if (left < 2 || !utf8::is_trail(s[1])) return false;
      store_unit(out, utf8::decode_two(s));
      done.advance(2, 2, 1);
      return true;
    }
    if (lead < 0xF0) {
      if (left < 3 || !utf8::is_trail(s[1]) || !utf8::is_trail(s[2])) return false;
      const u32 value = utf8::three_byte_bits(s);
      if (value < 0x800 || utf16::is_surrogate(value) || value >= kReplacementCharacter) return false;
      store_unit(out, value);
      done.advance(3, 2, 1);
      return true;
    }
    if (!pairs || left < 4 || free < 4) return false;
    const u32 character = utf8::decode_four(s);
    if (character == kReplacementCharacter) return false;
    store_unit(out, character >> 16);
    store_unit(out + 2, character);
    done.advance(4, 4, 1);
    ++done.pairs;
    return true;
  }

  static bool from_units(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    if (left < 2) return false;
    const u32 unit = load_unit(s);
    if (utf16::is_surrogate(unit)) {
      if (!pairs || !utf16::is_high(unit) || left < 4 || free < 4 || !utf16::is_low(load_unit(s + 2))) return false;
      utf8::encode_supplementary(out, utf16::code_point(unit, load_unit(s + 2)));
      done.advance(4, 4, 1);
      ++done.pairs;
      return true;
    }
    if (unit >= kReplacementCharacter || free < utf8::unit_length(unit)) return false;
    done.advance(2, utf8::encode_unit(out, unit), 1);
    return true;
  }
};

/** Sixteen bytes at a time, with the instructions of every processor that has vector instructions at all. */
template <class R, std::endian kOrder>
struct Sixteen {
  static constexpr u64 kBytes = 16;
  static constexpr u64 kRoom = 32;  // of output before a step, which may store beyond what it reports

  static __m128i load_vector(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
  static void store_vector(void* at, __m128i bytes) { _mm_storeu_si128(static_cast<__m128i*>(at), bytes); }
  // Constants from memory, which instructions take as operands, rather than built in registers at every use: the
  // compiler, not seeing the values, cannot build them instead.
  static __m128i load_constant(const void* at) {
    asm("" : "+r"(at));
    return load_vector(at);
  }
  template <i32 kValue>
  static __m128i lanes8() {
    constexpr u32 kSlot = slot_of(kByteConstants, static_cast<i8>(kValue));
    if constexpr (kSlot < std::size(kByteConstants)) return load_vector(kBroadcasts.bytes[kSlot].data());
    alignas(16) static constexpr i8 kLanes[16] = {kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue,
                                                  kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue};
    return load_constant(kLanes);
  }

  template <u32 kValue>
  static __m128i lanes16() {
    constexpr u32 kSlot = slot_of(kUnitConstants, static_cast<u16>(kValue));
    if constexpr (kSlot < std::size(kUnitConstants)) return load_vector(kBroadcasts.units[kSlot].data());
    alignas(16) static constexpr u16 kLanes[8] = {kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue};
    return load_constant(kLanes);
  }
  template <u32 kValue>
  static __m128i lanes32() {
    alignas(16) static constexpr u32 kLanes[4] = {kValue, kValue, kValue, kValue};
    return load_constant(kLanes);
  }

  /** Units in the machine's order from units in kOrder, and back. */
  static __m128i ordered(__m128i units) {
    if constexpr (kOrder == std::endian::little) return units;
    return _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
  }

  /** Where each value lies in [least, beyond); values below 2^31. */
  template <u32 kLeast, u32 kBeyond>
  static __m128i within32(__m128i values) {
    return _mm_and_si128(_mm_cmpgt_epi32(values, lanes32<kLeast - 1>()), _mm_cmplt_epi32(values, lanes32<kBeyond>()));
  }

  // ---- UTF-8 towards units ----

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

  /** What a step did; no characters where it could not go on. */
  struct Stride {
    u32 read = 0;
    u32 written = 0;
    u32 characters = 0;
    u32 pairs = 0;
  };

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

  /** Needs kBytes of source and kRoom of output. */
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
  static constexpr u64 kLastStepStart = kBlockBytes - kBytes;
  // Of output before a block: two bytes a byte of source, and what the last step may store beyond.
  static constexpr u64 kBlockRoom = 2 * kBlockBytes + kRoom;

  /** Sixteen bytes at a time in the block conversions, where the register offers no wider ones. */
  struct Lanes {
    using V = __m128i;
    static constexpr u32 kBytes = 16;
    static V load(const u8* at) { return load_vector(at); }
    static V zero() { return _mm_setzero_si128(); }
    template <i32 kValue>
    static V splat() {
      return lanes8<kValue>();
    }
    static V table(const u8* at) { return load_vector(at); }
    static V lookup(V table, V nibbles) { return _mm_shuffle_epi8(table, nibbles); }
    static V both(V a, V b) { return _mm_and_si128(a, b); }
    static V either(V a, V b) { return _mm_or_si128(a, b); }
    static V differ(V a, V b) { return _mm_xor_si128(a, b); }
    static V but(V a, V b) { return _mm_andnot_si128(b, a); }
    static V above(V a, V b) { return _mm_cmpgt_epi8(a, b); }
    static V same(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V less_floor(V a, V b) { return _mm_subs_epu8(a, b); }
    static V at_least(V a, V b) { return _mm_cmpeq_epi8(_mm_max_epu8(a, b), a); }
    template <int kBits>
    static V shift_right(V a) {
      return _mm_srli_epi16(a, kBits);
    }
    template <int kBits>
    static V shift_left(V a) {
      return _mm_slli_epi16(a, kBits);
    }
    static V choose(V no, V yes, V mask) { return _mm_blendv_epi8(no, yes, mask); }
    static bool none(V a) { return _mm_testz_si128(a, a); }
    static u32 marks(V a) { return static_cast<u32>(_mm_movemask_epi8(a)); }
    /** The byte `kBack` places before each, `before` holding the bytes before the first. */
    template <int kBack>
    static V back(V bytes, V before) {
      return _mm_alignr_epi8(bytes, before, 16 - kBack);
    }
    template <u32 kValue>
    static V splat16() {
      return lanes16<kValue>();
    }
    static V same16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V max16(V a, V b) { return _mm_max_epu16(a, b); }
    static V min16(V a, V b) { return _mm_min_epu16(a, b); }
    /** The units in their lanes, or the one after each, `after` holding the units after the last. */
    static V unit_before(V units, V before) { return _mm_alignr_epi8(units, before, 14); }
    static V unit_after(V units, V after) { return _mm_alignr_epi8(after, units, 2); }
    static V last_unit() { return _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, -1); }
    /** A byte of each four units' lengths, one and below three, in order, as the packings take them. */
    static u32 lengths_by_four(V one, V below_three) {
      const __m128i by_four = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
      return static_cast<u32>(_mm_movemask_epi8(_mm_shuffle_epi8(_mm_packs_epi16(one, below_three), by_four)));
    }
    /** Each four units' 32-bit lanes of `head` and `last`, in order. */
    template <class Each>
    static void by_fours(V head, V last, Each each) {
      each(_mm_unpacklo_epi16(head, last), 0);
      each(_mm_unpackhi_epi16(head, last), 1);
    }
    /** Each eight bytes' 16-bit lanes of `low` and `high` bytes, and of `mask` twice, with the first byte's place. */
    template <class Each>
    static void by_eights(V low, V high, V mask, Each each) {
      each(_mm_unpacklo_epi8(low, high), _mm_unpacklo_epi8(mask, mask), 0);
      each(_mm_unpackhi_epi8(low, high), _mm_unpackhi_epi8(mask, mask), 8);
    }
  };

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
    const V nibble = W::template splat<0x0F>();
    const V by_lead_high = W::table(kFaultsByLeadHigh);
    const V by_lead_low = W::table(kFaultsByLeadLow);
    const V by_byte_high = W::table(kFaultsByByteHigh);
    V faults = W::zero();
    // Before the block comes the end of a character, which reads as a byte of ASCII.
    V before = W::zero();
    u32 written = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kBlockBytes / W::kBytes; ++part) {
      const V last = W::load(s + W::kBytes * part);
      const V middle = W::template back<1>(last, before);
      const V first = W::template back<2>(last, before);
      const V fourth_back = W::template back<3>(last, before);
      before = last;
      const V found = W::both(W::both(W::lookup(by_lead_high, W::both(W::template shift_right<4>(middle), nibble)),
                                      W::lookup(by_lead_low, W::both(middle, nibble))),
                              W::lookup(by_byte_high, W::both(W::template shift_right<4>(last), nibble)));
      // A trail after a trail is the third of three or four bytes exactly where the byte two before is a lead from E0
      // on, and the fourth where the byte three before is one from F0 on.
      V third = W::less_floor(first, W::template splat<0xE0 - 0x80>());
      if constexpr (kFour) third = W::either(third, W::less_floor(fourth_back, W::template splat<0xF0 - 0x80>()));
      third = W::both(third, W::template splat<-128>());
      const V replacement =
          W::both(W::both(W::same(first, W::template splat<-17>()), W::same(middle, W::template splat<-65>())),
                  W::above(last, W::template splat<-68>()));
      faults = W::either(faults, W::either(W::differ(found, third), replacement));
      if constexpr (!kFour) faults = W::either(faults, W::less_floor(last, W::template splat<-17>()));
      // The unit's low byte: six bits of the last byte, or all of a byte of ASCII, and two of the middle one; its high
      // byte: four bits of the middle byte, and four of the first where there are three. Trails are the signed bytes
      // below -64.
      const V top_two = W::template splat<-64>();
      const V trail = W::above(top_two, last);
      const V middle_trail = W::above(top_two, middle);
      V low = W::either(W::but(last, W::both(trail, top_two)),
                        W::both(trail, W::both(W::template shift_left<6>(middle), top_two)));
      V high = W::both(trail, W::either(W::template shift_right<2>(W::both(middle, W::template splat<0x3C>())),
                                        W::both(middle_trail, W::template shift_left<4>(W::both(first, nibble)))));
      const u32 ended = static_cast<u32>(ends >> (W::kBytes * part));
      u32 taken = ended;
      V high_half = W::zero();
      if constexpr (kFour) {
        // Four bytes: the high half, less 0xD7C0, from the first three in the lane of the third; the low half in the
        // lane of the last, as the last two bytes of three would give it, with 0xDC in the high byte.
        high_half = W::at_least(first, W::template splat<-16>());
        const V low_half = W::at_least(fourth_back, W::template splat<-16>());
        const V rest = W::either(W::both(W::template shift_left<2>(middle), W::template splat<-4>()),
                                 W::both(W::template shift_right<4>(last), W::template splat<3>()));
        low = W::choose(low, rest, high_half);
        high = W::choose(high, W::both(first, W::template splat<7>()), high_half);
        high = W::choose(
            high,
            W::either(W::both(W::template shift_right<2>(middle), W::template splat<3>()), W::template splat<-36>()),
            low_half);
        // Where the character ends in the block.
        taken |= W::marks(high_half) & static_cast<u32>(ends >> (W::kBytes * part + 1));
      }
      W::by_eights(low, high, high_half, [&](__m128i units, __m128i is_high, u32 at) {
        if constexpr (kFour) units = _mm_add_epi16(units, _mm_and_si128(is_high, lanes16<0xD7C0>()));
        const Packing& packing = kUnitPackings[taken >> at & 0xFF];
        store_vector(out + written, _mm_shuffle_epi8(ordered(units), load_vector(packing.shuffle.data())));
        written += packing.length;
      });
    }
    // The character that ends the block must not want more bytes.
    if (ends >> (kBlockBytes - 1) != 0) {
      // The most that each of the last three bytes may be: below F0, E0 and C0.
      const __m128i most = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -17, -33, -65);
      if (!_mm_testz_si128(_mm_subs_epu8(load_vector(s + kBlockBytes - kBytes), most), lanes8<-1>())) return false;
    }
    if (!W::none(faults)) return false;
    const u32 characters = kFour ? static_cast<u32>(std::popcount(ends)) : written / 2;
    done.advance(std::bit_width(ends), written, characters);
    done.pairs += written / 2 - characters;
    return true;
  }

  template <bool kFour>
  static bool to_units_whole_block(const u8* s, u64 ends, u8* out, Run& done) {
    if constexpr (requires { typename R::BlockLanes; }) {
      return to_units_whole_block<typename R::BlockLanes, kFour>(s, ends, out, done);
    } else {
      return to_units_whole_block<Lanes, kFour>(s, ends, out, done);
    }
  }

  /**
   * Blocks of 64 bytes, each classified once: converted whole where they can be, else by steps that take the marks
   * of all its bytes, found together, so that a step waits only for where the one before it ended, not for the bytes
   * at that place. Stops where a step cannot go on, and before the last 80 bytes of the source or 160 of the room,
   * which the other steps take.
   */
  static void to_units_in_blocks(const u8* source, u64 size, u8* out, u64 room, bool pairs, Run& done) {
    while (size - done.read >= kBlockBytes + kBytes && room - done.written >= kBlockRoom) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      __m128i bytes[kBlockBytes / kBytes + 1];
      u64 high = 0;
#pragma GCC unroll 4
      for (u32 part = 0; part < kBlockBytes / kBytes; ++part) {
        bytes[part] = load_vector(s + kBytes * part);
        high |= u64{static_cast<u32>(_mm_movemask_epi8(bytes[part]))} << (kBytes * part);
      }
      if (high == 0) {
#pragma GCC unroll 4
        for (u32 part = 0; part < kBlockBytes / kBytes; ++part) widen(at + 2 * kBytes * part, bytes[part]);
        done.advance(kBlockBytes, 2 * kBlockBytes, kBlockBytes);
        continue;
      }
      u64 starts = 0;
      __m128i leads_of_four = _mm_setzero_si128();
#pragma GCC unroll 4
      for (u32 part = 0; part < kBlockBytes / kBytes; ++part) {
        starts |= u64{starts_of(bytes[part])} << (kBytes * part);
        leads_of_four = _mm_or_si128(leads_of_four, _mm_subs_epu8(bytes[part], lanes8<-17>()));
      }
      bytes[kBlockBytes / kBytes] = load_vector(s + kBlockBytes);
      const u64 ends = starts >> 1 | u64{starts_of(bytes[kBlockBytes / kBytes]) & 1} << (kBlockBytes - 1);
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

  // ---- Units towards UTF-8 ----

  /**
   * Units below U+FFFD, none a surrogate, as their bytes; with kHalves, the lanes where `halves` is set hold halves of
   * pairs, whose two bytes each `pair` gives. Returns how many bytes; stores up to 12 + 16 past the last four units.
   */
  template <class W, bool kHalves>
  static u32 store_bytes(typename W::V units, typename W::V pair, typename W::V halves, u8* out) {
    using V = typename W::V;
    const V zero = W::zero();
    V one = W::same16(W::both(units, W::template splat16<0xFF80>()), zero);
    V below_three = W::same16(W::both(units, W::template splat16<0xF800>()), zero);
    const V trail = W::template splat16<0x80>();
    const V six = W::template splat16<0x3F>();
    const V last = W::either(W::both(units, six), trail);
    const V middle = W::either(W::both(W::template shift_right<6>(units), six), trail);
    const V leads = W::choose(W::either(W::template shift_right<12>(units), W::template splat16<0xE0>()),
                              W::either(W::template shift_right<6>(units), W::template splat16<0xC0>()), below_three);
    const V first = W::choose(leads, units, one);
    // The first two bytes of each character in its 16-bit lane, the third in another.
    V head = W::either(first, W::template shift_left<8>(W::choose(middle, last, below_three)));
    if constexpr (kHalves) {
      head = W::choose(head, pair, halves);
      one = W::but(one, halves);
      below_three = W::either(below_three, halves);
    }
    const u32 lengths = W::lengths_by_four(one, below_three);
    u32 written = 0;
    W::by_fours(head, last, [&](__m128i lanes, u32 four) {
      const Packing& packing = kThreeBytePackings[lengths >> (8 * four) & 0xFF];
      store_vector(out + written, _mm_shuffle_epi8(lanes, load_vector(packing.shuffle.data())));
      written += packing.length;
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
    const V plane = W::add16(W::both(units, W::template splat16<0x3FF>()), W::template splat16<0x40>());
    const V first = W::either(W::template shift_right<8>(plane), W::template splat16<0xF0>());
    const V second = W::either(W::both(W::template shift_right<2>(plane), six), trail);
    const V third = W::either(W::either(W::template shift_left<4>(W::both(before, W::template splat16<3>())),
                                        W::both(W::template shift_right<6>(units), W::template splat16<0xF>())),
                              trail);
    const V fourth = W::either(W::both(units, six), trail);
    return W::either(W::both(high, W::either(first, W::template shift_left<8>(second))),
                     W::both(low, W::either(third, W::template shift_left<8>(fourth))));
  }

  /** Eight units from U+0800 on, none a surrogate nor from U+FFFD on: their 24 bytes. */
  static bool store_eight_three_byte(__m128i units, u8* out) {
    const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xF800>()), lanes16<0xD800>());
    const __m128i from_fffd = _mm_cmpeq_epi16(_mm_max_epu16(units, lanes16<0xFFFD>()), units);
    if (_mm_movemask_epi8(_mm_or_si128(surrogate, from_fffd)) != 0) return false;
    write_eight_three_byte(units, out);
    return true;
  }

  static void write_eight_three_byte(__m128i units, u8* out) {
    // Lead and middle byte in one 16-bit lane, the last byte alone in another.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 12), lanes16<0xE0>());
    const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), lanes16<0x3F>()), lanes16<0x80>());
    const __m128i head = _mm_or_si128(lead, _mm_slli_epi16(middle, 8));
    const __m128i last = _mm_or_si128(_mm_and_si128(units, lanes16<0x3F>()), lanes16<0x80>());
    const __m128i head_first = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
    const __m128i last_first = _mm_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
    const __m128i head_second = _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i last_second = _mm_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    store_vector(out, _mm_or_si128(_mm_shuffle_epi8(head, head_first), _mm_shuffle_epi8(last, last_first)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16),
                     _mm_or_si128(_mm_shuffle_epi8(head, head_second), _mm_shuffle_epi8(last, last_second)));
  }

  /** Eight units below U+0800: their bytes, and how many. */
  static u32 store_two_bytes(__m128i units, u8* out) {
    const __m128i one_byte = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xFF80>()), _mm_setzero_si128());
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), lanes16<0xC0>());
    const __m128i trail = _mm_or_si128(_mm_and_si128(units, lanes16<0x3F>()), lanes16<0x80>());
    const __m128i bytes = _mm_blendv_epi8(_mm_or_si128(lead, _mm_slli_epi16(trail, 8)), units, one_byte);
    const u32 single = static_cast<u32>(_mm_movemask_epi8(_mm_packs_epi16(one_byte, one_byte)) & 0xFF);
    const Packing& packing = kTwoBytePackings[single];
    store_vector(out, _mm_shuffle_epi8(bytes, load_vector(packing.shuffle.data())));
    return packing.length;
  }

  static constexpr u64 kUnitBlockBytes = 64;
  static constexpr u64 kUnitBlockRoom = 3 * kUnitBlockBytes / 2 + kRoom;

  /** Units in the machine's order from units in kOrder, in any register. */
  template <class W>
  static typename W::V ordered_units(typename W::V units) {
    if constexpr (kOrder == std::endian::little) return units;
    return W::either(W::template shift_left<8>(units), W::template shift_right<8>(units));
  }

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
      units[part] = ordered_units<W>(W::load(s + W::kBytes * part));
      const V tag = W::both(units[part], W::template splat16<0xFC00>());
      is_high[part] = W::same16(tag, W::template splat16<0xD800>());
      is_low[part] = W::same16(tag, W::template splat16<0xDC00>());
    }
    is_low[kParts] = W::zero();
    high_last = !W::none(W::both(is_high[kParts - 1], W::last_unit()));
    V unpaired = W::zero();
    written = 0;
    found = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kParts; ++part) {
      const V before = part == 0 ? W::zero() : units[part - 1];
      const V high_before = part == 0 ? W::zero() : is_high[part - 1];
      const V high = W::both(is_high[part], W::unit_after(is_low[part], is_low[part + 1]));
      const V low = W::both(is_low[part], W::unit_before(is_high[part], high_before));
      const V half = W::either(high, low);
      V alone = W::differ(W::either(is_high[part], is_low[part]), half);
      if (part == kParts - 1) alone = W::but(alone, W::both(is_high[part], W::last_unit()));
      unpaired = W::either(unpaired, alone);
      found += static_cast<u32>(std::popcount(W::marks(high)));
      written += store_bytes<W, true>(
          units[part], pair_bytes<W>(units[part], W::unit_before(units[part], before), high, low), half, out + written);
    }
    found /= 2;
    return W::none(unpaired);
  }

  /** Whether 32 units are all ASCII. */
  template <class W>
  static bool ascii_block(const u8* s) {
    typename W::V any = W::zero();
#pragma GCC unroll 4
    for (u32 part = 0; part < kUnitBlockBytes / W::kBytes; ++part) any = W::either(any, W::load(s + W::kBytes * part));
    return W::none(W::both(ordered_units<W>(any), W::template splat16<0xFF80>()));
  }

  /** A block of 32 units of one to three bytes, none a surrogate nor from U+FFFD, as bytes: how many. */
  template <class W>
  static u32 mixed_block(const u8* s, u8* out) {
    u32 written = 0;
#pragma GCC unroll 4
    for (u32 part = 0; part < kUnitBlockBytes / W::kBytes; ++part) {
      const typename W::V units = ordered_units<W>(W::load(s + W::kBytes * part));
      written += store_bytes<W, false>(units, units, units, out + written);
    }
    return written;
  }

  template <class Each>
  static auto with_block_lanes(Each each) {
    if constexpr (requires { typename R::BlockLanes; }) {
      return each(static_cast<typename R::BlockLanes*>(nullptr));
    } else {
      return each(static_cast<Lanes*>(nullptr));
    }
  }

  /**
   * Blocks of 32 units, each classified once: all ASCII, all below U+0800, all from it, or mixed, with pairs where they
   * are asked for; ASCII is looked for first, in the widest register. Stops before a block with a unit that is not
   * ordinary, or a high half last, and before the last 64 bytes of the source or 128 of the room.
   */
  static void from_units_in_blocks(const u8* source, u64 size, u8* out, u64 room, bool pairs, Run& done) {
    constexpr u32 kParts = kUnitBlockBytes / kBytes;
    while (size - done.read >= kUnitBlockBytes && room - done.written >= kUnitBlockRoom) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      if (with_block_lanes([&]<class W>(W*) { return ascii_block<W>(s); })) {
#pragma GCC unroll 2
        for (u32 part = 0; part < kParts; part += 2) {
          store_vector(at + 8 * part, _mm_packus_epi16(ordered(load_vector(s + kBytes * part)),
                                                       ordered(load_vector(s + kBytes * (part + 1)))));
        }
        done.advance(kUnitBlockBytes, kUnitBlockBytes / 2, kUnitBlockBytes / 2);
        continue;
      }
      __m128i units[kParts];
      __m128i any = _mm_setzero_si128();
      __m128i every = lanes16<0xFFFF>();
      __m128i halves = _mm_setzero_si128();
      __m128i from_fffd = _mm_setzero_si128();
#pragma GCC unroll 4
      for (u32 part = 0; part < kParts; ++part) {
        units[part] = ordered(load_vector(s + kBytes * part));
        any = _mm_or_si128(any, units[part]);
        every = _mm_min_epu16(every, units[part]);
        halves =
            _mm_or_si128(halves, _mm_cmpeq_epi16(_mm_and_si128(units[part], lanes16<0xF800>()), lanes16<0xD800>()));
        from_fffd =
            _mm_or_si128(from_fffd, _mm_cmpeq_epi16(_mm_max_epu16(units[part], lanes16<0xFFFD>()), units[part]));
      }
      if (!_mm_testz_si128(from_fffd, from_fffd)) return;
      u32 written = 0;
      u32 found = 0;
      if (!_mm_testz_si128(halves, halves)) {
        if (!pairs) return;
        bool high_last = false;
        const bool paired =
            with_block_lanes([&]<class W>(W*) { return pairs_block<W>(s, at, written, found, high_last); });
        if (!paired) return;
        if (high_last) {
          done.advance(kUnitBlockBytes - 2, written - 3, kUnitBlockBytes / 2 - 1 - found);
          done.pairs += found;
          continue;
        }
      } else if (_mm_testz_si128(any, lanes16<0xF800>())) {
#pragma GCC unroll 4
        for (u32 part = 0; part < kParts; ++part) written += store_two_bytes(units[part], at + written);
      } else if (!_mm_testz_si128(_mm_cmpeq_epi16(_mm_and_si128(every, lanes16<0xF800>()), _mm_setzero_si128()),
                                  lanes16<0xFFFF>())) {
        written = with_block_lanes([&]<class W>(W*) { return mixed_block<W>(s, at); });
      } else {
#pragma GCC unroll 4
        for (u32 part = 0; part < kParts; ++part) write_eight_three_byte(units[part], at + 24 * part);
        written = 3 * kUnitBlockBytes / 2;
      }
      done.advance(kUnitBlockBytes, written, kUnitBlockBytes / 2 - found);
      done.pairs += found;
    }
  }

  /** Needs kBytes of source and kRoom of output. */
  static Stride from_units(const u8* s, u8* out, bool pairs) {
    __m128i units = ordered(load_vector(s));
    const __m128i below_three = _mm_cmpeq_epi16(_mm_and_si128(units, lanes16<0xF800>()), _mm_setzero_si128());
    if (_mm_movemask_epi8(below_three) == 0 && store_eight_three_byte(units, out)) return {16, 24, 8};
    if (_mm_movemask_epi8(below_three) == 0xFFFF) return {16, store_two_bytes(units, out), 8};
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
        has_halves ? store_bytes<Lanes, true>(units, pair_bytes<Lanes>(units, _mm_slli_si128(units, 2), high, low),
                                              _mm_or_si128(high, low), out)
                   : store_bytes<Lanes, false>(units, units, units, out);
    const u32 found = has_halves ? static_cast<u32>(_mm_movemask_epi8(high)) : 0;
    const u32 pair_count = found == 0 ? 0 : static_cast<u32>(std::popcount(found)) / 2;
    return {2 * taken, written - (8 - taken), taken - pair_count, pair_count};
  }

  /** The first n bytes, n up to 16, followed by zeros; reads no byte beyond them. */
  static __m128i load_partial(const u8* s, u64 n) {
    __m128i halves;
    if (n >= 8) {
      halves = _mm_set_epi64x(load<i64>(s + n - 8), load<i64>(s));
    } else if (n >= 4) {
      halves = _mm_setr_epi32(load<i32>(s), load<i32>(s + n - 4), 0, 0);
    } else {
      return _mm_cvtsi32_si128(n == 0 ? 0 : s[0] | s[n / 2] << (8 * (n / 2)) | s[n - 1] << (8 * (n - 1)));
    }
    return _mm_shuffle_epi8(halves, load_vector(kTailShuffles[n].data()));
  }

  /** Copies n bytes, n up to 32, and writes nothing beyond them. */
  static void store_partial(u8* out, const u8* bytes, u64 n) {
    if (n >= 16) {
      store_vector(out, load_vector(bytes));
      store_vector(out + n - 16, load_vector(bytes + n - 16));
    } else if (n >= 8) {
      store<u64>(out, load<u64>(bytes));
      store<u64>(out + n - 8, load<u64>(bytes + n - 8));
    } else if (n >= 4) {
      store<u32>(out, load<u32>(bytes));
      store<u32>(out + n - 4, load<u32>(bytes + n - 4));
    } else {
      for (u64 at = 0; at < n; ++at) out[at] = bytes[at];
    }
  }

  /**
   * A step over the last bytes of a source or into the last of a room. The zeros after the source are characters of
   * one byte, which the trim takes off again.
   */
  template <bool kToUnits>
  static bool step_near_end(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    const u64 real = kToUnits ? std::min(left, kBytes) : std::min(left, kBytes) & ~u64{1};
    if (real == 0) return false;
    alignas(16) u8 source[kBytes];
    alignas(16) u8 stored[kRoom];
    store_vector(source, load_partial(s, real));
    u8* into = free >= kRoom ? out : stored;
    Stride stride = kToUnits ? to_units(source, into, pairs) : from_units(source, into, pairs);
    if (stride.read > real) {
      const u32 zeros = static_cast<u32>(stride.read - real) / (kToUnits ? 1 : 2);
      stride = {stride.read - (kToUnits ? 1 : 2) * zeros, stride.written - (kToUnits ? 2 : 1) * zeros,
                stride.characters - zeros, stride.pairs};
    }
    if (stride.read == 0 || stride.written > free) return false;
    if (into != out) store_partial(out, stored, stride.written);
    done.advance(stride.read, stride.written, stride.characters);
    done.pairs += stride.pairs;
    return true;
  }
};

/** The kernels themselves: the register's own steps over ASCII, sixteen bytes at a time, then one by one. */
template <class R, std::endian kOrder>
struct Transcoder {
  using Step = OneByOne<R, kOrder>;

  /** Below this many bytes, a vector step costs more than the characters one by one. */
  static constexpr u64 kFewestForAStep = 8;

  /** A whole register of ASCII characters, where the register has one. */
  template <bool kToUnits>
  static bool convert_ascii(const u8* s, u64 left, u8* out, u64 free, Run& done) {
    if constexpr (kToUnits) {
      if (left < R::kBytes || free < 2 * R::kBytes) return false;
      const auto block = R::load(s);
      if (R::high_bits(block) != 0) return false;
      R::template widen<kOrder>(out, block);
      done.advance(R::kBytes, 2 * R::kBytes, R::kBytes);
    } else {
      if (left < R::kBytes || free < R::kBytes / 2 || !R::template narrow<kOrder>(s, out)) return false;
      done.advance(R::kBytes, R::kBytes / 2, R::kBytes / 2);
    }
    return true;
  }

  template <bool kToUnits>
  static auto stride_at(const u8* s, u8* out, bool pairs) {
    using Wide = Sixteen<R, kOrder>;
    if constexpr (kToUnits) {
      return Wide::to_units(s, out, pairs);
    } else {
      return Wide::from_units(s, out, pairs);
    }
  }

  /** The last characters, one at a time. */
  template <bool kToUnits, bool kPairs>
  static Run one_by_one(const u8* source, u64 size, u8* out, u64 room, Run done) {
    for (;;) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      const u64 left = size - done.read;
      const u64 free = room - done.written;
      if (!(kToUnits ? Step::to_units(s, left, at, free, kPairs, done)
                     : Step::from_units(s, left, at, free, kPairs, done)))
        return done;
    }
  }

  /**
   * With pairs a constant, each loop keeps a register free for the text. Without kBlocks, for a text too short for one
   * block, the loop has none of the blocks' constants and frame to set up.
   */
  template <bool kToUnits, bool kPairs, bool kBlocks>
  [[gnu::flatten, gnu::noinline]] static Run convert_with(const u8* source, u64 size, u8* out, u64 room) {
    constexpr bool pairs = kPairs;
    Run done;
    for (;;) {
      const u8* s = source + done.read;
      u8* at = out + done.written;
      const u64 left = size - done.read;
      const u64 free = room - done.written;
      if constexpr (R::kBytes != 0) {
        using Wide = Sixteen<R, kOrder>;
        // No vector step takes so few bytes, and the source only gets shorter. A long text's loop is left without
        // the test, which would cost it more than its last few characters gain.
        if constexpr (!kBlocks) {
          if (left < kFewestForAStep) return one_by_one<kToUnits, pairs>(source, size, out, room, done);
        }
        if constexpr (kBlocks) {
          const u64 before = done.read;
          if constexpr (kToUnits) {
            Wide::to_units_in_blocks(source, size, out, room, pairs, done);
          } else {
            Wide::from_units_in_blocks(source, size, out, room, pairs, done);
          }
          if (done.read != before) continue;
        }
        if (convert_ascii<kToUnits>(s, left, at, free, done)) continue;
        if (left >= Wide::kBytes && free >= Wide::kRoom) {
          const auto stride = stride_at<kToUnits>(s, at, pairs);
          if (stride.read != 0) {
            done.advance(stride.read, stride.written, stride.characters);
            done.pairs += stride.pairs;
            continue;
          }
        } else if (left >= kFewestForAStep && Wide::template step_near_end<kToUnits>(s, left, at, free, pairs, done)) {
          continue;
        }
      }
      const bool stepped =
          kToUnits ? Step::to_units(s, left, at, free, pairs, done) : Step::from_units(s, left, at, free, pairs, done);
      if (!stepped) return done;
    }
  }

  /** The fewest bytes of source in which a block may be converted: below, the blocks are never tried. */
  template <bool kToUnits>
  static constexpr u64 kFewestForBlocks = [] {
    if constexpr (R::kBytes == 0) {
      return ~u64{0};
    } else {
      using Wide = Sixteen<R, kOrder>;
      return kToUnits ? Wide::kBlockBytes + Wide::kBytes : Wide::kUnitBlockBytes;
    }
  }();

  template <bool kToUnits>
  static Run convert(const u8* source, u64 size, u8* out, u64 room, bool pairs) {
    if (size < kFewestForBlocks<kToUnits>) {
      return pairs ? convert_with<kToUnits, true, false>(source, size, out, room)
                   : convert_with<kToUnits, false, false>(source, size, out, room);
    }
    return pairs ? convert_with<kToUnits, true, true>(source, size, out, room)
                 : convert_with<kToUnits, false, true>(source, size, out, room);
  }
};

template <class R>
constexpr Kernels kernels_of() {
  return {Transcoder<R, std::endian::little>::template convert<true>,
          Transcoder<R, std::endian::big>::template convert<true>,
          Transcoder<R, std::endian::little>::template convert<false>,
          Transcoder<R, std::endian::big>::template convert<false>};
}

}  // namespace vornik::nls::kernels
