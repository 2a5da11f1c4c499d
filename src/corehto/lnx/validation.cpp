// What can be told of a NUMBER from its bytes alone: its validity, its order, its sign and its kind.
#include <algorithm>
#include <span>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

bool has_canonical_digits(Operand number) {
  const u32 count = number.digit_count();
  const bool terminated = 1 + count < number.size();
  if (count == 0 || terminated != (number.negative() && count < kMaxDigits)) return false;
  for (u32 position = 0; position < count; ++position) {
    if (number.digit(position) >= kBase) return false;
  }
  return number.digit(0) != 0 && number.digit(count - 1) != 0;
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
