// The stored form: validity, order, sign, counters, and the exported tables over it.
#include <gmock/gmock.h>

#include <span>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// For example, joined({62}, 20, 5) is 62 followed by twenty bytes of 5, the longest valid form
// with its 21 bytes.
NumberBytes joined(NumberBytes head, size_t count, u8 byte, const NumberBytes& tail = {}) {
  head.insert(head.end(), count, byte);
  for (const u8 last : tail) head.push_back(last);
  return head;
}

TEST(Format, WorkedEncodings) {
  // The first byte is 193 plus the exponent of 100, and each base-100 digit is stored plus one: 1,
  // 23 and 50 become 2, 24 and 51.
  EXPECT_THAT(unary(lnxcopy, number("123.5")), ElementsAre(194, 2, 24, 51));
  // A negative number stores 255 minus the positive first byte, here 255 - 194 = 61, and 101 minus
  // each digit, then the terminator 102.
  EXPECT_THAT(unary(lnxneg, number("123.5")), ElementsAre(61, 100, 78, 51, 102));
  EXPECT_THAT(unary(lnxneg, number("1e-130")), ElementsAre(127, 100, 102));
  EXPECT_THAT(unary(lnxabs, {62, 98, 51}), ElementsAre(193, 4, 51)) << "the terminator may be missing";
  EXPECT_EQ(unary(lnxneg, kZeroNumber), kZeroNumber);
  EXPECT_EQ(unary(lnxneg, kPlusInfinity), kMinusInfinity);
  EXPECT_EQ(unary(lnxabs, kMinusInfinity), kPlusInfinity);
}

TEST(Format, Validity) {
  enum Verdict { Invalid, ValidIfPadded, Valid };
  // ValidIfPadded marks bytes that pass only when trailing zeros are allowed. Minus infinity is
  // the odd one: {0, 0} fails even then, while {0, 0, 0} passes. Zero and plus infinity take no
  // padding at all.
  const std::pair<NumberBytes, Verdict> cases[] = {
      {{128}, Valid},
      {{255, 101}, Valid},
      {{0}, Valid},
      {joined({62}, 20, 5), Valid},
      {joined({62}, 19, 5, {102}), Valid},
      {{193, 2, 0, 0}, ValidIfPadded},
      {{62, 100, 102, 0}, ValidIfPadded},
      {{0, 0, 0}, ValidIfPadded},
      {{}, Invalid},
      {{193}, Invalid},
      {{0, 0}, Invalid},
      {{128, 0}, Invalid},
      {{255, 101, 0}, Invalid},
      {{193, 2, 1}, Invalid},
      {{193, 1, 2}, Invalid},
      {{193, 2, 0, 2}, Invalid},
      {{193, 101}, Invalid},
      {{193, 2, 102}, Invalid},
      {{62, 100}, Invalid},
      {{62, 102}, Invalid},
      {{62, 100, 101, 102}, Invalid},
      {{62, 101, 100, 102}, Invalid},
      {{62, 100, 1, 100, 102}, Invalid},
      {{62, 100, 102, 5}, Invalid},
      {joined({62}, 20, 5, {102}), Invalid},
      {joined({193, 2}, 20, 0), Invalid},
  };
  for (const auto& [bytes, verdict] : cases) {
    const NumberBytes n = length_prefixed(bytes);
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(lnxchk(n.data(), 0), verdict == Valid);
    // Only the padding flag may relax the check; the bit 2 must leave it as strict as no flags.
    EXPECT_EQ(lnxqchk(n.data(), 0, 2), verdict == Valid);
    EXPECT_EQ(lnxqchk(n.data(), 0, LNX_CHECK_ALLOW_PADDING), verdict != Invalid);
  }
  EXPECT_EQ(lnxchk(nullptr, 1), 0);
}

/** The rules of validity one byte at a time. */
bool is_valid_by_bytes(NumberBytes n, bool allow_padding) {
  if (n.empty() || n.size() > LNX_MAX_LENGTH) return false;
  if (n == kZeroNumber || n == kPlusInfinity || n == kMinusInfinity) return true;
  // The length before stripping is kept because minus infinity counts as padded only from three
  // bytes on, which can no longer be seen once the zeros are gone.
  const size_t length = n.size();
  while (allow_padding && n.size() > 1 && n.back() == 0) n.pop_back();
  if (n == kMinusInfinity) return length >= 3;
  const bool negative = n[0] < 128;
  const bool terminated = n.back() == 102;
  // The count leaves out the exponent byte and the terminator. Padded zero, {128, 0}, is stripped
  // to {128} and fails on the next line with a count of 0.
  const size_t count = n.size() - 1 - (terminated ? 1 : 0);
  // A terminator must be there exactly when the number is negative and has fewer than
  // LNX_MAX_DIGITS digits; a full negative number has no room for one.
  if (count == 0 || terminated != (negative && count < LNX_MAX_DIGITS)) return false;
  for (size_t i = 1; i <= count; ++i) {
    const int digit = negative ? 101 - n[i] : n[i] - 1;
    // Zero digits are allowed inside but not at either end, so each value has a single stored
    // form.
    if (digit < 0 || digit > 99 || ((i == 1 || i == count) && digit == 0)) return false;
  }
  return true;
}

