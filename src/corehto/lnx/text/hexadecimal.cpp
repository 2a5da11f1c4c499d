// NUMBER to and from hexadecimal digits: the same change of base, in both directions.

#include <array>

#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/text/alphabet.h"

namespace vornik::number {
namespace {

/** A natural number of at most kCapacity digits of base kRadix. */
template <u32 kRadix, size_t kCapacity>
class Natural {
 public:
  /** Appends a digit of another base. False when the number outgrows its digits. */
  bool append(u32 digit, u32 radix) {
    u32 carry = digit;
    for (size_t i = 0; i < size_ || carry != 0; ++i) {
      if (i == kCapacity) return false;
      carry += digits_[i] * radix;
      digits_[i] = carry % kRadix;
      carry /= kRadix;
      size_ = std::max(size_, i + 1);
    }
    return true;
  }

  /** 0 for zero. */
  size_t size() const { return size_; }

  /** The digit with this power of the base; 0 beyond the number. */
  u32 operator[](size_t power) const { return power < size_ ? digits_[power] : 0; }

 private:
  std::array<u8, kCapacity> digits_{};
  size_t size_ = 0;
};

constexpr size_t kMostIntegerDigits = kMaxExponent + 1;
constexpr size_t kMostHexadecimalDigits = 105;  // of 100^63

Decimal read_hexadecimal(std::span<const u8> text, const Alphabet& alphabet) {
  Natural<kBase, kMostIntegerDigits> number;
  for (const u8 character : text) {
    if (!number.append(alphabet.hexadecimal_value(character) % 16, 16)) return kInfinity;
  }
  Digits digits;
  for (u32 position = 0; position <= kMaxDigits && position < number.size(); ++position) {
    digits = digits + Digits::single(number[number.size() - 1 - position], position);
  }
  return rounded_to_fit(digits, static_cast<i32>(number.size()) - 1, false);
}

u64 write_hexadecimal(const Decimal& value, std::span<u8> room, bool pad, const Alphabet& alphabet) {
  if (value.negative || value.is_infinite()) return 0;
  Natural<16, kMostHexadecimalDigits> number;
  for (i32 position = 0; position <= value.exponent; ++position) number.append(value.digits[position], kBase);

  const size_t needed = std::max<size_t>(number.size(), 1);
  if (needed > room.size()) return 0;
  const size_t length = pad ? room.size() : needed;
  for (size_t power = 0; power < length; ++power) {
    const u32 digit = number[power];
    room[length - 1 - power] = digit < 10 ? alphabet.digits[digit] : alphabet.lower[0] + digit - 10;
  }
  return length;
}

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" u64 lnxqn2h(const u8* n, u64 nlen, u8* out, u64 room, u32 pad, const u8* table) {
  return write_hexadecimal(value_of(n, nlen), {out, room}, pad != 0, Alphabet::in(table));
}

extern "C" void lnxqh2n(const u8* text, u64 textlen, u8* out, u64* outlen, const u8* table) {
  Result{out, outlen}.store(read_hexadecimal({text, textlen}, Alphabet::in(table)));
}
