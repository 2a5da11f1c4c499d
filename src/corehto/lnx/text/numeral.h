// A NUMBER seen as decimal digits, the form in which every writer of text wants it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/text/alphabet.h"

namespace vornik::number {

/** The value of a valid NUMBER, which may have zero bytes after it. */
inline std::optional<Decimal> valid_value(const u8* n, u64 nlen) {
  if (lnxqchk(n, nlen, LNX_CHECK_ALLOW_PADDING) == 0) return std::nullopt;
  std::span<const u8> bytes = argument_bytes(n, nlen);
  while (bytes.size() > 1 && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
  return Operand{bytes}.value();
}

/** The size of a value in decimal. Zero has the shape of 1, and an infinity that of 10^126. */
struct Shape {
  i32 digits = 1;    // the significant ones
  i32 exponent = 0;  // the power of ten of the first of them

  explicit Shape(const Decimal& value) {
    if (value.is_zero()) return;
    const u32 pairs = value.digits.count();
    digits = 2 * static_cast<i32>(pairs) - value.leading_decimal_zeros() - (value.digits[pairs - 1] % 10 == 0 ? 1 : 0);
    exponent = value.integer_decimals() - 1;
  }

  /** Not above 0 for a value below 1: so many zeros then follow the point. */
  i32 integer_digits() const { return exponent + 1; }
  /** Negative when the integer part ends in zeros. */
  i32 fraction_digits() const { return digits - integer_digits(); }
  /** Of "E+05" or "E-130". */
  i32 exponent_length() const { return std::abs(exponent) >= 100 ? 5 : 4; }
  /** Without a sign, and without a zero before the point. */
  i32 positional_length() const {
    return std::max(integer_digits(), 0) + (fraction_digits() > 0 ? 1 + fraction_digits() : 0);
  }
};

/** The digits of a finite value, as characters of an alphabet. */
class Numeral : public Shape {
 public:
  Numeral(const Decimal& value, const Alphabet& alphabet)
      : Shape(value), first_(value.leading_decimal_zeros()), zero_(alphabet.zero()) {
    u8* next = characters_.data();
    for (const u64 word : {value.digits.high, value.digits.middle, value.digits.low}) {
      for (const u64 half : {word >> 32, word & UINT32_MAX}) {
        store_big_endian<u64>(next, split_pairs(half) + in_every_byte(zero_));
        next += sizeof(u64);
      }
    }
  }

  /** The digit at an index that counts from the first significant one. Zeros lie on both sides. */
  u8 operator[](i32 index) const { return index >= 0 && index < digits ? characters_[first_ + index] : zero_; }

  /** Writes the digits at the indexes [from, to) and returns the end. */
  u8* write(u8* out, i64 from, i64 to) const {
    const i64 begin = std::clamp<i64>(0, from, to);
    const i64 end = std::clamp<i64>(digits, begin, to);
    out = std::fill_n(out, begin - from, zero_);
    if (end > begin) out = std::copy_n(&characters_[first_ + begin], end - begin, out);
    return std::fill_n(out, to - end, zero_);
  }

  /** Writes "E+05" or "E-130" and returns the end. */
  u8* write_exponent(u8* out, const Alphabet& alphabet) const {
    const i32 magnitude = std::abs(exponent);
    *out++ = alphabet.exponent_mark();
    *out++ = exponent < 0 ? alphabet.minus : alphabet.plus;
    if (magnitude >= 100) *out++ = alphabet.digits[1];
    *out++ = alphabet.digits[magnitude / 10 % 10];
    *out++ = alphabet.digits[magnitude % 10];
    return out;
  }

 private:
  /** Four base-100 digits, a byte each, as eight decimal ones. */
  static constexpr u64 split_pairs(u64 four) {
    const u64 halves = (four | four << 16) & 0x0000FFFF0000FFFF;
    const u64 pairs = (halves | halves << 8) & 0x00FF00FF00FF00FF;
    const u64 tens = (pairs * 103 >> 10) & 0x000F000F000F000F;  // x * 103 / 1024 is x / 10 up to 178
    return tens << 8 | (pairs - 10 * tens);
  }

  std::array<u8, 2 * Digits::kPositions> characters_;
  i32 first_;
  u8 zero_;
};

}  // namespace vornik::number
