// Addition, subtraction and the running sums: the vector kernels.
#include <algorithm>

#include "src/corehto/lnx/sosd/lanes.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

/** An operand, and the position of its first digit in the sum. Position 0 is left free for a carry. */
struct Term {
  LaneOperand operand;
  u64 position;

  /** The position after its last byte. */
  u64 end() const { return position + operand.size - 1; }
  bool loses_digits() const {
    return end() > kWidePositions && position + Operand{operand.data, operand.size}.digit_count() > kWidePositions;
  }
};

template <Width width>
VORNIK_VECTOR_INLINE Lanes load_aligned(Term term) {
  const Lanes digits = load_lanes<width>(term.operand);
  const Mask& down = kShiftDownMasks[term.position];
  if constexpr (width == Width::Narrow) return {shuffle(digits.high, down), digits.low};
  return {shuffle(digits.high, down),
          _mm_or_si128(shuffle(digits.low, down), shuffle(digits.high, kShiftAcrossMasks[term.position]))};
}

/** The lanes with their signs changed when `wanted`. */
VORNIK_VECTOR_INLINE Lanes negated_if(const Lanes& lanes, Flag wanted) {
  static constexpr std::array kSigns{in_every_lane(1), in_every_lane(0xFF)};
  const __m128i sign = load_vector(&choose(kSigns, wanted));
  return {_mm_sign_epi8(lanes.high, sign), _mm_sign_epi8(lanes.low, sign)};
}

/**
 * For each position, by how much a + b, or a plus the nines' complement of b, exceeds 99. Above 0 the position sends a
 * carry, at 0 it passes one on, below 0 it absorbs one.
 */
VORNIK_VECTOR_INLINE Lanes surplus_of(const Lanes& a, const Lanes& b, Flag subtract) {
  static constexpr std::array kOffsets{in_every_lane(kBase - 1), in_every_lane(0)};
  const __m128i offset = load_vector(&choose(kOffsets, subtract));
  const Lanes term = negated_if(b, subtract);
  return {_mm_add_epi8(_mm_sub_epi8(a.high, offset), term.high), _mm_add_epi8(_mm_sub_epi8(a.low, offset), term.low)};
}

/** The digits of one register. Two bytes of `uncarried` have a bit for each of its lanes that receives no carry. */
VORNIK_VECTOR_INLINE __m128i settle(__m128i surplus, __m128i uncarried, u8 first_byte) {
  const __m128i byte_of_lane =
      _mm_set_epi64x(static_cast<i64>(in_every_byte(first_byte + 1)), static_cast<i64>(in_every_byte(first_byte)));
  const __m128i bit_of_lane = _mm_set1_epi64x(static_cast<i64>(0x8040201008040201));
  const __m128i lacking = _mm_and_si128(_mm_shuffle_epi8(uncarried, byte_of_lane), bit_of_lane);
  const __m128i over_base = _mm_add_epi8(surplus, _mm_cmpeq_epi8(lacking, bit_of_lane));
  return _mm_min_epu8(over_base, _mm_add_epi8(over_base, _mm_set1_epi8(kBase)));
}

template <Width width>
VORNIK_VECTOR_INLINE bool add_terms(Term a, Term b, Flag subtract, i64 exponent, Result result) {
  const Lanes surplus = surplus_of(load_aligned<width>(a), load_aligned<width>(b), subtract);
  const __m128i zero = _mm_setzero_si128();
  const i64 sending = top_bits<width>(_mm_sub_epi8(zero, surplus.high), _mm_sub_epi8(zero, surplus.low));
  const i64 absorbing = top_bits<width>(surplus.high, surplus.low);

  // With a bit for each position, one binary subtraction finds all the carries at once. When magnitudes are
  // subtracted, it also tells which is greater; if that is b, the two change roles.
  const Flag sign_turns = subtract & (sending - absorbing) >> 63;
  const i64 balance = ((sending - absorbing) ^ sign_turns) - sign_turns;
  // A complement subtracts only with a carry into the last position. Digits that found no lane borrow that carry.
  const bool borrows = width == Width::Wide && (a.loses_digits() || b.loses_digits());
  const Flag missing_carry = borrows ? kYes : ~subtract;
  const __m128i uncarried = _mm_cvtsi32_si128(static_cast<int>((balance + missing_carry) ^ sending ^ absorbing));

  const Lanes ordered = negated_if(surplus, sign_turns);
  const Lanes sum{settle(ordered.high, uncarried, 2), width == Width::Wide ? settle(ordered.low, uncarried, 0) : zero};
  return store_lanes<width>(sum, exponent, a.operand.negative() ^ sign_turns, result);
}

/** a + b, or a - b. Returns false, with nothing written, in the cases that are left to the portable kernel. */
template <Flag negate_b>
VORNIK_VECTOR_INLINE bool try_signed_sum(LaneOperand a, LaneOperand b, Result result) {
  const i64 exponent = std::max(a.exponent(), b.exponent()) + 1;
  const Term first{a, static_cast<u64>(exponent - a.exponent())};
  const Term second{b, static_cast<u64>(exponent - b.exponent())};
  const Flag subtract = a.negative() ^ b.negative() ^ negate_b;
  if (first.end() <= kLanes && second.end() <= kLanes) {
    return add_terms<Width::Narrow>(first, second, subtract, exponent, result);
  }
  return std::max(first.position, second.position) <= kMaxShift &&
         add_terms<Width::Wide>(first, second, subtract, exponent, result);
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" {

VORNIK_VECTOR_KERNEL void sslnxadd(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  run_kernel<try_signed_sum<kNo>, lnxadd_int>(a, alen, b, blen, out, outlen);
}

VORNIK_VECTOR_KERNEL void sslnxsub(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  run_kernel<try_signed_sum<kYes>, lnxsub_int>(a, alen, b, blen, out, outlen);
}

void sslnxsum(u8* acc, u64* acclen, const u8* b, u64 blen) { accumulate<sslnxadd>(acc, acclen, b, blen); }

i32 sslnxvsum(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  return accumulate_within<sslnxadd>(acc, acclen, cap, b, blen, out, outlen);
}

}  // extern "C"
