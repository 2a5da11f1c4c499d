// Digits in vector registers: how the vector kernels fetch their operands and write their results.
//
// The kernels take the common cases. The rare ones (zero and infinite operands, results out of range, a rounding that
// carries) they leave to the portable kernel, before they have written anything.
#pragma once

#include <nmmintrin.h>

#include <bit>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/sosd/shuffle_masks.h"

// SSE4.2 is granted function by function, not to a whole file: inline code that a vector file shares with the portable
// ones can then never be emitted with instructions that the processor may lack.
#define VORNIK_VECTOR_KERNEL [[gnu::target("sse4.2"), gnu::flatten]]
#define VORNIK_VECTOR_INLINE [[gnu::target("sse4.2"), gnu::always_inline]] inline

namespace vornik::number {

/** Whether a computation needs one register of digits or two. */
enum class Width { Narrow, Wide };

/**
 * 32 digit positions. Position 0 is the top lane of `high`, so a higher lane has a higher weight and carries run the
 * way they do in a binary number. In a narrow computation `low` is zero.
 */
struct Lanes {
  __m128i high;
  __m128i low;
};

inline constexpr u32 kWidePositions = 2 * kLanes;

VORNIK_VECTOR_INLINE __m128i load_vector(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
VORNIK_VECTOR_INLINE __m128i shuffle(__m128i source, const Mask& mask) {
  return _mm_shuffle_epi8(source, _mm_load_si128(reinterpret_cast<const __m128i*>(&mask)));
}

/** The top bit of every lane, position 0 in bit 31. */
template <Width width>
VORNIK_VECTOR_INLINE u32 top_bits(__m128i high, __m128i low) {
  const u32 upper = static_cast<u32>(_mm_movemask_epi8(high)) << kLanes;
  return width == Width::Wide ? upper | static_cast<u32>(_mm_movemask_epi8(low)) : upper;
}

/** The positions whose lane holds `least` or more, position 0 in bit 31. No lane is above least + 127. */
template <Width width>
VORNIK_VECTOR_INLINE u32 positions_at_least(const Lanes& lanes, u8 least) {
  const __m128i lift = _mm_set1_epi8(static_cast<char>(0x80 - least));
  return top_bits<width>(_mm_add_epi8(lanes.high, lift), _mm_add_epi8(lanes.low, lift));
}

constexpr Mask in_every_lane(u8 value) {
  return {tabulate<kLanes>([value](u32) { return value; })};
}

/**
 * A yes or no as a word of all ones or all zeros. Signs are as good as random, so the kernels never branch on them; and
 * where a bool is spilled as a byte and reloaded as a word, the processor stalls for longer than a whole addition.
 */
using Flag = i64;
inline constexpr Flag kNo = 0;
inline constexpr Flag kYes = -1;

/** One of two constants of the same size, by a flag. */
template <typename T>
const T& choose(const std::array<T, 2>& no_and_yes, Flag flag) {
  return no_and_yes[static_cast<size_t>(flag & 1)];
}

/** Turns digits into stored bytes and back, as DigitCode does for a word. */
struct LaneCode {
  Mask flip;
  Mask bias;

  /** The terminator saturates to the digit 0, so it need not be told from the digits. */
  VORNIK_VECTOR_INLINE __m128i decode(__m128i bytes) const {
    return _mm_subs_epu8(_mm_xor_si128(bytes, load_vector(&flip)), load_vector(&bias));
  }
  VORNIK_VECTOR_INLINE __m128i encode(__m128i digits) const {
    return _mm_xor_si128(_mm_add_epi8(digits, load_vector(&bias)), load_vector(&flip));
  }
  u32 encode(u32 digits) const { return (digits + load<u32>(&bias)) ^ load<u32>(&flip); }
};

/** For positive and for negative NUMBERs. */
inline constexpr std::array<LaneCode, 2> kLaneCodes{{
    {in_every_lane(0), in_every_lane(kPositiveZero)},
    {in_every_lane(0xFF), in_every_lane(0xFF - kNegativeZero)},
}};

/** The bytes of an operand. All but has_digits() is for those that have some. */
struct LaneOperand {
  const u8* data;
  u64 size;

  explicit LaneOperand(std::span<const u8> bytes) : data(bytes.data()), size(bytes.size()) {}

  /** False for zero, the infinities and impossible lengths. */
  bool has_digits() const {
    return size >= 2 && size <= kMaxLength && load<u16>(data) != std::bit_cast<u16>(kPositiveInfinityBytes);
  }
  Flag negative() const { return ~(first_byte() >> 7); }
  i64 exponent() const { return kMaxExponent - (first_byte() ^ first_byte() >> 7); }
  i64 first_byte() const { return std::bit_cast<i8>(*data); }
};

/** The first and the last bytes of an operand, in the two halves of a register. */
template <typename Piece>
VORNIK_VECTOR_INLINE __m128i fetch_pieces(LaneOperand operand) {
  return _mm_set_epi64x(static_cast<i64>(load<Piece>(operand.data + operand.size - sizeof(Piece))),
                        static_cast<i64>(load<Piece>(operand.data)));
}

/** The digits of an operand, read without touching a byte outside it. Narrow: at most 16 bytes. */
template <Width width>
VORNIK_VECTOR_INLINE Lanes load_lanes(LaneOperand operand) {
  const LaneCode& code = choose(kLaneCodes, operand.negative());
  const u64 size = operand.size;
  if (width == Width::Wide && size > kLanes) {
    return {shuffle(code.decode(load_vector(operand.data + 1)), kLoadHighMasks[kMaxLength]),
            shuffle(code.decode(load_vector(operand.data + size - kLanes)), kLoadEndMasks[size - kLanes])};
  }
  const __m128i pieces = size >= sizeof(u64)   ? fetch_pieces<u64>(operand)
                         : size >= sizeof(u32) ? fetch_pieces<u32>(operand)
                                               : fetch_pieces<u16>(operand);
  return {shuffle(code.decode(pieces), kLoadPiecesMasks[size]), _mm_setzero_si128()};
}

/** The digits of a register in memory order, starting with its lane for `position`, which may be negative. */
VORNIK_VECTOR_INLINE __m128i unload(__m128i digits, i32 position) {
  return _mm_shuffle_epi8(digits, load_vector(kUnloadRamp.data() + kLanes + position));
}

/**
 * Normalises, rounds and stores digits whose position 0 has the weight 100^exponent. Returns false, with nothing
 * written, in the cases that are left to the portable kernel.
 */
template <Width width>
VORNIK_VECTOR_INLINE bool store_lanes(const Lanes& digits, i64 exponent, Flag negative, Result result) {
  u32 significant = positions_at_least<width>(digits, 1);
  if (significant == 0) [[unlikely]] {
    result.store(kZero);
    return true;
  }
  const i32 zeros = std::countl_zero(significant);
  significant <<= zeros;
  exponent -= zeros;
  if (exponent < kMinExponent || exponent > kMaxExponent) [[unlikely]] {
    return false;
  }

  __m128i head = unload(digits.high, zeros);
  u32 tail = 0;
  if constexpr (width == Width::Wide) {
    constexpr u32 kTailDigits = kMaxDigits - kLanes;
    constexpr u32 kLastDigitShift = 8 * (kTailDigits - 1);
    head = _mm_or_si128(head, unload(digits.low, zeros - kLanes));
    const auto rest = static_cast<u64>(_mm_cvtsi128_si64(unload(digits.low, zeros)));
    const u32 round_up = static_cast<u8>(rest >> (8 * kTailDigits)) >= kBase / 2 ? 1 : 0;
    tail = static_cast<u32>(rest) + (round_up << kLastDigitShift);
    if (tail >> kLastDigitShift == kBase) [[unlikely]] {
      return false;
    }
    significant = (significant >> (kWidePositions - kMaxDigits) | round_up) << (kWidePositions - kMaxDigits);
  }

  const u32 count = kWidePositions - static_cast<u32>(__builtin_ctz(significant));
  const LaneCode& code = choose(kLaneCodes, negative);
  const u8* marks = terminator_marks(count);
  u8* out = result.data() + 1;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(code.encode(head), load_vector(marks)));
  store<u32>(out + kLanes, width == Width::Wide ? code.encode(tail) + load<u32>(marks + kLanes) : kTerminator);
  result.finish(count, static_cast<i32>(exponent), (negative & 1) != 0);
  return true;
}

/** Runs attempt(a, b, result) on operands that have digits, and the portable kernel where that is not enough. */
template <auto attempt, lnxbinarykernel* portable>
VORNIK_VECTOR_INLINE void run_kernel(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  const LaneOperand first{argument_bytes(a, alen)};
  const LaneOperand second{argument_bytes(b, blen)};
  if (!first.has_digits() || !second.has_digits()) [[unlikely]] {
    return portable(a, alen, b, blen, out, outlen);
  }
  if (!attempt(first, second, {out, outlen})) [[unlikely]] {
    portable(first.data, first.size, second.data, second.size, out, outlen);
  }
}

}  // namespace vornik::number