TEST(Format, ValidityAgreesWithItsRulesOnDamagedNumbers) {
  RandomNumbers random;
  for (int i = 0; i < 200000; ++i) {
    NumberBytes n = random.next();
    if (random.between(0, 1) == 0) n[random.between(0, static_cast<int>(n.size()) - 1)] = random.between(0, 255);
    // Resizing cuts the number or fills it with 0, 51 or 102, that is, with padding, an ordinary
    // digit or terminators. Length 22 is one more than a NUMBER may have.
    if (random.between(0, 3) == 0) n.resize(random.between(1, 22), static_cast<u8>(random.between(0, 2) * 51));
    for (const u32 flags : {0U, u32{LNX_CHECK_ALLOW_PADDING}}) {
      ASSERT_EQ(lnxqchk(n.data(), n.size(), flags), is_valid_by_bytes(n, flags != 0)) << testing::PrintToString(n);
    }
  }
}

TEST(Format, OrderSignAndKindFollowTheValue) {
  RandomNumbers random;
  for (int i = 0; i < 3000; ++i) {
    const NumberBytes a = i % 50 == 0 ? kZeroNumber : random.next(-1, 9);
    // Rounding `a` gives a `b` that equals it or shares its leading digits, so the comparison has
    // to look far into the bytes; independent numbers mostly differ early.
    const NumberBytes b = i % 2 == 0 ? unary(lnxfpr, a, random.between(1, 40)) : random.next(-1, 9);
    const mpq_class value = decode(a);
    ASSERT_EQ(lnxchk(a.data(), a.size()), 1);
    // Only the sign of lnxcmp() has a meaning, so both sides are reduced to an ordering. The two
    // operands also use different length modes.
    ASSERT_EQ(lnxcmp(a.data(), a.size(), length_prefixed(b).data(), 0) <=> 0, cmp(value, decode(b)) <=> 0);
    ASSERT_EQ(lnxsgn(a.data(), a.size()), sgn(value));
    ASSERT_EQ(lnxint(a.data(), a.size()), value.get_den() == 1 ? LNX_INTEGER : LNX_FRACTIONAL);
    ASSERT_EQ(unary(lnxneg, a), encode(-value));
    ASSERT_EQ(unary(lnxabs, a), encode(abs(value)));
  }
  EXPECT_EQ(lnxint(kPlusInfinity.data(), 2), LNX_POSITIVE_INFINITY);
  EXPECT_EQ(lnxint(kMinusInfinity.data(), 1), LNX_NEGATIVE_INFINITY);
  EXPECT_EQ(lnxsgn(kMinusInfinity.data(), 1), -1);
  // The exponent byte of 1e-130 is 193 - 65 = 128, the same as that of zero, so the sign cannot be
  // read from that byte alone.
  EXPECT_EQ(lnxsgn(number("1e-130").data(), 2), 1);
}

TEST(Format, Counters) {
  // Each row holds the start, the value after lnxinc() and the value after lnxdec(). Starts below
  // 1, from 1e38 up or infinite do not count on but restart at 1 and 0. The fraction of a start in
  // range is kept.
  const std::array<const char*, 3> cases[] = {
      {"1", "2", "0"},
      {"99", "100", "98"},
      {"10000", "10001", "9999"},
      {"99.5", "100.5", "98.5"},
      {"100.5", "101.5", "99.5"},
      {"1.25", "2.25", "0.25"},
      {"99999999999999999999999999999999999999", "1e38", "99999999999999999999999999999999999998"},
      {"1e38", "1", "0"},
      {"0.5", "1", "0"},
      {"0", "1", "0"},
      {"-5", "1", "0"},
      {"inf", "1", "0"},
  };
  const auto stepped = [](auto step, const NumberBytes& n) {
    return result_of([&](u8* out, u64* outlen) {
      lnxcopy(n.data(), n.size(), out, outlen);
      step(out, outlen);
    });
  };
  for (const auto& [start, up, down] : cases) {
    EXPECT_EQ(stepped(lnxinc, number(start)), number(up)) << start;
    EXPECT_EQ(stepped(lnxdec, number(start)), number(down)) << start;
  }
}

TEST(Tables, Constants) {
  const std::pair<const u8*, const char*> constants[] = {
      {*lnxqgtzero(), "0"},
      {*lnxqgtone(), "1"},
      {*lnxqgtten(), "10"},
      {*lnxqgtneg1(), "-1"},
      {*lnxqgtpi(), "3.14159265358979323846264338327950288419716939937510"},
      {*lnxqgte(), "2.71828182845904523536028747135266249775724709369995"},
      {*lnxqgtln10(), "2.30258509299404568401799145468436420760110148862877"},
  };
  // The texts have more digits than a NUMBER holds, so the tables must contain the constants
  // rounded to its length.
  for (const auto& [constant, text] : constants) {
    EXPECT_EQ(NumberBytes(constant + 1, constant + 1 + *constant), number(text));
  }
}

