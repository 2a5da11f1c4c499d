// The stored form of a NUMBER and the calling convention: how operands are read and results are written.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "lnx.h"
#include "src/corehto/lnx/decimal.h"
#include "src/support/bytes.h"
#include "src/support/exported_table.h"

namespace vornik::number {

inline constexpr u32 kMaxLength = LNX_MAX_LENGTH;
inline constexpr u32 kBufferSize = LNX_BUFFER_SIZE;

inline constexpr u8 kExponentBias = 193;  // A positive exponent byte is this plus the exponent.
inline constexpr u8 kPositiveZero = 1;    // The digit 0 in a positive NUMBER; greater digits count up from it.
inline constexpr u8 kNegativeZero = 101;  // The digit 0 in a negative NUMBER; greater digits count down from it.
inline constexpr u8 kTerminator = 102;
inline constexpr u8 kZeroByte = 128;  // The NUMBER zero, and the least exponent byte that is not negative.
inline constexpr std::array<u8, 2> kPositiveInfinityBytes{255, 101};
inline constexpr std::array<u8, 1> kNegativeInfinityBytes{0};

constexpr u8 exponent_byte(i32 exponent, bool negative) {
  return static_cast<u8>((kExponentBias + exponent) ^ -i32{negative});
}
constexpr u8 digit_byte(u32 digit, bool negative) {
  return static_cast<u8>(negative ? kNegativeZero - digit : kPositiveZero + digit);
}
constexpr u32 digit_of_byte(u32 byte, bool negative) { return negative ? kNegativeZero - byte : byte - kPositiveZero; }

/** Turns eight digits into stored bytes and back, without a branch on the sign. */
class DigitCode {
 public:
  explicit constexpr DigitCode(bool negative)
      : flip_(-u64{negative}), bias_(in_every_byte(kPositiveZero) + (flip_ & kNegativeExtra)) {}

  constexpr u64 encode(u64 digits) const { return (digits + bias_) ^ flip_; }
  constexpr u64 decode(u64 bytes) const { return (bytes ^ flip_) - bias_; }
  /** Decodes the bytes under a mask and clears the others. */
  constexpr u64 decode(u64 bytes, u64 mask) const { return ((bytes ^ flip_) & mask) - (bias_ & mask); }

 private:
  static constexpr u64 kNegativeExtra = ~in_every_byte(kNegativeZero) - in_every_byte(kPositiveZero);

