// The basic operations, every kernel of them, against exact rationals.
#include <gtest/gtest.h>

#include <functional>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

// Rounds for one kernel in the widest test. The other random tests take a share of it: 5,000
// nearly cancelling pairs per kernel, 10,000 quotients, 20,000 products and 10,000 remainders.
constexpr int kRounds = 40'000;

// Equals 10^126 - 10^86: forty nines fill twenty base-hundred digits, the last of which counts
// units of 10^86. Adding half such a unit must carry out of the top into infinity.
const NumberBytes kLargest = number("9999999999999999999999999999999999999999e86");

struct Kernel {
  const char* name;
  lnxbinarykernel* run;
  std::function<mpq_class(const mpq_class&, const mpq_class&)> exact;
};

// Gives an accumulating kernel the shape of the others. The copy has to come first, because the
// kernel reads out and outlen as its left operand before it replaces them with the sum.
void sum_in_place(lnxsumkernel* kernel, const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen) {
  lnxcopy(a, alen, out, outlen);
  kernel(out, outlen, b, blen);
}

// The lambdas capture nothing, so they convert to the plain function pointer that run holds. A
// kernel added here goes through both EveryKernel tests.
const Kernel kKernels[] = {
    {"lnxaddgen", lnxaddgen, std::plus<mpq_class>{}},
    {"sslnxadd", sslnxadd, std::plus<mpq_class>{}},
    {"lnxsubgen", lnxsubgen, std::minus<mpq_class>{}},
    {"sslnxsub", sslnxsub, std::minus<mpq_class>{}},
    {"lnxmulgen", lnxmulgen, std::multiplies<mpq_class>{}},
    {"sslnxmul", sslnxmul, std::multiplies<mpq_class>{}},
    {"lnxdiv", lnxdiv, std::divides<mpq_class>{}},
    {"lnxsumgen", [](auto... arguments) { sum_in_place(lnxsumgen, arguments...); }, std::plus<mpq_class>{}},
    {"sslnxsum", [](auto... arguments) { sum_in_place(sslnxsum, arguments...); }, std::plus<mpq_class>{}},
};

class EveryKernel : public testing::TestWithParam<Kernel> {
 protected:
  // A failing ASSERT_EQ returns from check alone and not from the calling test, so the loops have
  // to ask HasFailure themselves. The expected value is worked out from the same encoded operands
  // that the kernel reads, so rounding in an operand cannot pass for an error of the kernel.
  static void check(const NumberBytes& a, const NumberBytes& b) {
    ASSERT_EQ(binary(GetParam().run, a, b), encode(GetParam().exact(decode(a), decode(b))))
        << testing::PrintToString(a) << " and " << testing::PrintToString(b);
  }
};

TEST_P(EveryKernel, GivesTheExactResultRounded) {
  // Close together, far enough apart to lose digits, anywhere, and at the ends of the range of sums and of products.
  const std::pair<int, int> exponents[] = {{0, 1}, {-12, 12}, {-65, 62}, {-65, -64}, {61, 62}, {-33, -32}, {30, 31}};
  RandomNumbers random;
  for (int i = 0; i < kRounds && !HasFailure(); ++i) {
    // The seven ranges take turns, at least 5,714 rounds apiece. Exponents of -33 and -32 add up
    // to -65 in a product, the low end of the range, though neither operand is near it.
    const auto [least, greatest] = exponents[i % std::size(exponents)];
    check(random.next(least, greatest), random.next(least, greatest));
  }
}

TEST_P(EveryKernel, HandlesOperandsThatNearlyCancel) {
  RandomNumbers random;
  for (int i = 0; i < kRounds / 8 && !HasFailure(); ++i) {
    const NumberBytes a = random.next(0, 1);
    // b is a, or its negative, plus a much smaller term. Even rounds keep the sign, so that
    // subtracting cancels the leading digits; odd rounds flip it, so that adding does.
    const NumberBytes b = encode((decode(a) + decode(random.next(-22, -1))) * (i % 2 == 0 ? 1 : -1));
    // The exact counterpart of lnxdiv divides by b, and GMP raises a fault on a zero divisor.
    if (b != kZeroNumber) check(a, b);
  }
}

// GoogleTest puts this name into the test's own, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Arithmetic, EveryKernel, testing::ValuesIn(kKernels),
                         [](const auto& kernel) { return kernel.param.name; });