TEST(Tables, Digits) {
  const auto around = [](const u8* table, size_t first) { return std::span{table + first, 2}; };
  // The index is a digit or a stored byte, by table. Digit 98 is stored as 99 in a positive
  // number, and digit 0 as 101 in a negative one.
  EXPECT_THAT(around(LnxqDigit_P, 98), ElementsAre(99, 100));
  EXPECT_THAT(around(LnxqDigit_N, 0), ElementsAre(101, 100));
  EXPECT_THAT(around(LnxqNegate, 0), ElementsAre(0, 101));
  EXPECT_THAT(around(LnxqFirstDigit, 100), ElementsAre(0, 1));
  // Rounding is to tens within one base-100 digit: stored 95 is the digit 94 and becomes 90,
  // stored as 91; stored 96 is 95 and becomes 100, stored as 101, which leaves a carry to handle.
  EXPECT_THAT(around(LnxqRound_P, 95), ElementsAre(91, 101));
  EXPECT_THAT(around(LnxqRound_N, 1), ElementsAre(0, 1));
  EXPECT_THAT(around(LnxqRound_N, 96), ElementsAre(91, 101));
  EXPECT_THAT(around(LnxqTruncate_P, 10), ElementsAre(1, 11));
  EXPECT_THAT(around(LnxqTruncate_N, 91), ElementsAre(91, 101));
  // Each stored byte has a pair of entries with its two decimals. Stored 48 is 47 in a positive
  // number and 101 - 48 = 53 in a negative one.
  EXPECT_THAT(around(LnxqComponent_P, 2 * 48), ElementsAre(4, 7));
  EXPECT_THAT(around(LnxqComponent_N, 2 * 48), ElementsAre(5, 3));
}

/** A table of digit sums is two runs of the stored bytes 1 to 100 or 2 to 101, each with one carry code. */
template <size_t N>
void expect_digit_sums(const u8 (&table)[N][2], u8 nothing_pending, int first_byte, u8 first_code, u8 second_code) {
  // The two runs fill the last 200 entries, so the size of the table fixes where they start. In
  // LnxqAdd_PPP the first run ends with byte 100, digit 99 without a carry, and the second starts
  // with byte 1, digit 0 with a carry.
  constexpr int kFirstIndex = N - 200;
  EXPECT_THAT(table[0], ElementsAre(0, nothing_pending));
  EXPECT_THAT(table[1], ElementsAre(0, 1));
  for (int i = 2; i < kFirstIndex; ++i) EXPECT_THAT(table[i], ElementsAre(0, 0));
  for (int i = 0; i < 200; ++i) {
    EXPECT_THAT(table[kFirstIndex + i], ElementsAre(first_byte + i % 100, i < 100 ? first_code : second_code));
  }
}

TEST(Tables, DigitSums) {
  // The first byte follows the sign of the result: positive digits are stored from 1, negative
  // ones from 2.
  expect_digit_sums(LnxqAdd_PPP, 0, 1, 0, 1);
  expect_digit_sums(LnxqAdd_PNP, 2, 1, 1, 2);
  expect_digit_sums(LnxqAdd_PNN, 0, 2, 0, 1);
  expect_digit_sums(LnxqAdd_NNN, 2, 2, 1, 2);
}

TEST(Tables, ShuffleMasks) {
  // A mask byte of 128 has its high bit set, which makes the byte shuffle write zero there; other
  // bytes select a source byte. ending({1, 0}) therefore puts the first two source bytes, swapped,
  // into the last two places and clears the rest.
  const auto ending = [](const NumberBytes& tail) { return ElementsAreArray(joined({}, 16 - tail.size(), 128, tail)); };
  const auto starting = [](const NumberBytes& head) { return ElementsAreArray(joined(head, 16 - head.size(), 128)); };
  EXPECT_THAT(sslnxloadhimaskarr[3], ending({1, 0}));
  EXPECT_THAT(sslnxloadlomaskarr[17], ending({}));
  EXPECT_THAT(sslnxloadlomaskarr[21], ending({3, 2, 1, 0}));
  EXPECT_THAT(sslnxloadnmaskarr[3], ending({15, 14}));
  EXPECT_THAT(sslnxmulloadhimaskarr[3], starting({0, 1}));
  EXPECT_THAT(sslnxmulloadlomaskarr[19], starting({0, 1}));
  EXPECT_THAT(sslnxmulloadnmaskarr[3], starting({14, 15}));
  EXPECT_THAT(sslnxshifthimaskarr[13], starting({13, 14, 15}));
  EXPECT_THAT(sslnxshiftlomaskarr[3], ending({0, 1, 2}));
  EXPECT_THAT(sslnxleftshiftmaskarr[14], ending({0, 1}));
}

}  // namespace
}  // namespace vornik::test
