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

template <Width width>
VORNIK_VECTOR_INLINE u32 positions_greater(const Lanes& a, const Lanes& b) {
  return top_bits<width>(_mm_cmpgt_epi8(a.high, b.high), _mm_cmpgt_epi8(a.low, b.low));
}

/** The nines' complement of every digit when `wanted`, else the digits themselves. */
VORNIK_VECTOR_INLINE Lanes complemented_if(const Lanes& digits, Flag wanted) {
  static constexpr std::array kMirrors{in_every_lane(0), in_every_lane(kBase - 1)};
  const __m128i mirror = load_vector(&choose(kMirrors, wanted));
  return {_mm_abs_epi8(_mm_sub_epi8(digits.high, mirror)), _mm_abs_epi8(_mm_sub_epi8(digits.low, mirror))};
}

/** Adds to the lanes of one register the carries that two bytes of `carries` name, and takes 100 off those that pass
 * it. */
VORNIK_VECTOR_INLINE __m128i absorb_carries(__m128i sums, __m128i carries, u8 first_byte) {
  const __m128i byte_of_lane =
      _mm_set_epi64x(static_cast<i64>(in_every_byte(first_byte + 1)), static_cast<i64>(in_every_byte(first_byte)));
  const __m128i bit_of_lane = _mm_set1_epi64x(static_cast<i64>(0x8040201008040201));
  const __m128i carried =
      _mm_cmpeq_epi8(_mm_and_si128(_mm_shuffle_epi8(carries, byte_of_lane), bit_of_lane), bit_of_lane);
  sums = _mm_sub_epi8(sums, carried);
  return _mm_min_epu8(sums, _mm_sub_epi8(sums, _mm_set1_epi8(kBase)));
}

/** a + b + carry. With a bit for each position, one binary addition finds all the carries at once. */
template <Width width>
VORNIK_VECTOR_INLINE Lanes add_lanes(const Lanes& a, const Lanes& b, u32 carry) {
  const Lanes sums{_mm_add_epi8(a.high, b.high), _mm_add_epi8(a.low, b.low)};
  const u32 generating = positions_at_least<width>(sums, kBase);
  const u32 passing = positions_at_least<width>(sums, kBase - 1);
  const u32 incoming = width == Width::Wide ? carry : carry << kLanes;
  const __m128i carries = _mm_cvtsi32_si128(static_cast<int>((generating + passing + incoming) ^ generating ^ passing));
  return {absorb_carries(sums.high, carries, 2),
          width == Width::Wide ? absorb_carries(sums.low, carries, 0) : _mm_setzero_si128()};
}

template <Width width>
VORNIK_VECTOR_INLINE bool add_terms(Term a, Term b, Flag subtract, i64 exponent, Result result) {
  const Lanes a_digits = load_aligned<width>(a);
  const Lanes b_digits = load_aligned<width>(b);
  const Flag b_leads = (i64{positions_greater<width>(a_digits, b_digits)} - positions_greater<width>(b_digits, a_digits)) >> 63;
  const Flag sign_turns = subtract & b_leads;

  // The smaller magnitude is subtracted as its complement and a carry. Digits that found no lane borrow that carry.
  const bool borrows = width == Width::Wide && (a.loses_digits() || b.loses_digits());
  const Lanes sum = add_lanes<width>(complemented_if(a_digits, sign_turns), complemented_if(b_digits, subtract ^ sign_turns),
                                     borrows ? 0 : subtract & 1);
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
  run_kernel<try_signed_sum<0>, lnxadd_int>(a, alen, b, blen, out, outlen);
}

VORNIK_VECTOR_KERNEL void sslnxsub(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  run_kernel<try_signed_sum<-1>, lnxsub_int>(a, alen, b, blen, out, outlen);
}

void sslnxsum(u8* acc, u64* acclen, const u8* b, u64 blen) { accumulate<sslnxadd>(acc, acclen, b, blen); }

i32 sslnxvsum(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen) {
  return accumulate_within<sslnxadd>(acc, acclen, cap, b, blen, out, outlen);
}

}  // extern "C"
