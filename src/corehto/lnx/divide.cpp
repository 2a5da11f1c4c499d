// Division and remainder.
#include "src/corehto/lnx/limbs.h"
#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/** The least leading limb, and so the limb that stands for 1. */
constexpr i64 kLimbUnit = kLimbBase / kBase;
constexpr i64 kSignedLimbBase = kLimbBase;
constexpr u64 kWordBase = kLimbBase * kLimbBase;

/**
 * Long division, a limb at a time, without a division instruction in the loop.
 *
 * Each quotient limb is estimated from a reciprocal, leaning high by far less than a unit but by more than all errors
 * together. So the quotient so far is either right or one too high, and in that case the remainder is slightly
 * negative and the next limb makes up for it. The remainder's limbs are signed and never carried.
 */
class LongDivision {
 public:
  LongDivision(const OperandLimbs& dividend, const OperandLimbs& divisor)
      : divisor_head_(divisor[0] * kLimbBase + divisor[1]), divisor_tail_{divisor[2], divisor[3], divisor[4]} {
    const double reciprocal = kReciprocalScale / static_cast<double>(static_cast<i64>(divisor_head_));
    first_reciprocal_ = static_cast<i64>(reciprocal * kLimbBase);
    second_reciprocal_ = static_cast<i64>(reciprocal);
#pragma GCC unroll 5
    for (size_t i = 0; i < dividend.size(); ++i) remainder_[i] = static_cast<i64>(dividend[i]) * kLimbUnit;
  }

  /** The first 24 digits of the quotient, right as far as they decide its rounding. 1 / 1 has position 0. */
  [[gnu::always_inline]] ResultLimbs quotient() {
    std::array<i64, std::tuple_size_v<ResultLimbs>> limbs{};
#pragma GCC unroll 6
    for (i64& limb : limbs) limb = next_limb();

    // At least two digits follow the one that rounds, so one unit too many matters only when they are zeros.
    if (limbs.back() % static_cast<i64>(kHalfLimbBase) == 0 && remainder_is_negative()) --limbs.back();

    ResultLimbs result{};
    i64 borrow = 0;
#pragma GCC unroll 6
    for (size_t i = limbs.size(); i-- > 0;) {
      const i64 limb = limbs[i] + borrow;
      borrow = limb >> 63;
      result[i] = static_cast<u64>(limb + (borrow & kSignedLimbBase));
    }
    return result;
  }

 private:
  static constexpr int kFractionBits = 16;
  static constexpr double kReciprocalScale = 0x1p64 * (1 << kFractionBits);
  static constexpr i64 kLean = 1 << (kFractionBits - 10);

  static i64 multiply_high(i64 a, i64 b) { return static_cast<i64>(i128{a} * b >> 64); }

  [[gnu::always_inline]] i64 next_limb() {
    auto& r = remainder_;
    const i64 limb =
        (multiply_high(r[0], first_reciprocal_) + (multiply_high(r[1], second_reciprocal_) + kLean)) >> kFractionBits;
    // The two leading limbs cancel into one. The terms wrap around, but their small difference comes out right.
    const u64 head =
        static_cast<u64>(r[0]) * kLimbBase + static_cast<u64>(r[1]) - static_cast<u64>(limb) * divisor_head_;
    const auto reduced = [&](size_t i) { return r[2 + i] - limb * static_cast<i64>(divisor_tail_[i]); };
    r = {static_cast<i64>(head), reduced(0), reduced(1), reduced(2), 0};
    return limb;
  }

  bool remainder_is_negative() const {
    i64 carry = 0;
    for (size_t i = remainder_.size() - 1; i > 0; --i) {
      const i64 limb = remainder_[i] + carry;
      carry = limb / kSignedLimbBase - (limb % kSignedLimbBase < 0 ? 1 : 0);
    }
    return remainder_[0] + carry < 0;
  }

  u64 divisor_head_;
  Limbs<3> divisor_tail_;
  i64 first_reciprocal_;
  i64 second_reciprocal_;
  std::array<i64, std::tuple_size_v<OperandLimbs>> remainder_{};
};

/** Eight digits as one integer. */
constexpr u64 integer_of(u64 word) {
  const u64 limbs = join_digits(word);
  return (limbs >> 32) * kLimbBase + static_cast<u32>(limbs);
}

/** The first 24 digits of the quotient by a divisor of eight digits, the first not 0. 1 / 1 has position 0. */
[[gnu::always_inline]] inline Digits short_quotient(const Digits& dividend, u64 divisor) {
  const Digits lowered = dividend.shifted_right(1);
  u64 rest = integer_of(lowered.high);
  const auto next_word = [&](u64 brought_down) {
    const u128 part = u128{rest} * kWordBase + integer_of(brought_down);
    const auto word = static_cast<u64>(part / divisor);
    rest = static_cast<u64>(part) - word * divisor;
    return split_limbs(word / kLimbBase, word % kLimbBase);
  };
  return {next_word(lowered.middle), next_word(lowered.low), next_word(0)};
}

}  // namespace

Decimal operator/(const Decimal& a, const Decimal& b) {
  const bool negative = a.negative != b.negative;
  if (a.is_zero_or_infinite() || b.is_zero_or_infinite()) [[unlikely]] {
    return b.is_zero() || a.is_infinite() ? Decimal::infinity(negative) : kZero;
  }
  const Digits digits = b.digits.fits_one_word()
                            ? short_quotient(a.digits, integer_of(b.digits.high))
                            : to_digits(LongDivision{to_limbs(a.digits), to_limbs(b.digits)}.quotient());
  return rounded_to_fit(digits, a.exponent - b.exponent, negative);
}

void operator/=(Decimal& a, u32 divisor) {
  u64 scaled = divisor * kLimbBase;
  i32 exponent = kDigitsPerLimb - 1;
  for (; scaled < kWordBase / kBase; scaled *= kBase) --exponent;
  a = rounded_to_fit(short_quotient(a.digits, scaled), a.exponent - exponent, a.negative);
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" [[gnu::flatten]] void lnxdiv_int(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(a, alen) / value_of(b, blen));
}

extern "C" void lnxdivgen(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxdiv_int(a, alen, b, blen, out, outlen);
}

extern "C" void lnxdiv(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxdiv_int(a, alen, b, blen, out, outlen);
}

extern "C" void lnxmod(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(a, alen) % value_of(b, blen));
}

extern "C" void lnxqIDiv(const u8* n, u64 nlen, i32 divisor, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(n, nlen) / from_integer(divisor));
}

extern "C" void lnxqIMod(const u8* n, u64 nlen, i32 divisor, u8* out, u64* outlen) {
  Result{out, outlen}.store(value_of(n, nlen) % from_integer(divisor));
}
