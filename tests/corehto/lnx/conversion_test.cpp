// NUMBERs to and from native integers and floating point.
#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>

#include "tests/corehto/lnx/numbers.h"
#include "tests/support/guarded_buffer.h"

namespace vornik::test {
namespace {

// The limits follow from type and size. For one byte, LNX_UNSIGNED gives 0 to 255, LNX_SIGNED
// gives -128 to 127, and LNX_EITHER gives 0 to 127, the values that both readings share.
struct IntegerType {
  u32 type;
  u64 size;

  mpz_class greatest() const { return (mpz_class{1} << (8 * size - (type == LNX_UNSIGNED ? 0 : 1))) - 1; }
  mpz_class least() const { return type == LNX_SIGNED ? mpz_class{-greatest() - 1} : mpz_class{0}; }
  // GMP treats a negative operand of & as two's complement without end, so the mask yields the
  // native bit pattern: -1 in one byte becomes 255.
  u64 bits_of(const mpz_class& value) const { return mpz_class{value & ((mpz_class{1} << 8 * size) - 1)}.get_ui(); }
};

// LNX_EITHER has no entry of eight bytes because the conversions refuse that pair as a bad type.
constexpr IntegerType kIntegerTypes[] = {{LNX_UNSIGNED, 1}, {LNX_UNSIGNED, 2}, {LNX_UNSIGNED, 4}, {LNX_UNSIGNED, 8},
                                         {LNX_EITHER, 1},   {LNX_EITHER, 2},   {LNX_EITHER, 4},   {LNX_SIGNED, 1},
                                         {LNX_SIGNED, 2},   {LNX_SIGNED, 4},   {LNX_SIGNED, 8}};

/** The status of lnxsni(), and the bits that it wrote. */
std::pair<i32, u64> to_integer(const NumberBytes& n, u64 size, u32 flags) {
  // All eight bytes start at zero and are compared, so a write beyond `size` shows up as well.
  u64 bits = 0;
  const i32 status = lnxsni(n.data(), n.size(), &bits, size, flags);
  return {status, bits};
}

void expect_conversion(const mpq_class& value, IntegerType target) {
  const mpz_class whole = truncate(value);
  const mpz_class saturated = std::clamp(whole, target.least(), target.greatest());
  // Wrapping masks the magnitude and then restores the sign, unlike a native cast. As a signed
  // byte, 200 becomes 200 & 127 = 72 and -200 becomes -72. The other types drop the sign, so -300
  // as an unsigned byte becomes 300 & 255 = 44.
  mpz_class wrapped = abs(whole) & target.greatest();
  if (target.type == LNX_SIGNED) wrapped *= sgn(whole);
  // Range is judged after truncation. For an unsigned type -0.5 truncates to 0, which is in range,
  // so the status is LNX_BELOW_ONE; -1 is LNX_OUT_OF_RANGE.
  const i32 status = saturated != whole ? LNX_OUT_OF_RANGE : whole == 0 && value != 0 ? LNX_BELOW_ONE : LNX_OK;

  SCOPED_TRACE(value.get_str() + " to type " + std::to_string(target.type) + ", size " + std::to_string(target.size));
  EXPECT_EQ(to_integer(encode(value), target.size, target.type), std::pair(status, target.bits_of(saturated)));
  // A value in range must be kept even under LNX_WRAP. The mask alone would spoil the least signed
  // byte: 128 & 127 is 0, not -128.
  EXPECT_EQ(to_integer(encode(value), target.size, target.type | LNX_WRAP),
            std::pair(status, target.bits_of(saturated == whole ? whole : wrapped)));
}

TEST(Integers, TruncateAndSaturateOrWrap) {
  RandomNumbers random;
  for (const IntegerType target : kIntegerTypes) {
    for (const mpz_class& edge : {target.least(), target.greatest()}) {
      // Steps of a tenth up to 1.1 on both sides of a limit separate truncation from overflow:
      // 127.9 still fits a signed byte as 127, while 128 does not.
      for (int tenths = -11; tenths <= 11; ++tenths) expect_conversion(edge + mpq_class{tenths} / 10, target);
    }
    for (int i = 0; i < 300; ++i) expect_conversion(decode(random.next(-2, i % 2 == 0 ? 10 : 40)), target);
  }
  // The infinities have no digits to wrap, so their results are fixed: plus infinity wraps to 0,
  // but minus infinity gives the least integer even with LNX_WRAP.
  EXPECT_EQ(to_integer(kPlusInfinity, 4, LNX_SIGNED), std::pair(i32{LNX_OUT_OF_RANGE}, u64{0x7FFFFFFF}));
  EXPECT_EQ(to_integer(kPlusInfinity, 8, LNX_SIGNED | LNX_WRAP), std::pair(i32{LNX_OUT_OF_RANGE}, u64{0}));
  EXPECT_EQ(to_integer(kMinusInfinity, 4, LNX_SIGNED | LNX_WRAP), std::pair(i32{LNX_OUT_OF_RANGE}, u64{0x80000000}));
}

TEST(Integers, ConvertExactlyIntoThirteenBytes) {
  const GuardedBuffer source;
  const GuardedBuffer result;
  for (const auto [type, size] : kIntegerTypes) {
    // lnxmin() reads LNX_EITHER as signed, so its negative range is tested too, although lnxsni()
    // accepts no negative value for that type.
    const IntegerType range{type == LNX_UNSIGNED ? type : u32{LNX_SIGNED}, size};
    for (const mpz_class& value : {range.least(), range.greatest(), mpz_class{range.least() / 3}, mpz_class{100}}) {
      const u64 bits = range.bits_of(value);
      // The least i64 needs the most room: a length byte, an exponent byte, ten base-100 digits
      // for its 19 decimals, and the terminator of a negative number make 13.
      u8* out = result.room(13);
      ASSERT_EQ(lnxmin(source.place(&bits, size), size, type, out, nullptr), LNX_OK);
      EXPECT_EQ(NumberBytes(out + 1, out + 1 + *out), encode(value));
    }
  }
}

TEST(Integers, ATypeThatDoesNotExistWritesNothing) {
  // The null pointers make a stray write crash, so the type has to be rejected before the output
  // is touched.
  for (const auto [type, size] : {IntegerType{LNX_EITHER, 8}, {LNX_SIGNED, 3}, {LNX_SIGNED, 0}, {0, 16}, {3, 4}}) {
    EXPECT_EQ(lnxsni(lnxqzero, 0, nullptr, size, type), LNX_BAD_TYPE);
    EXPECT_EQ(lnxmin(nullptr, size, type, nullptr, nullptr), LNX_BAD_TYPE);
  }
}

TEST(Integers, LimitRecords) {
  using testing::ElementsAre;
  using testing::FieldsAre;
  // The bytes are a magnitude: 194 is exponent 1, and 2 and 29 are the digits 1 and 28, together
  // 128. The bits of the limit follow, 0x80 for -128, and then the mask for wrapping, 0x7F.
  EXPECT_THAT(LnxsniSb1FullMin, FieldsAre(ElementsAre(194, 2, 29, 0, 0, 0, 0, 0), 0x80, 0x7F));
  EXPECT_THAT(LnxsniEb2Minimum, FieldsAre(ElementsAre(128, 0, 0, 0, 0, 0, 0, 0), 0, 0x7FFF));
  EXPECT_THAT(LnxsniUb8Maximum, FieldsAre(ElementsAre(202, 19, 45, 68, 45, 8, 38, 10, 56, 17, 16, 0, 0, 0, 0, 0),
                                          UINT64_MAX, UINT64_MAX));
  EXPECT_THAT(SlnxUb8Powers[9], FieldsAre(9, 1'000'000'000'000'000'000));
}

// The size is all that tells lnxren() which floating-point type it gets.
template <typename Real>
NumberBytes from_real(Real value) {
  return result_of([&](u8* out, u64* outlen) { lnxren(&value, sizeof value, out, outlen); });
}

template <typename Real>
Real to_real(const std::string& text) {
  const NumberBytes n = number(text);
  // The value -1 shows whether lnxnur() wrote anything; a size it does not know leaves it in
  // place.
  Real value = -1;
  lnxnur(n.data(), n.size(), &value, sizeof value);
  return value;
}

/** Values of no more decimal digits than the type carries survive the way there and back. */
template <typename Real>
void expect_round_trips(int decimals, int exponent_limit, Real epsilon) {
  RandomNumbers random;
  for (int i = 0; i < 2000; ++i) {
    std::string text = (i % 2 == 0 ? "-" : "") + std::to_string(random.between(1, 9)) + ".";
    // The leading digit is never zero and up to decimals - 1 digits follow it, so the text has at
    // most `decimals` significant digits and the division below never meets a zero.
    for (int d = random.between(1, decimals); d > 1; --d) text += std::to_string(random.between(0, 9));
    text += "e" + std::to_string(random.between(-exponent_limit, exponent_limit));
    const auto nearest = static_cast<Real>(std::strtold(text.c_str(), nullptr));
    ASSERT_EQ(from_real(nearest), number(text)) << text;
    ASSERT_LE(std::abs(to_real<Real>(text) / nearest - 1), 4 * epsilon) << text;
  }
}

TEST(FloatingPoint, RoundTrips) {
  expect_round_trips<float>(6, 37, FLT_EPSILON);
  expect_round_trips<double>(14, 125, DBL_EPSILON);
  expect_round_trips<long double>(17, 125, LDBL_EPSILON);
}

TEST(FloatingPoint, ToNumberKeepsAFixedNumberOfDecimals) {
  // The fixed number counts significant digits, wherever the point is: six for a float, fifteen
  // for a double. Hence 9007199254740992, with sixteen, ends in 90.
  EXPECT_EQ(from_real(2.0F / 3), number("0.666667"));
  EXPECT_EQ(from_real(20.0F / 3), number("6.66667"));
  EXPECT_EQ(from_real(2.0 / 3), number("0.666666666666667"));
  EXPECT_EQ(from_real(-20.0 / 3), number("-6.66666666666667"));
  EXPECT_EQ(from_real(2.0L / 3), number("0.666666666666666667"));
  EXPECT_EQ(from_real(20.0L / 3), number("6.66666666666666667"));
  EXPECT_EQ(from_real(9007199254740992.0), number("9007199254740990"));
}

TEST(FloatingPoint, ToNumberAtPowersOfTenAndOutOfRange) {
  for (int exponent = -129; exponent <= 126; ++exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    const double power = std::stod(text);
    // The neighbours must round to the power itself. The double just below 100 is about
    // 99.99999999999999, and fifteen digits of it round up to 100, so the carry has to raise the
    // exponent.
    for (const double value : {std::nextafter(power, 0), power, std::nextafter(power, INFINITY)}) {
      EXPECT_EQ(from_real(value), number(text)) << text;
    }
  }
  EXPECT_EQ(from_real(1e-130), number("1e-130"));
  // What lies below 1e-130 becomes zero and is not rounded up to the least NUMBER; NaN becomes
  // zero too.
  for (const double value : {9.5e-131, -0.0, DBL_TRUE_MIN, double{NAN}}) EXPECT_EQ(from_real(value), kZeroNumber);
  EXPECT_EQ(from_real(-1e300), kMinusInfinity);
  EXPECT_EQ(from_real(INFINITY), kPlusInfinity);
  EXPECT_EQ(from_real(-LDBL_MAX), kMinusInfinity);
  // Three floats take twelve bytes, a size that belongs to no supported type, and the result is
  // zero.
  EXPECT_EQ(from_real(std::array{1.0F, 1.0F, 1.0F}), kZeroNumber);
}

TEST(FloatingPoint, FromNumberDropsOrRoundsWhatTheTypeCannotCarry) {
  EXPECT_EQ(to_real<double>("0.1"), 0.1);
  // The last base-100 digit, 78, is dropped here without rounding, while in the next case the
  // digits beyond the eighth round 45 up to 46.
  EXPECT_EQ(to_real<double>("123456789012345678"), to_real<double>("123456789012345600"));
  EXPECT_DOUBLE_EQ(to_real<double>("-1.23456789012345678"), -1.23456789012346);
  EXPECT_FALSE(std::signbit(to_real<double>("0")));
  EXPECT_DOUBLE_EQ(to_real<double>("inf"), 1e126);
  EXPECT_EQ(to_real<double>("-inf"), -to_real<double>("inf"));
  EXPECT_EQ(to_real<i16>("5"), -1);
}

TEST(FloatingPoint, AFloatIsNeitherInfiniteNorSubnormal) {
  EXPECT_EQ(to_real<float>("3.4028235e38"), FLT_MAX);
  // Only four base-100 digits count, 3, 40, 28 and 23, so the final 4 is lost.
  EXPECT_EQ(to_real<float>("3.4028234e38"), 3.402823e38F);
  EXPECT_EQ(to_real<float>("-inf"), -FLT_MAX);
  EXPECT_EQ(to_real<float>("1.1754944e-38"), FLT_MIN);
  EXPECT_EQ(to_real<float>("1.1754943e-38"), 0);
  EXPECT_FALSE(std::signbit(to_real<float>("-1e-40")));
}

TEST(FloatingPoint, TheTablesHoldTheNearestPowers) {
  const auto expect_nearest = [](const auto& table, auto parse) {
    // The exponents are powers of 100, so the text uses twice the exponent. The parser passed in
    // has the precision of the table, which makes exact equality the right test.
    for (const auto& [exponent, power, inverse] : table) {
      EXPECT_EQ(power, parse(("1e" + std::to_string(2 * exponent)).c_str(), nullptr));
      EXPECT_EQ(inverse, parse(("1e" + std::to_string(-2 * exponent)).c_str(), nullptr));
    }
  };
  expect_nearest(SlnxDblPowers, std::strtod);
  expect_nearest(SlnxDblFactors, std::strtod);
  expect_nearest(SlnxLDblPowers, std::strtold);
  expect_nearest(SlnxLDblFactors, std::strtold);
  EXPECT_EQ(SlnxDblFactors[49].exponent, -34);
  // A negative number stores each digit as 101 minus the digit, and these offsets undo that for
  // one to four digits at once. Stored 100 and 78 read as 10078, and 10201 - 10078 = 123 gives the
  // digits 1 and 23.
  EXPECT_THAT(LnxnurNegativeOffsets, testing::ElementsAre(101, 10201, 1020201, 102020201));
}

}  // namespace
}  // namespace vornik::test