  u64 flip_;
  u64 bias_;
};

/**
 * A byte for each digit position. Added to the stored digits of a negative NUMBER, they turn the first zero after its
 * `count` digits into the terminator. Storing that byte by itself would hold up later loads until its address is known.
 */
inline const u8* terminator_marks(u32 count) {
  static constexpr auto kMarks = tabulate<kMaxDigits + Digits::kPositions>(
      [](u32 i) { return static_cast<u8>(i == kMaxDigits ? kTerminator - kNegativeZero : 0); });
  return kMarks.data() + kMaxDigits - count;
}

/** The bytes of a NUMBER argument, in either length mode and whatever their number. */
constexpr std::span<const u8> argument_bytes(const u8* n, u64 nlen) {
  if (nlen == 0) [[unlikely]] {
    return {n + 1, n[0]};
  }
  return {n, nlen};
}

/** A NUMBER without the zero bytes that may follow it. */
constexpr std::span<const u8> without_padding(std::span<const u8> bytes) {
  while (bytes.size() > 1 && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
  return bytes;
}

/** A view of a NUMBER argument. It has 1 to 21 bytes: an argument of any other length is seen as zero. */
class Operand {
 public:
  constexpr Operand(const u8* n, u64 nlen) : Operand(argument_bytes(n, nlen)) {}
  explicit constexpr Operand(std::span<const u8> bytes) : bytes_(bytes) {
    if (bytes.size() - 1 >= kMaxLength) [[unlikely]] {
      bytes_ = {&kZeroByte, 1};
    }
  }

  constexpr std::span<const u8> bytes() const { return bytes_; }
  constexpr const u8* data() const { return bytes_.data(); }
  constexpr u32 size() const { return static_cast<u32>(bytes_.size()); }

  constexpr bool negative() const { return bytes_[0] < kZeroByte; }
  constexpr i32 exponent() const {
    // Complementing a positive exponent byte gives the negative one, which counts down from the greatest exponent.
    const auto byte = std::bit_cast<i8>(bytes_[0]);
    return kMaxExponent - (byte ^ byte >> 7);
  }
  constexpr bool is_zero() const { return size() == 1 && bytes_[0] == kZeroByte; }
  constexpr bool is_positive_infinity() const { return std::ranges::equal(bytes_, kPositiveInfinityBytes); }
  constexpr bool is_negative_infinity() const { return std::ranges::equal(bytes_, kNegativeInfinityBytes); }
  constexpr bool is_infinite() const { return is_positive_infinity() || is_negative_infinity(); }

  /** The stored digits: the bytes without the exponent and the terminator. */
  constexpr u32 digit_count() const { return std::max(size() - u32{bytes_.back() == kTerminator}, 1U) - 1; }
  /** The digit at a position from 0 to below digit_count(). */
  constexpr u32 digit(u32 position) const { return digit_of_byte(bytes_[1 + position], negative()); }

  /** The value. Bytes that spell no digits give zero, so that arithmetic never meets a broken Decimal. */
  [[gnu::always_inline]] Decimal value() const {
    const Digits digits = load_digits();
    if (digits.first() == 0 ||
        (reaches_base(digits.high) | reaches_base(digits.middle) | reaches_base(digits.low)) != 0) [[unlikely]] {
      return is_infinite() ? Decimal::infinity(negative()) : kZero;
    }
    return {digits, exponent(), negative()};
  }

 private:
  /** Not 0 when a byte of the word is 100 or more. */
  static constexpr u64 reaches_base(u64 word) {
    return ((word + in_every_byte(0x80 - kBase)) | word) & in_every_byte(0x80);
  }

  /** 1 to 7 bytes as the leading bytes of a word. The loads overlap instead of reaching past the end. */
  static u64 load_short(const u8* bytes, u32 count) {
    if (count >= 4)
      return u64{load_big_endian<u32>(bytes)} << 32 | u64{load_big_endian<u32>(bytes + count - 4)} << (64 - 8 * count);
    const auto in_place = [bytes](u32 i) { return u64{bytes[i]} << (56 - 8 * i); };
    return in_place(0) | in_place(count / 2) | in_place(count - 1);
  }

  [[gnu::always_inline]] Digits load_digits() const {
    const DigitCode code{negative()};
    const u8* first = data() + 1;
    const u32 count = digit_count();
    if (count == 0) return {};
    if (count < Digits::kPerWord) return {code.decode(load_short(first, count), leading_bytes(count)), 0, 0};

    const auto word_at = [&](u32 position) { return code.decode(load_big_endian<u64>(first + position)); };
    const u64 rest = word_at(count - Digits::kPerWord) << 8 << (56 - 8 * (count % Digits::kPerWord));
    if (count < 2 * Digits::kPerWord) return {word_at(0), rest, 0};
    return {word_at(0), word_at(Digits::kPerWord), rest};
  }

  std::span<const u8> bytes_;
};

/** The value of a NUMBER argument. */
[[gnu::always_inline]] inline Decimal value_of(const u8* n, u64 nlen) { return Operand{n, nlen}.value(); }

/** Where a NUMBER result goes, in either length mode. */
class Result {
 public:
  Result(u8* out, u64* outlen) : out_(out), outlen_(outlen) {}

  /** The place of the exponent byte. */
  u8* data() const { return outlen_ != nullptr ? out_ : out_ + 1; }
  /** What the place holds now, for the operations that work in place. */
  Operand current() const { return Operand{{data(), outlen_ != nullptr ? *outlen_ : out_[0]}}; }

  /** Stores a value, using all 21 bytes from data(). */
  [[gnu::always_inline]] void store(const Decimal& value) const {
    constexpr u32 kMiddle = Digits::kPerWord;
    constexpr u32 kLow = 2 * Digits::kPerWord;
    const DigitCode code{value.negative};
    const u32 count = value.digits.count();
    const auto bytes_of = [&](u64 word, u32 position) {
      return swap_bytes(code.encode(word)) + load<u64>(terminator_marks(count) + position);
    };
    u8* digits = data() + 1;
    vornik::store<u64>(digits, bytes_of(value.digits.high, 0));
    vornik::store<u64>(digits + kMiddle, bytes_of(value.digits.middle, kMiddle));
    vornik::store<u32>(digits + kLow, static_cast<u32>(bytes_of(value.digits.low, kLow)));
    finish(count, value.exponent, value.negative);
    if (value.is_infinite() && value.negative) [[unlikely]] {
      set_length(kNegativeInfinityBytes.size());
    }
  }

  /** Stores a value and writes nothing after it. */
  void store_exactly(const Decimal& value) const;

  /** Copies a NUMBER, which may overlap the place, and writes nothing after it. */
  void copy(Operand number) const {
    std::memmove(data(), number.data(), number.size());
    set_length(number.size());
  }

  /** Leaves no NUMBER at all: the length 0. */
  void clear() const { set_length(0); }

  /** Completes a result whose digits and terminator are in place. */
  [[gnu::always_inline]] void finish(u32 digit_count, i32 exponent, bool negative) const {
    *data() = exponent_byte(exponent, negative);
    set_length(std::min(1 + digit_count + u32{negative}, kMaxLength));
  }

 private:
  void set_length(u64 length) const {
    if (outlen_ != nullptr) {
      *outlen_ = length;
    } else {
      out_[0] = static_cast<u8>(length);
    }
  }

  u8* out_;
  u64* outlen_;
};

/** A temporary NUMBER in stored form, length-prefixed. It starts out empty, and is then seen as zero. */
class Number {
 public:
  Number() = default;
  explicit Number(const Decimal& value) { result().store(value); }

  /** The buffer, to be passed with a length of 0 or a null length pointer. */
  u8* buffer() { return buffer_.data(); }
  u32 size() const { return buffer_[0]; }
  Result result() { return {buffer(), nullptr}; }
  Operand operand() const { return {buffer_.data(), 0}; }

 private:
  std::array<u8, kBufferSize> buffer_{};
};

inline void Result::store_exactly(const Decimal& value) const { copy(Number{value}.operand()); }

}  // namespace vornik::number
