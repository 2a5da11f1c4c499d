// The remainder of a truncating division, exact.
#include "src/corehto/lnx/decimal.h"
#include "src/corehto/lnx/limbs.h"

namespace vornik::number {
namespace {

constexpr i64 kSignedLimbBase = kLimbBase;
constexpr double kLimbBaseAsDouble = kLimbBase;

/** Five limbs, below 10^40, the units last. */
using WholeLimbs = std::array<i64, 5>;

/**
 * A whole number below 10^48 in six limbs, the most significant first. Between steps every limb after the first lies
 * in 0 to kLimbBase - 1 and the first carries the sign.
 */
using WideLimbs = std::array<i64, 6>;

/**
 * Whole numbers reduced modulo a fixed divisor of at most 20 digits as their digits arrive, four at a time.
 *
 * The remainder is kept below the divisor, so that one step, r x 10^8 + four digits, is below 10^8 divisors. Its
 * quotient q comes from a double-precision estimate: both operands are known to about 16 significant decimals, so the
 * estimate is off by far less than one and q is right or one away from it. Subtracting q divisors limb by limb needs
 * no carry until the end (no limb passes 2 x 10^16), and one addition or subtraction of the divisor settles the rest.
 */
class Reduction {
 public:
  explicit Reduction(const WholeLimbs& divisor)
      : divisor_{0, divisor[0], divisor[1], divisor[2], divisor[3], divisor[4]}, divisor_value_(value_of(divisor_)) {}

  /** The remainder becomes the remainder of remainder x scale + digits, for a scale up to kLimbBase. */
  void bring_down(u64 digits, i64 scale) {
#pragma GCC unroll 6
    for (i64& limb : remainder_) limb *= scale;
    remainder_.back() += static_cast<i64>(digits);
    const auto quotient = static_cast<i64>(value_of(remainder_) / divisor_value_);
    add_divisor(-quotient);
    if (remainder_[0] < 0) add_divisor(1);
    if (remainder_ >= divisor_) add_divisor(-1);
  }

  WholeLimbs remainder() const { return {remainder_[1], remainder_[2], remainder_[3], remainder_[4], remainder_[5]}; }

 private:
  static double value_of(const WideLimbs& limbs) {
    double value = 0;
#pragma GCC unroll 6
    for (const i64 limb : limbs) value = value * kLimbBaseAsDouble + static_cast<double>(limb);
    return value;
  }

  /** Brings every limb after the first into range, the first taking what is left over. */
  static void carry(WideLimbs& limbs) {
    // Biased to be positive, a limb is divided as unsigned, which takes a multiplication in place of a division.
    constexpr i64 kBiasLimbs = i64{1} << 30;
    constexpr u64 kBias = kBiasLimbs * kLimbBase;
#pragma GCC unroll 5
    for (size_t i = limbs.size() - 1; i > 0; --i) {
      const i64 over = static_cast<i64>((static_cast<u64>(limbs[i]) + kBias) / kLimbBase) - kBiasLimbs;
      limbs[i] -= over * kSignedLimbBase;
      limbs[i - 1] += over;
    }
  }

  void add_divisor(i64 times) {
#pragma GCC unroll 5
    for (size_t i = 1; i < divisor_.size(); ++i) remainder_[i] += times * divisor_[i];
    carry(remainder_);
  }

  WideLimbs divisor_;
  double divisor_value_;
  WideLimbs remainder_{};
};

/** The limbs of the first `count` digits, up to 20, as a whole number. */
WholeLimbs whole_limbs(const Digits& digits, u32 count) {
  const OperandLimbs limbs = to_limbs(digits.shifted_right(kMaxDigits - count));
  WholeLimbs whole{};
  for (size_t i = 0; i < limbs.size(); ++i) whole[i] = static_cast<i64>(limbs[i]);
  return whole;
}

/** A whole number below 10^18 and its last three limbs, one from the other. */
WholeLimbs limbs_of(u64 value) {
  return {0, 0, static_cast<i64>(value / (kLimbBase * kLimbBase)), static_cast<i64>(value / kLimbBase % kLimbBase),
          static_cast<i64>(value % kLimbBase)};
}
u64 value_of(const WholeLimbs& limbs) {
  return (static_cast<u64>(limbs[2]) * kLimbBase + static_cast<u64>(limbs[3])) * kLimbBase + static_cast<u64>(limbs[4]);
}

/** The most digits that a whole number below 2^64 always has room for. */
constexpr u32 kMachineDigits = 9;

/** The first `count` digits of the row, followed by as many zeros as it takes, modulo the divisor. */
WholeLimbs reduced(const Digits& digits, u32 count, const WholeLimbs& divisor) {
  if (count <= kMachineDigits) return limbs_of(value_of(whole_limbs(digits, count)) % value_of(divisor));

  Reduction reduction{divisor};
  const OperandLimbs limbs = to_limbs(digits);
  const auto limb = [&](u32 i) { return i < limbs.size() ? limbs[i] : 0; };
  const u32 whole = count / kDigitsPerLimb;
  for (u32 i = 0; i < whole; ++i) reduction.bring_down(limb(i), kSignedLimbBase);
  if (const u32 left = count % kDigitsPerLimb; left != 0) {
    u64 scale = 1;
    for (u32 i = 0; i < left; ++i) scale *= kBase;
    reduction.bring_down(limb(whole) / (kLimbBase / scale), static_cast<i64>(scale));
  }
  return reduction.remainder();
}

/** The base-100 exponent of the last digit, the unit of which the number is a whole multiple. */
i32 last_exponent(const Decimal& value) { return value.exponent - static_cast<i32>(value.digits.count()) + 1; }

/**
 * The remainder of finite numbers, b not zero and |a| >= |b|.
 *
 * With u the lower of the two last exponents, a = A 100^u and b = B 100^u for whole numbers A and B, and the remainder
 * is (A mod B) 100^u with the sign of a. B has at most 20 digits: either its own, or, when a ends lower, as many as a
 * has from its last digit up to b's first, which are no more than a has in all. So the remainder always has room in a
 * NUMBER, unless it lies below the least exponent, where a subtraction would give zero as well.
 */
Decimal exact_remainder(const Decimal& a, const Decimal& b) {
  const i32 unit = std::min(last_exponent(a), last_exponent(b));
  const WholeLimbs divisor = whole_limbs(b.digits, static_cast<u32>(b.exponent - unit + 1));
  const WholeLimbs rest = reduced(a.digits, static_cast<u32>(a.exponent - unit + 1), divisor);
  const auto limb = [&](size_t i) { return static_cast<u64>(rest[i]); };
  const Digits digits{split_limbs(limb(0), limb(1)), split_limbs(limb(2), limb(3)), split_limbs(limb(4), 0)};
  return rounded_to_fit(digits, unit + static_cast<i32>(kMaxDigits) - 1, a.negative);
}

}  // namespace

Decimal operator%(const Decimal& a, const Decimal& b) {
  // Infinities and a zero divisor keep the outcome of a - b x trunc(a / b): a mod 0 and a mod infinity are a.
  if (a.is_infinite() || b.is_zero_or_infinite()) [[unlikely]] {
    return a - b * truncated(a / b, 0);
  }
  return is_smaller(a, b) ? a : exact_remainder(a, b);
}

}  // namespace vornik::number
