// A NUMBER seen as decimal digits, the form in which every writer of text wants it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/text/alphabet.h"

namespace vornik::number {

/** The value of a valid NUMBER that is neither infinite nor padded; zero for every other. */
[[gnu::always_inline]] inline Decimal ordinary_value(const u8* n, u64 nlen) {
  // Unpacking tests every digit, which leaves the last one and the terminator.
  const Operand operand{n, nlen};
  const Decimal value = operand.value();
  const u32 count = operand.digit_count();
  const bool is_terminated = value.negative && count < kMaxDigits;
  const bool is_ordinary =
      !value.is_zero_or_infinite() && operand.digit(count - 1) != 0 && operand.size() == 1 + count + u32{is_terminated};
  return is_ordinary ? value : kZero;
}

/** The value of a valid NUMBER, which may have zero bytes after it. */
inline std::optional<Decimal> valid_value(const u8* n, u64 nlen) {
  if (n == nullptr || lnxqchk(n, nlen, LNX_CHECK_ALLOW_PADDING) == 0) return std::nullopt;
  return Operand{without_padding(argument_bytes(n, nlen))}.value();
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
    spell(value.digits.high, &characters_[0]);
    spell(value.digits.middle, &characters_[2 * Digits::kPerWord]);
    spell(value.digits.low, &characters_[4 * Digits::kPerWord]);
  }

  /** The digit at an index that counts from the first significant one. Zeros lie on both sides. */
  u8 operator[](i32 index) const { return index >= 0 && index < digits ? characters_[first_ + index] : zero_; }

  /** Writes the digits at the indexes [from, to) and returns the end. */
  u8* write(u8* out, i64 from, i64 to) const {
    const i64 begin = std::clamp<i64>(0, from, to);
    const i64 end = std::clamp<i64>(digits, begin, to);
    out = std::fill_n(out, begin - from, zero_);
    if (end > begin) out = copy_short(&characters_[first_ + begin], end - begin, out);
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
  /** Copies 1 to 48 bytes with moves that overlap, which is quicker than a call. */
  static u8* copy_short(const u8* from, size_t count, u8* to) {
    const auto move = [&](size_t size, auto... at) { (std::memcpy(to + at, from + at, size), ...); };
    if (count >= 16) {
      move(16, 0, (count - 16) / 2, count - 16);
    } else if (count >= 8) {
      move(8, 0, count - 8);
    } else if (count >= 4) {
      move(4, 0, count - 4);
    } else {
      move(1, 0, count / 2, count - 1);
    }
    return to + count;
  }

  /** Writes a word of eight base-100 digits as sixteen characters. */
  void spell(u64 word, u8* out) const {
    using Bytes = u8 __attribute__((vector_size(8)));
    using Lanes = u16 __attribute__((vector_size(16)));
    const Lanes pairs = __builtin_convertvector(std::bit_cast<Bytes>(swap_bytes(word)), Lanes);
    const Lanes tens = pairs / 10;
    store<Lanes>(out, (tens | (pairs - 10 * tens) << 8) + static_cast<u16>(zero_ << 8 | zero_));
  }

  std::array<u8, 2 * Digits::kPositions> characters_;
  i32 first_;
  u8 zero_;
};

/**
 * Writes a finite value positionally without rounding: a minus, the integer digits, and the point and fraction digits
 * where it has some; without a zero before the point. With `pad` the text is right-aligned in blanks over the room.
 * Returns the characters written, 0 when they do not fit.
 */
u32 write_in_full(const Decimal& value, i32 room, bool pad, const Alphabet& alphabet, u8 point, u8* out);

}  // namespace vornik::number