// The dividend is built so that the quotient is a hair's breadth from a half in its 21st digit, or exactly on it.
TEST(Division, DecidesQuotientsNextToAHalf) {
  RandomNumbers random;
  for (int i = 0; i < kRounds / 4; ++i) {
    mpz_class divisor = 1;
    if (i % 2 == 0) {
      // 2^132 has 40 digits and 2^133 has 41, so 132 is the last exponent whose power fits twenty
      // base-hundred digits unrounded. Quotients by a power of two terminate, so they can hit the
      // half exactly.
      divisor <<= random.between(1, 132);
    } else {
      // Ending in 3, the divisor shares no factor with 10, which the inverse below needs. The cut
      // to forty digits drops leading digits only, so the 3 stays and the divisor cannot become
      // zero.
      divisor = truncate(abs(decode(random.next(random.between(4, 19), 19)))) * 10 + 3;
      divisor %= truncate(power_of_ten(40));
    }
    // An a with a x 10^k = divisor / 2 (mod divisor), for the k that puts the half after the 20th digit.
    const mpz_class scale = truncate(power_of_ten(random.between(19, 21) * 2));
    mpz_class inverse;
    // A power of two shares the factor 2 with scale and so has no inverse; those rounds fall back
    // on a random whole dividend.
    const bool invertible = mpz_invert(inverse.get_mpz_t(), scale.get_mpz_t(), divisor.get_mpz_t()) != 0;
    // In small numbers, with divisor 13 and scale 100: the inverse is 3, since 300 = 23 x 13 + 1.
    // Half of 13 is 6, so the dividend is 6 x 3 mod 13 = 5, and 500 / 13 = 38.46, just below the
    // half. Starting from 7 gives 8, and 800 / 13 = 61.54, just above it.
    const mpz_class dividend = invertible ? mpz_class{(divisor / 2 + random.between(0, 1)) * inverse % divisor}
                                          : truncate(decode(random.next(0, 19)));
    ASSERT_EQ(binary(lnxdiv, encode(dividend), encode(divisor)), encode(mpq_class{dividend} / divisor))
        << dividend << " / " << divisor;
  }
}

// A factor of 5 or 1/2 on a full operand leaves a 5 in the digit that rounds, alone or with digits after it.
TEST(Multiplication, DecidesProductsOnAHalf) {
  // For example, an operand of twenty base-hundred digits that ends in 10, times 5, ends in 50. If
  // the product grows by a digit, that 50 is what gets dropped: exactly half.
  const NumberBytes factors[] = {number("5"),    number("-0.5"),   number("25"),   number("1.25e-7"),
                                 number("0.05"), number("-125e9"), number("50.5"), number("0.9999999999999999999995")};
  RandomNumbers random;
  for (int i = 0; i < kRounds / 2 && !HasFailure(); ++i) {
    const NumberBytes a = random.next(-20, 20);
    const NumberBytes& b = factors[i % std::size(factors)];
    for (lnxbinarykernel* kernel : {lnxmulgen, sslnxmul}) {
      ASSERT_EQ(binary(kernel, a, b), encode(decode(a) * decode(b))) << testing::PrintToString(a) << " x " << i;
    }
  }
}

struct Case {
  const char* a;
  const char* b;
  const char* expected;
};

void expect_cases(std::initializer_list<lnxbinarykernel*> kernels, std::initializer_list<Case> cases) {
  for (lnxbinarykernel* kernel : kernels) {
    for (const auto& [a, b, expected] : cases) {
      EXPECT_EQ(binary(kernel, number(a), number(b)), number(expected)) << a << " and " << b;
    }
  }
}

TEST(Arithmetic, ZeroAndTheInfinities) {
  // Where infinities of opposite sign meet in a sum, the left operand decides the result.
  expect_cases({lnxaddgen, sslnxadd}, {{"inf", "-inf", "inf"},
                                       {"-inf", "inf", "-inf"},
                                       {"9e125", "-inf", "-inf"},
                                       {"inf", "-9e125", "inf"},
                                       {"0", "0", "0"},
                                       {"0", "-1e-130", "-1e-130"},
                                       {"-7", "0", "-7"},
                                       {"5", "-5", "0"}});
  // The two like-signed cases differ: inf - inf is 0, but -inf - -inf stays -inf.
  expect_cases({lnxsubgen, sslnxsub}, {{"inf", "inf", "0"},
                                       {"-inf", "-inf", "-inf"},
                                       {"inf", "-inf", "inf"},
                                       {"1", "inf", "-inf"},
                                       {"0", "-inf", "inf"},
                                       {"0", "-1", "1"},
                                       {"0", "0", "0"}});
  // Zero wins over infinity in a product.
  expect_cases(
      {lnxmulgen, sslnxmul},
      {{"0", "inf", "0"}, {"-inf", "0", "0"}, {"-3", "0", "0"}, {"inf", "-1e-100", "-inf"}, {"-inf", "-inf", "inf"}});
  // A zero divisor gives an infinity with the sign of the dividend, and 0 / 0 counts as positive.
  expect_cases({lnxdiv, lnxdivgen}, {{"0", "0", "inf"},
                                     {"-3", "0", "-inf"},
                                     {"0", "-3", "0"},
                                     {"inf", "-2", "-inf"},
                                     {"-inf", "-inf", "inf"},
                                     {"5", "-inf", "0"}});
}

