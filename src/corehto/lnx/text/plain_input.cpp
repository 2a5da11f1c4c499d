// A plain decimal numeral to NUMBER.

#include <array>

#include "src/corehto/lnx/batch.h"
#include "src/corehto/lnx/text/alphabet.h"

namespace vornik::number {
namespace {

/** The significant decimal digits of a numeral: as many as a NUMBER holds, and the one that rounds them. */
class Significand {
 public:
  i64 exponent = 0;  // the power of ten of the first digit

  bool is_zero() const { return count_ == 0; }

  void append(u32 digit) {
    digits_[1 + std::min(count_, kKept)] = digit;
    ++count_;
  }

  /** Eight digits, a byte each, in the order of memory. */
  void append_eight(u64 digits) {
    store<u64>(&digits_[1 + std::min(count_, kKept)], digits);
    count_ += sizeof digits;
  }

  /** 40 when the digits fill their first base-100 digit, else 39. */
  i64 capacity() const { return 2 * kMaxDigits - (starts_a_pair() ? 0 : 1); }

  /** Rounds half up to so many digits, at most capacity(). Tells whether that carried into a new first digit. */
  bool round_to(i64 kept) {
    if (kept >= count_) return false;
    const bool up = kept >= 0 && digits_[1 + kept] >= 5;
    count_ = std::max<i64>(kept, 0);
    while (up && count_ != 0 && digits_[count_] == 9) --count_;
    std::fill(digits_.begin() + 1 + count_, digits_.end(), 0);
    if (!up) return false;
    const bool carried = count_ == 0;
    if (carried) {
      count_ = 1;
      ++exponent;
    }
    ++digits_[count_];
    return carried;
  }

  /** The value of digits that have been rounded. */
  Decimal value(bool negative) const {
    const i64 pair_exponent = exponent >> 1;
    if (is_zero() || pair_exponent < kMinExponent) return kZero;
    if (pair_exponent > kMaxExponent) return Decimal::infinity(negative);
    const u8* first = &digits_[starts_a_pair() ? 1 : 0];
    const auto word = [first](int index) {
      return join_pairs(first + 16 * index) << 32 | join_pairs(first + 16 * index + 8);
    };
    return {{word(0), word(1), join_pairs(first + 32) << 32}, static_cast<i32>(pair_exponent), negative};
  }

 private:
  static constexpr i64 kKept = 2 * kMaxDigits + 1;

  bool starts_a_pair() const { return (exponent & 1) != 0; }

  /** Eight decimal digits as four of base 100, a byte each. */
  static u64 join_pairs(const u8* digits) {
    const u64 eight = load_big_endian<u64>(digits);
    const u64 pairs = (eight >> 8 & 0x00FF00FF00FF00FF) * 10 + (eight & 0x00FF00FF00FF00FF);
    const u64 halves = (pairs | pairs >> 8) & 0x0000FFFF0000FFFF;
    return (halves | halves >> 16) & UINT32_MAX;
  }

  std::array<u8, 1 + kKept + sizeof(u64)> digits_{};  // after a zero that pads a lone first digit
  i64 count_ = 0;                                     // also of those that were not kept
};

/** What a text begins with. */
struct ScannedNumeral {
  Significand significand;
  bool negative = false;
  i64 written_exponent = 0;
  u64 consumed = 0;  // bytes; 0 when there is no digit
};

/** Reads characters of one byte, or big-endian ones of two. */
template <class Unit>
class NumeralScanner {
 public:
  NumeralScanner(std::span<const u8> text, const lxhnd* handle)
      : begin_(text.data()),
        at_(begin_),
        end_(begin_ + text.size() / sizeof(Unit) * sizeof(Unit)),
        alphabet_(Alphabet::of(handle)),
        point_(decimal_character(handle)) {}

  void scan(ScannedNumeral& numeral) {
    skip(alphabet_.blank);
    numeral.negative = sign();
    if (!mantissa(numeral.significand)) return;

    const u8* const mantissa_end = at_;
    if (!alphabet_.is_exponent_mark(peek()) || exponent(numeral.written_exponent)) {
      skip(alphabet_.blank);
    } else {
      at_ = mantissa_end;
    }
    numeral.significand.exponent += numeral.written_exponent;
    numeral.consumed = at_ - begin_;
  }

 private:
  static constexpr u32 kNoCharacter = 0x10000;

  u32 peek() const {
    if (at_ == end_) return kNoCharacter;
    return sizeof(Unit) == 1 ? *at_ : load_big_endian<u16>(at_);
  }

  bool take(u32 wanted) {
    if (peek() != wanted) return false;
    at_ += sizeof(Unit);
    return true;
  }

  i64 skip(u32 unwanted) {
    i64 count = 0;
    while (take(unwanted)) ++count;
    return count;
  }

  /** Hands a run of digits to `use` and tells how many. */
  template <class Use>
  i64 digits(Use use) {
    const u32 zero = alphabet_.zero();
    i64 count = 0;
    for (u32 digit = 0; (digit = peek() - zero) < 10; at_ += sizeof(Unit), ++count) use(digit);
    return count;
  }

