// The vocabulary of the vector steps between UTF-8 and UTF-16, over registers of sixteen bytes: loads and constants,
// and Lanes16, whose verbs the steps of whole blocks take. The AVX2 kernel's Lanes32 (utf_avx2.cpp) has the same verbs
// over 32 bytes; a step written over a type W of them serves both. Bytes are compared as signed values unless a verb
// says otherwise, and the shifts move within 16-bit lanes.
//
// Everything here lies in an unnamed namespace: each kernel's file compiles its own copy, with its own instructions,
// which the linker can never hand to a caller on a processor that lacks them. The files of the vector kernels include
// it between VORNIK_KERNEL_TARGET_BEGIN and VORNIK_KERNEL_TARGET_END.
#pragma once

#include <concepts>

namespace vornik::nls::kernels {
namespace {

/** The bytes of a step, and the room of output before one, which may store beyond what it reports. */
inline constexpr u64 kStepBytes = 16;
inline constexpr u64 kStepRoom = 32;

inline __m128i load_vector(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
/** A shuffle of a table, which lies on a boundary of sixteen bytes. */
inline __m128i load_aligned(const Shuffle& shuffle) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(&shuffle));
}
inline void store_vector(void* at, __m128i bytes) { _mm_storeu_si128(static_cast<__m128i*>(at), bytes); }
// Constants from memory, which instructions take as operands, rather than built in registers at every use: the
// compiler, not seeing the values, cannot build them instead.
inline __m128i load_constant(const void* at) {
  asm("" : "+r"(at));
  return load_vector(at);
}
template <i32 kValue>
__m128i lanes8() {
  constexpr u32 kSlot = slot_of(kByteConstants, static_cast<i8>(kValue));
  if constexpr (kSlot < std::size(kByteConstants)) return load_vector(kBroadcasts.bytes[kSlot].data());
  alignas(16) static constexpr i8 kLanes[16] = {kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue,
                                                kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue};
  return load_constant(kLanes);
}

template <u32 kValue>
__m128i lanes16() {
  constexpr u32 kSlot = slot_of(kUnitConstants, static_cast<u16>(kValue));
  if constexpr (kSlot < std::size(kUnitConstants)) return load_vector(kBroadcasts.units[kSlot].data());
  alignas(16) static constexpr u16 kLanes[8] = {kValue, kValue, kValue, kValue, kValue, kValue, kValue, kValue};
  return load_constant(kLanes);
}
template <u32 kValue>
__m128i lanes32() {
  alignas(16) static constexpr u32 kLanes[4] = {kValue, kValue, kValue, kValue};
  return load_constant(kLanes);
}

/** Units in the machine's order from units in kOrder, and back. */
template <std::endian kOrder>
__m128i in_order(__m128i units) {
  if constexpr (kOrder == std::endian::little) return units;
  return _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
}

/** Where each value lies in [least, beyond); values below 2^31. */
template <u32 kLeast, u32 kBeyond>
__m128i within32(__m128i values) {
  return _mm_and_si128(_mm_cmpgt_epi32(values, lanes32<kLeast - 1>()), _mm_cmplt_epi32(values, lanes32<kBeyond>()));
}

/** What a step did; no characters where it could not go on. */
struct Stride {
  u32 read = 0;
  u32 written = 0;
  u32 characters = 0;
  u32 pairs = 0;
};

/** Sixteen bytes at a time in the block conversions, where the register offers no wider ones. */
struct Lanes16 {
  using V = __m128i;
  static constexpr u32 kBytes = 16;
  static V load(const u8* at) { return load_vector(at); }
  static V zero() { return _mm_setzero_si128(); }
  template <i32 kValue>
  static V splat8() {
    return lanes8<kValue>();
  }
  static V load_table(const u8* at) { return load_vector(at); }
  static V shuffle(V table, V nibbles) { return _mm_shuffle_epi8(table, nibbles); }
  static V bit_and(V a, V b) { return _mm_and_si128(a, b); }
  static V bit_or(V a, V b) { return _mm_or_si128(a, b); }
  static V bit_xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V and_not(V a, V b) { return _mm_andnot_si128(b, a); }
  static V signed_greater(V a, V b) { return _mm_cmpgt_epi8(a, b); }
  static V equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V saturating_sub(V a, V b) { return _mm_subs_epu8(a, b); }
  static V unsigned_at_least(V a, V b) { return _mm_cmpeq_epi8(_mm_max_epu8(a, b), a); }
  template <int kBits>
  static V shift_right16(V a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static V shift_left16(V a) {
    return _mm_slli_epi16(a, kBits);
  }
  static V blend(V no, V yes, V mask) { return _mm_blendv_epi8(no, yes, mask); }
  static bool all_zero(V a) { return _mm_testz_si128(a, a); }
  static u32 top_bits(V a) { return static_cast<u32>(_mm_movemask_epi8(a)); }
  /** The byte `kBack` places before each, `before` holding the bytes before the first. */
  template <int kBack>
  static V preceding(V bytes, V before) {
    return _mm_alignr_epi8(bytes, before, 16 - kBack);
  }
  template <u32 kValue>
  static V splat16() {
    return lanes16<kValue>();
  }
  static V equal16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  static V add16(V a, V b) { return _mm_add_epi16(a, b); }
  static void store(u8* at, V bytes) { store_vector(at, bytes); }
  /** The units of `a` and then of `b` as bytes, in order; units above 0xFF become 0xFF. */
  static V pack_bytes(V a, V b) { return _mm_packus_epi16(a, b); }
  static V unsigned_min16(V a, V b) { return _mm_min_epu16(a, b); }
  static V unsigned_at_least16(V a, V b) { return _mm_cmpeq_epi16(_mm_max_epu16(a, b), a); }
  /** Bit i set where 16-bit lane i of a mask is set. */
  static u32 unit_marks(V mask) { return static_cast<u32>(_mm_movemask_epi8(_mm_packs_epi16(mask, mask)) & 0xFF); }
  /** Each sixteen bytes of `a` and `b`, with the place of their first unit. */
  template <class Each>
  static void by_halves(V a, V b, Each each) {
    each(a, b, 0);
  }
  /** The units in their lanes, or the one after each, `after` holding the units after the last. */
  static V preceding_unit(V units, V before) { return _mm_alignr_epi8(units, before, 14); }
  static V following_unit(V units, V after) { return _mm_alignr_epi8(after, units, 2); }
  static V last_unit_mask() { return _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, -1); }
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

/** The verbs that a step over lanes may use: Lanes16 and the WideLanes of every register have them all. */
template <class W>
concept LaneVerbs = requires(typename W::V a, const u8* at) {
  { W::kBytes } -> std::convertible_to<u32>;
  W::load(at), W::zero(), W::load_table(at), W::shuffle(a, a), W::template splat8<-1>(), W::template splat16<0x80>();
  W::bit_and(a, a), W::bit_or(a, a), W::bit_xor(a, a), W::and_not(a, a), W::blend(a, a, a);
  W::signed_greater(a, a), W::equal(a, a), W::unsigned_at_least(a, a), W::saturating_sub(a, a);
  W::equal16(a, a), W::add16(a, a), W::template shift_right16<1>(a), W::template shift_left16<1>(a);
  W::unsigned_min16(a, a), W::unsigned_at_least16(a, a), W::pack_bytes(a, a), W::store(nullptr, a);
  W::template preceding<1>(a, a), W::preceding_unit(a, a), W::following_unit(a, a), W::last_unit_mask();
  { W::all_zero(a) } -> std::same_as<bool>;
  { W::top_bits(a) } -> std::same_as<u32>;
  { W::lengths_by_four(a, a) } -> std::same_as<u32>;
  { W::unit_marks(a) } -> std::same_as<u32>;
};
static_assert(LaneVerbs<Lanes16>);

/** Calls `each` with a null pointer to the widest lanes of the register R: its WideLanes, where it has them. */
template <class R, class Each>
auto with_block_lanes(Each each) {
  if constexpr (requires { typename R::WideLanes; }) {
    static_assert(LaneVerbs<typename R::WideLanes>);
    return each(static_cast<typename R::WideLanes*>(nullptr));
  } else {
    return each(static_cast<Lanes16*>(nullptr));
  }
}

/** Units in the machine's order from units in kOrder, in any lanes. */
template <std::endian kOrder, class W>
typename W::V ordered_units(typename W::V units) {
  if constexpr (kOrder == std::endian::little) return units;
  return W::bit_or(W::template shift_left16<8>(units), W::template shift_right16<8>(units));
}

}  // namespace
}  // namespace vornik::nls::kernels