TEST(Arithmetic, RoundsBeforeItJudgesTheRange) {
  const char* const just_above_one = "1.00000000000000000000000000000000000001e-66";
  // The first product is exactly a hair below 1e-130, the least magnitude, and rounds up to it.
  // The second already fits without rounding, stays below 1e-130 and becomes 0.
  expect_cases({lnxmulgen, sslnxmul}, {{"0.99999999999999999999999999999999999999e-64", just_above_one, "1e-130"},
                                       {"0.99999999999999999999999999999999999999e-64", "1e-66", "0"}});
  for (lnxbinarykernel* add : {lnxaddgen, sslnxadd}) {
    // 50e84 is half a unit of the last digit, 1e86, and a half rounds away from zero, past the
    // range. 49.99e84 falls short of the half.
    EXPECT_EQ(binary(add, kLargest, number("50e84")), kPlusInfinity);
    EXPECT_EQ(binary(add, kLargest, number("49.99e84")), kLargest);
  }
}

TEST(Arithmetic, DigitsFarBelowTheResultStillBorrow) {
  // 1e40 - 0.5 leaves forty nines and a half, which rounds back to 1e40. Any further digit in the
  // subtrahend, however remote, pulls the rest below the half, so the nines remain.
  expect_cases({lnxsubgen, sslnxsub},
               {{"1e40", "0.5", "1e40"},
                {"1e40", "0.50000000000000000000000000000000000001", "9999999999999999999999999999999999999999"},
                {"1e38", "0.0150000000000000000000000000000000000001", "99999999999999999999999999999999999999.98"},
                {"1", "60e-42", "0.9999999999999999999999999999999999999999"},
                {"1", "99e-44", "1"}});
}

// Among them quotients with more digits than a NUMBER holds, and products of the divisor with them that would be
// rounded.
TEST(Remainder, WorkedCases) {
  // The remainder takes the sign of the dividend, and a zero divisor returns the dividend itself.
  // For 1e125 and 9.99, scale both by 100: 1000 leaves 1 on division by 999, so 10^127 = 1000^42 x
  // 10 leaves 10, which is 0.1 scaled back.
  expect_cases({lnxmod},
               {{"7", "-2", "1"},
                {"-7", "2", "-1"},
                {"7.5", "0", "7.5"},
                {"7.5", "inf", "7.5"},
                {"inf", "3", "0"},
                {"5", "-5", "0"},
                {"-5", "5", "0"},
                {"1e45", "3", "1"},
                {"2e41", "3", "2"},
                {"1e60", "7", "1"},
                {"-1e60", "7", "-1"},
                {"1e125", "9.99", "0.1"},
                {"-1e125", "7", "-5"},
                {"3.376e52", "1.2926021875231923468759373126474e35", "4.2927251315763551206124722003980000e34"},
                {"-1e125", "7e-130", "-6e-130"},
                {"-9999999999999999999999999999999999999999e86", "1e-130", "0"},
                {"1.01e-130", "1e-130", "0"}});
  const NumberBytes n = number("-7");
  // These forms take the divisor as a native integer. The quotient keeps its fraction, -3.5 and
  // not -3.
  EXPECT_EQ(result_of([&](u8* out, u64* len) { lnxqIDiv(n.data(), n.size(), 2, out, len); }), number("-3.5"));
  EXPECT_EQ(result_of([&](u8* out, u64* len) { lnxqIDiv(n.data(), n.size(), 0, out, len); }), kMinusInfinity);
  EXPECT_EQ(result_of([&](u8* out, u64* len) { lnxqIMod(n.data(), n.size(), -2, out, len); }), number("-1"));
  const NumberBytes large = number("1e60");
  EXPECT_EQ(result_of([&](u8* out, u64* len) { lnxqIMod(large.data(), large.size(), 7, out, len); }), number("1"));
}

TEST(Remainder, IsExactAtEveryDistanceOfTheExponents) {
  RandomNumbers random;
  for (int i = 0; i < kRounds / 4 && !HasFailure(); ++i) {
    // Runs from -3 to 127. At 127 the bounds below meet at -65, which puts b at the bottom and a
    // at 62, the top.
    const int distance = i % 131 - 3;  // from a below b to a at the top of the range and b at the bottom
    const int exponent = random.between(std::max(-65, -65 - distance), std::min(62, 62 - distance));
    const NumberBytes a = random.next(exponent + distance, exponent + distance);
    const NumberBytes b = random.next(exponent, exponent);
    const mpq_class x = decode(a);
    const mpq_class y = decode(b);
    // Truncating towards zero gives the remainder the sign of x: for -7 and 2 the quotient -3.5
    // becomes -3, and -7 + 6 = -1.
    const mpq_class exact = x - y * truncate(x / y);
    // Nothing is rounded away, unless the remainder lies below the least NUMBER.
    ASSERT_TRUE(decode(encode(exact)) == exact || abs(exact) < power_of_ten(-130)) << x << " mod " << y;
    ASSERT_EQ(binary(lnxmod, a, b), encode(exact)) << x << " mod " << y;
  }
}

}  // namespace
}  // namespace vornik::test
