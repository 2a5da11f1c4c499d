// Multiplication: the vector kernel. The registers regroup digits into limbs and back, which is most of the work; the
// limbs themselves multiply faster in 64-bit integers.
#include "src/corehto/lnx/limbs.h"
#include "src/corehto/lnx/sosd/lanes.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

/** The longest operand whose digits are sure to fit two limbs. */
constexpr u32 kMaxNarrowSize = 1 + 2 * kDigitsPerLimb;

/** Sixteen digits as four limbs, one in each 32-bit lane. */
VORNIK_VECTOR_INLINE __m128i join_lanes(__m128i digits) {
  const __m128i halves = _mm_maddubs_epi16(digits, _mm_set1_epi16(kBase << 8 | 1));
  return _mm_madd_epi16(halves, _mm_set1_epi32(kHalfLimbBase << 16 | 1));
}

template <Width width>
VORNIK_VECTOR_INLINE OperandLimbs load_limbs(LaneOperand operand) {
  const Lanes digits = load_lanes<width>(operand);
  const __m128i high = join_lanes(digits.high);
  const auto upper = static_cast<u64>(_mm_extract_epi64(high, 1));
  const auto lower = static_cast<u64>(_mm_cvtsi128_si64(high));
  return {upper >> 32, static_cast<u32>(upper), lower >> 32, static_cast<u32>(lower),
          static_cast<u32>(_mm_extract_epi32(join_lanes(digits.low), 3))};
}

/**
 * Two limbs, each as two 16-bit halves at the bottom of a 64-bit lane. The limbs go in one at a time: limbs that were
 * just stored side by side would otherwise be loaded as one vector, which waits for both stores to land.
 */
VORNIK_VECTOR_INLINE __m128 halve_limbs(u64 first, u64 second) {
  const __m128i limbs = _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<i64>(second)), static_cast<i64>(first), 1);
  const __m128i upper = _mm_srli_epi64(_mm_mul_epu32(limbs, _mm_set1_epi64x(kHalfLimbReciprocal)), kHalfLimbShift);
  return _mm_castsi128_ps(_mm_add_epi64(limbs, _mm_mul_epu32(upper, _mm_set1_epi64x((1 << 16) - kHalfLimbBase))));
}

/** Two pairs of halved limbs as sixteen digits. */
VORNIK_VECTOR_INLINE __m128i split_lanes(__m128 first, __m128 second) {
  const __m128i halves = _mm_castps_si128(_mm_shuffle_ps(second, first, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i upper = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi16(kBaseReciprocal)), kBaseShift - 16);
  return _mm_add_epi16(halves, _mm_mullo_epi16(upper, _mm_set1_epi16((1 << 8) - kBase)));
}

template <Width width>
VORNIK_VECTOR_INLINE bool multiply_lanes(LaneOperand a, LaneOperand b, Result result) {
  constexpr size_t kLimbCount = width == Width::Wide ? std::tuple_size_v<OperandLimbs> : 2;
  const ResultLimbs product = limb_product<kLimbCount>(load_limbs<width>(a), load_limbs<width>(b));
  const Lanes digits{split_lanes(halve_limbs(product[0], product[1]), halve_limbs(product[2], product[3])),
                     split_lanes(halve_limbs(product[4], product[5]), _mm_setzero_ps())};
  return store_lanes<width>(digits, a.exponent() + b.exponent() + 1, a.negative() ^ b.negative(), result);
}

/** Returns false, with nothing written, in the cases that are left to the portable kernel. */
VORNIK_VECTOR_INLINE bool try_product(LaneOperand a, LaneOperand b, Result result) {
  if (a.size <= kMaxNarrowSize && b.size <= kMaxNarrowSize) return multiply_lanes<Width::Narrow>(a, b, result);
  return multiply_lanes<Width::Wide>(a, b, result);
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" VORNIK_VECTOR_KERNEL void sslnxmul(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  run_kernel<try_product, lnxmul_int>(a, alen, b, blen, out, outlen);
}
