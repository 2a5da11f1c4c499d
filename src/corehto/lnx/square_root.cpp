// The square root, and the arrays of wide digit cells in which it is worked out.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/workers.h"

namespace vornik::number {
namespace {

constexpr i32 kCellBase = kBase;
/** The digits of the radicand that take part. Corrections beyond them are dropped, which can cost the last unit. */
constexpr size_t kWindow = 23;
/** The digits of the root that come from floating point. */
constexpr size_t kSeedDigits = 3;

/** Cells of 0 to 99, the first with the weight 100^exponent, as a number. */
Decimal from_cells(std::span<const i32> cells, i64 exponent, bool negative) {
  for (; !cells.empty() && cells.front() == 0; cells = cells.subspan(1)) --exponent;
  if (exponent < kMinExponent) return kZero;

  std::array<u8, Digits::kPositions> bytes{};
  std::ranges::transform(cells.first(std::min(cells.size(), bytes.size())), bytes.begin(),
                         [](i32 cell) { return static_cast<u8>(cell); });
  const auto word = [&](size_t i) { return load_big_endian<u64>(&bytes[i * Digits::kPerWord]); };
  return rounded_to_fit({word(0), word(1), word(2)}, static_cast<i32>(std::min<i64>(exponent, 2 * kMaxExponent)),
                        negative);
}

/** Truncating division by a fixed divisor below 2^21, of dividends below 2^31, by one multiplication. */
class FixedDivisor {
 public:
  explicit FixedDivisor(i32 divisor) : reciprocal_((i64{1} << kShift) / divisor + 1) {}
  i32 divide(i32 dividend) const { return static_cast<i32>(dividend * reciprocal_ >> kShift) - (dividend >> 31); }

 private:
  static constexpr int kShift = 52;
  i64 reciprocal_;
};

/** Brings every cell but the first into the range of a digit. */
void carry_cells(std::span<i32> cells) {
  constexpr i32 kLift = 1 << 16;  // makes the division round down
  for (size_t i = cells.size() - 1; i > 0; --i) {
    const i32 carry = static_cast<i32>(static_cast<u32>(cells[i] + kLift * kCellBase) / kBase) - kLift;
    cells[i] -= carry * kCellBase;
    cells[i - 1] += carry;
  }
}

/**
 * Long division by twice the seed, in which each new digit first takes its products with the earlier ones off the
 * radicand. The digits may stray from 0 to 99 and are carried at the end.
 *
 * kSeedCells digits of the radicand give the seed: 3 for an even exponent, 4 for an odd one.
 */
template <size_t kSeedCells>
Decimal root_of(const Decimal& value) {
  constexpr size_t kFirstCell = kSeedCells + 2;
  constexpr size_t kSteps = kWindow - kFirstCell;
  const auto cell = [&](size_t i) { return static_cast<i32>(value.digits[static_cast<u32>(i)]); };

  i32 head = 0;
  for (size_t i = 0; i < kSeedCells; ++i) head = head * kCellBase + cell(i);
  const auto seed = static_cast<i32>(std::sqrt(static_cast<double>(head)) * kCellBase);
  const i64 leading = (i64{head} * kCellBase + cell(kSeedCells)) * kCellBase + cell(kSeedCells + 1);
  auto rest = static_cast<i32>(leading - i64{seed} * seed);
  const FixedDivisor divisor{2 * seed};

  std::array<i32, 1 + kSeedDigits + kSteps> root{};
  root[kSeedDigits] = seed;
  i32* found = &root[1 + kSeedDigits];
#pragma GCC unroll 18
  for (size_t step = 0; step < kSteps; ++step) {
    i32 products = 0;
#pragma GCC unroll 9
    for (size_t i = (step + 1) / 2; i < step; ++i) products += 2 * found[i] * found[step - 1 - i];
    if (step % 2 != 0) products += found[step / 2] * found[step / 2];

    rest = rest * kCellBase + cell(kFirstCell + step) - products;
    found[step] = divisor.divide(rest);
    rest -= 2 * seed * found[step];
  }
  carry_cells(root);
  return from_cells(root, (value.exponent >> 1) + 1, false);
}

}  // namespace

Decimal square_root(const Decimal& value) {
  if (value.negative) return kDomainError;
  if (value.is_zero_or_infinite()) return value;
  return value.exponent % 2 == 0 ? root_of<3>(value) : root_of<4>(value);
}

void lnxsqr_int(const u8* n, u64 nlen, u8* out, u64* outlen) {
  Result{out, outlen}.store(square_root(value_of(n, nlen)));
}

}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxsqr(const u8* n, u64 nlen, u8* out, u64* outlen) { lnxsqr_int(n, nlen, out, outlen); }

extern "C" i32 lnxqosb(const u8* n, u64 nlen, i32* cells, i32* exponent, i32** first, i32** end) {
  const Operand number{n, nlen};
  const u32 count = number.is_infinite() ? 0 : number.digit_count();
  i32* const start = cells + 1;
  for (u32 i = 0; i < count; ++i) start[i] = static_cast<i32>(number.digit(i));

  *first = std::find_if(start, start + count, [](i32 cell) { return cell != 0; });
  *end = start + count;
  while (*end != *first && (*end)[-1] == 0) --*end;
  *exponent = number.exponent() - static_cast<i32>(*first - start);
  return number.negative() ? 0 : 1;
}

extern "C" void lnxqsbo(u8* out, u64* outlen, i32 positive, i32 exponent, const i32* first, const i32* end) {
  Result{out, outlen}.store(from_cells({first, end}, exponent, positive == 0));
}