  /** Takes a run of digits, eight at a time while it lasts, and tells how many. */
  i64 digits_into(Significand& significand) {
    i64 count = 0;
    for (; sizeof(Unit) == 1 && end_ - at_ >= 8; at_ += 8, count += 8) {
      const u64 eight = load<u64>(at_) ^ in_every_byte(alphabet_.zero());
      if (((eight | (eight + in_every_byte(0x80 - 10))) & in_every_byte(0x80)) != 0) break;
      significand.append_eight(eight);
    }
    return count + digits([&](u32 digit) { significand.append(digit); });
  }

  /** Whether it is a minus. */
  bool sign() { return !take(alphabet_.plus) && take(alphabet_.minus); }

  /** Whether there was a digit. */
  bool mantissa(Significand& significand) {
    const i64 leading_zeros = skip(alphabet_.zero());
    const i64 integer_digits = digits_into(significand);
    i64 fraction_zeros = 0;
    if (take(point_)) {
      if (integer_digits == 0) fraction_zeros = skip(alphabet_.zero());
      digits_into(significand);
    }
    significand.exponent = integer_digits - fraction_zeros - 1;
    return leading_zeros + fraction_zeros != 0 || !significand.is_zero();
  }

  /** Whether the mark is followed by a digit. */
  bool exponent(i64& value) {
    constexpr i64 kBeyondAnyRange = 1'000'000'000;
    at_ += sizeof(Unit);
    const bool negative = sign();
    const i64 count = digits([&](u32 digit) { value = std::min(10 * value + digit, kBeyondAnyRange); });
    if (negative) value = -value;
    return count != 0;
  }

  const u8* begin_;
  const u8* at_;
  const u8* end_;
  const Alphabet& alphabet_;
  u32 point_;
};

/** The limits of a column of type NUMBER(precision, scale). */
struct ColumnType {
  ColumnType(i8 has_precision, i32 given_precision, i8 has_scale, i32 given_scale)
      : applies(has_precision != 0 || has_scale != 0),
        precision(has_precision != 0 ? given_precision : INT32_MAX),
        scale(has_scale != 0 ? given_scale : 0) {}

  /** Rounds to the scale, and tells whether the result is within the precision. */
  bool admit(Significand& significand) const {
    const i64 down_to_scale = significand.exponent + 1 + scale;
    const bool carried =
        significand.round_to(applies ? std::min(down_to_scale, significand.capacity()) : significand.capacity());
    return !applies || down_to_scale + (carried ? 1 : 0) <= precision;
  }

  bool applies;
  i64 precision;
  i64 scale;
};

/** Returns the bytes consumed. */
[[gnu::flatten]] u64 read_plain(std::span<const u8> text, ColumnType type, const lxhnd* handle, Result result) {
  constexpr i64 kLargestExponent = 999;
  ScannedNumeral numeral;
  if (is_two_byte(handle)) {
    NumeralScanner<u16>{text, handle}.scan(numeral);
  } else {
    NumeralScanner<u8>{text, handle}.scan(numeral);
  }
  if (numeral.significand.is_zero()) {
    result.store(kZero);
    return numeral.consumed;
  }
  const bool admitted = type.admit(numeral.significand);
  if (std::abs(numeral.written_exponent) > kLargestExponent) {
    result.store(numeral.written_exponent > 0 ? Decimal::infinity(numeral.negative) : kZero);
  } else {
    result.store(numeral.significand.value(numeral.negative));
  }
  return admitted ? numeral.consumed : 0;
}

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" void lnxcpng_int(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale,
                            i32 scale, u64* consumed, const lxhnd* handle, lxglo* area) {
  u8 unwanted[kBufferSize];
  const Result result{out != nullptr ? out : unwanted, outlen};
  const bool has_language = handle == nullptr || area != nullptr;
  const u64 length =
      has_language ? read_plain(argument_bytes(text, textlen), {hasprec, prec, hasscale, scale}, handle, result) : 0;
  if (consumed != nullptr) *consumed = length;
}

extern "C" void lnxcpng(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale, i32 scale,
                        u64* consumed, const lxhnd* handle, lxglo* area) {
  lnxcpng_int(text, textlen, out, outlen, hasprec, prec, hasscale, scale, consumed, handle, area);
}

// The reader never writes to an area, so the handle's shared one will do.
extern "C" void lnxcpn(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale, i32 scale,
                       u64* consumed, const lxhnd* handle) {
  lnxcpng_int(text, textlen, out, outlen, hasprec, prec, hasscale, scale, consumed, handle,
              handle != nullptr ? handle->area : nullptr);
}

extern "C" void lnxcpngarr(const u8* const* texts, const u16* textlens, u32 count, u8** outptrs, u16* outlens,
                           u8* outbuf, u64 outsize, i8 hasprec, i32 prec, i8 hasscale, i32 scale, u64* const* consumed,
                           const lxhnd* handle, lxglo* area) {
  pack_rows({count, nullptr}, {outptrs, outlens, outbuf, outsize}, [&](u32 row, u8* out) {
    u64* const cell = consumed != nullptr ? consumed[row] : nullptr;
    lnxcpng_int(texts[row], textlens[row], out, nullptr, hasprec, prec, hasscale, scale, cell, handle, area);
  });
}
