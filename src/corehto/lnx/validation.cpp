// What can be told of a NUMBER from its bytes alone: its validity, its order, its sign and its kind.
#include <algorithm>
#include <span>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

/** Whether any byte of the word lies outside [least, least + kBase), for a least of 1 or 2. */
constexpr bool has_byte_beyond(u64 word, u8 least) {
  constexpr u64 kHigh = in_every_byte(0x80);
  const u64 below = (word - in_every_byte(least)) & ~word;
  const u64 above = word + in_every_byte(0x7F - (least + kBase - 1));
  return ((below | above | word) & kHigh) != 0;
}

/**
 * Whether all stored digits are below the base, in words that overlap rather than reach beyond them: the digits of a
 * positive NUMBER are bytes from 1 to 100, those of a negative one from 2 to 101.
 */
bool has_digits_in_range(const u8* digits, u32 count, bool negative) {
  const u8 least = negative ? kTerminator - kNegativeZero + 1 : kPositiveZero;
  constexpr u32 kWord = sizeof(u64);
  if (count < kWord) {
    for (u32 i = 0; i < count; ++i) {
      if (static_cast<u8>(digits[i] - least) >= kBase) return false;
    }
    return true;
  }
  bool beyond = has_byte_beyond(load<u64>(digits), least) | has_byte_beyond(load<u64>(digits + count - kWord), least);
  if (count > 2 * kWord) beyond |= has_byte_beyond(load<u64>(digits + kWord), least);
  return !beyond;
}

bool has_canonical_digits(Operand number) {
  const u32 count = number.digit_count();
  const bool terminated = 1 + count < number.size();
  if (count == 0 || terminated != (number.negative() && count < kMaxDigits)) return false;
  return number.digit(0) != 0 && number.digit(count - 1) != 0 &&
         has_digits_in_range(number.data() + 1, count, number.negative());
}

bool is_valid(std::span<const u8> bytes, bool allow_padding) {
  if (bytes.empty() || bytes.size() > kMaxLength) return false;
  const Operand whole{bytes};
  if (whole.is_zero() || whole.is_infinite()) return true;

  // Of the three special values only negative infinity may be padded, and only to three bytes or more.
  const Operand number{allow_padding ? without_padding(bytes) : bytes};
  return number.is_negative_infinity() ? bytes.size() >= 3 : has_canonical_digits(number);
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
