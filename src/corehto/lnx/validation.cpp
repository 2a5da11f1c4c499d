// What can be told of a NUMBER from its bytes alone: its validity, its order, its sign and its kind.
#include <algorithm>
#include <span>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/**
 * The range of the stored digits, 1 to 100 in a positive NUMBER and 2 to 101 in a negative one, as the words that tell
 * whether any byte of eight lies outside it.
 */
class DigitRange {
 public:
  explicit DigitRange(bool negative)
      : least_(in_every_byte(negative ? kTerminator - kNegativeZero + 1 : kPositiveZero)),
        lift_(in_every_byte(0x7F - (negative ? kNegativeZero : kPositiveZero + kBase - 1))) {}

  bool holds(u64 word) const {
    constexpr u64 kHigh = in_every_byte(0x80);
    return ((((word - least_) & ~word) | (word + lift_) | word) & kHigh) == 0;
  }

 private:
  u64 least_;  // the least digit byte in every byte
  u64 lift_;   // what carries every byte above the greatest into its high bit
};

/** Whether all stored digits are below the base, in words that overlap rather than reach beyond them. */
bool has_digits_in_range(const u8* digits, u32 count, bool negative) {
  constexpr u32 kWord = sizeof(u64);
  const DigitRange range{negative};
  if (count < kWord) {
    const u8 least = static_cast<u8>(negative ? kTerminator - kNegativeZero + 1 : kPositiveZero);
    for (u32 i = 0; i < count; ++i) {
      if (static_cast<u8>(digits[i] - least) >= kBase) return false;
    }
    return true;
  }
  const bool holds = range.holds(load<u64>(digits)) & range.holds(load<u64>(digits + count - kWord));
  return holds && (count <= 2 * kWord || range.holds(load<u64>(digits + kWord)));
}

/** Bytes of a NUMBER without padding and other than zero and the infinities. */
bool has_canonical_digits(const u8* bytes, u32 size) {
  const bool negative = bytes[0] < kZeroByte;
  const bool terminated = bytes[size - 1] == kTerminator;
  const u32 count = size - 1 - u32{terminated};
  if (count == 0 || terminated != (negative && count < kMaxDigits)) return false;
  const u8 zero = negative ? kNegativeZero : kPositiveZero;
  return bytes[1] != zero && bytes[count] != zero && has_digits_in_range(bytes + 1, count, negative);
}

bool is_valid(std::span<const u8> bytes, bool allow_padding) {
  if (bytes.empty() || bytes.size() > kMaxLength) return false;
  const Operand whole{bytes};
  if (whole.is_zero() || whole.is_infinite()) return true;

  // Of the three special values only negative infinity may be padded, and only to three bytes or more.
  const std::span<const u8> number = allow_padding && bytes.back() == 0 ? without_padding(bytes) : bytes;
  if (number.size() == 1) return number[0] == kNegativeInfinityBytes[0] && bytes.size() >= 3;
  return has_canonical_digits(number.data(), static_cast<u32>(number.size()));
}

}  // namespace

}  // namespace vornik::number

using namespace vornik::number;

extern "C" i32 lnxqchk(const u8* n, u64 nlen, u32 flags) {
  return n != nullptr && is_valid(argument_bytes(n, nlen), (flags & LNX_CHECK_ALLOW_PADDING) != 0) ? 1 : 0;
}

extern "C" i32 lnxchk(const u8* n, u64 nlen) { return lnxqchk(n, nlen, 0); }

extern "C" i32 lnxcmp(const u8* a, u64 alen, const u8* b, u64 blen) {
  const auto left = argument_bytes(a, alen);
  const auto right = argument_bytes(b, blen);
  const auto [in_left, in_right] = std::ranges::mismatch(left, right);
  if (in_left != left.end() && in_right != right.end()) return *in_left - *in_right;
  return static_cast<i32>(left.size() - right.size());
}

extern "C" i32 lnxsgn(const u8* n, u64 nlen) {
  const Operand number{n, nlen};
  if (number.is_zero()) return 0;
  return number.negative() ? -1 : 1;
}

extern "C" i32 lnxint(const u8* n, u64 nlen) {
  const Decimal value = value_of(n, nlen);
  if (value.is_infinite()) return value.negative ? LNX_NEGATIVE_INFINITY : LNX_POSITIVE_INFINITY;
  return value.has_fraction() ? LNX_FRACTIONAL : LNX_INTEGER;
}
