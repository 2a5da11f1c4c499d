// The exported tables over stored digit bytes.
#include <array>

#include "src/corehto/lnx/operand.h"
#include "src/support/exported_table.h"

namespace vornik::number {
namespace {

constexpr bool kPositive = false;
constexpr bool kNegative = true;

using BytePair = std::array<u8, 2>;

/** The number of byte values up to the greatest that stores a digit. */
constexpr size_t stored_bytes(bool negative) { return 1 + (negative ? kNegativeZero : kBase); }

template <bool negative>
constexpr auto digit_bytes() {
  return tabulate<kBase>([](u32 digit) { return digit_byte(digit, negative); });
}

/** rule(digit) for every stored byte, and zeros for the bytes that store no digit. */
template <bool negative, typename Rule>
constexpr auto by_stored_byte(Rule rule) {
  return tabulate<stored_bytes(negative)>([rule](u32 byte) {
    const u32 digit = digit_of_byte(byte, negative);
    return digit < kBase ? rule(digit) : decltype(rule(digit)){};
  });
}

/** The stored byte of a digit raised by `increment` and then cut to its tens. */
template <bool negative>
constexpr auto tens_after_adding(u32 increment) {
  return by_stored_byte<negative>([=](u32 digit) { return digit_byte((digit + increment) / 10 * 10, negative); });
}

constexpr BytePair tens_and_units(u32 digit) { return {static_cast<u8>(digit / 10), static_cast<u8>(digit % 10)}; }
constexpr u8 negated(u32 byte) { return byte == 0 ? 0 : static_cast<u8>(kPositiveZero + kNegativeZero - byte); }
constexpr u8 is_multiple_of_ten(u32 byte) { return byte % 10 == kPositiveZero ? 1 : 0; }

/** The sums of a digit of an operand with the result's sign and a digit of an operand with the other's sign. */
template <bool negative, bool other_negative>
constexpr auto digit_sums() {
  constexpr u8 kPending = 1;
  // A pending carry or borrow moves the index one step in the direction in which the other operand's digits count.
  constexpr u8 kNothingPending = other_negative ? 2 : 0;
  constexpr i32 kOtherSign = negative == other_negative ? 1 : -1;
  constexpr size_t kSize = stored_bytes(negative) + stored_bytes(other_negative) + (other_negative ? 1 : 0);

  std::array<BytePair, kSize> table{{{0, kNothingPending}, {0, kPending}}};
  for (const u32 digit : {0U, kBase - 1}) {
    for (u32 other = 0; other <= kBase; ++other) {  // 100 is the digit 99 with a carry or borrow pending
      const i32 sum = static_cast<i32>(digit) + kOtherSign * static_cast<i32>(other);
      const auto result = static_cast<u32>(sum + static_cast<i32>(kBase)) % kBase;
      const size_t index = size_t{kNothingPending} + digit_byte(digit, negative) + digit_byte(other, other_negative);
      table[index] = {digit_byte(result, negative), static_cast<i32>(result) == sum ? kNothingPending : kPending};
    }
  }
  return table;
}

}  // namespace

}  // namespace vornik::number

using namespace vornik;
using namespace vornik::number;

VORNIK_DEFINE_TABLE(LnxqDigit_P, digit_bytes<kPositive>());
VORNIK_DEFINE_TABLE(LnxqDigit_N, digit_bytes<kNegative>());
VORNIK_DEFINE_TABLE(LnxqNegate, tabulate<stored_bytes(kNegative)>(negated));
VORNIK_DEFINE_TABLE(LnxqFirstDigit, tabulate<stored_bytes(kNegative)>(is_multiple_of_ten));
VORNIK_DEFINE_TABLE(LnxqRound_P, tens_after_adding<kPositive>(5));
VORNIK_DEFINE_TABLE(LnxqRound_N, tens_after_adding<kNegative>(5));
VORNIK_DEFINE_TABLE(LnxqTruncate_P, tens_after_adding<kPositive>(0));
VORNIK_DEFINE_TABLE(LnxqTruncate_N, tens_after_adding<kNegative>(0));
VORNIK_DEFINE_TABLE(LnxqComponent_P, by_stored_byte<kPositive>(tens_and_units));
VORNIK_DEFINE_TABLE(LnxqComponent_N, by_stored_byte<kNegative>(tens_and_units));
VORNIK_DEFINE_TABLE(LnxqAdd_PPP, digit_sums<kPositive, kPositive>());
VORNIK_DEFINE_TABLE(LnxqAdd_PNP, digit_sums<kPositive, kNegative>());
VORNIK_DEFINE_TABLE(LnxqAdd_PNN, digit_sums<kNegative, kPositive>());
VORNIK_DEFINE_TABLE(LnxqAdd_NNN, digit_sums<kNegative, kNegative>());
