// Rounding, truncation, scaling and the decimal shift.
#include <gtest/gtest.h>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

// Scales by 10^places, makes an integer and scales back: 99.995 to 2 places is 9999.5, then 10000,
// then 100. Negative places work alike: 1250 to -2 places gives 1300.
NumberBytes to_places(const mpq_class& value, long places, mpz_class (*to_integer)(const mpq_class&)) {
  return encode(to_integer(value * power_of_ten(places)) / power_of_ten(places));
}

TEST(Rounding, MatchesExactArithmetic) {
  RandomNumbers random;
  for (int i = 0; i < 10'000; ++i) {
    // A quarter of the operands have the top exponent, where a carry can pass the greatest NUMBER
    // and encode answers with an infinity. Another quarter span the whole range.
    const NumberBytes n = i % 4 == 0 ? random.next(62, 62) : i % 4 == 1 ? random.next() : random.next(-2, 20);
    const mpq_class value = decode(n);
    const i32 digits = random.between(-3, 43);
    // Turns a count of significant digits into places: 1234.5 has decimal exponent 3, so 2 digits
    // mean -2 places and 1200. Thus lnxrou and lnxfpr must agree on the same value.
    const auto places = static_cast<i32>(digits - 1 - decimal_exponent(value));
    SCOPED_TRACE(value.get_str() + " to " + std::to_string(places) + " places");
    ASSERT_EQ(unary(lnxrou, n, places), to_places(value, places, round_half_away));
    ASSERT_EQ(unary(lnxfpr, n, digits), to_places(value, places, round_half_away));
    ASSERT_EQ(unary(lnxtru, n, places), to_places(value, places, truncate));
    // Even and odd shifts both occur, since an odd one regroups the digit pairs: 12|34 shifted by
    // one becomes 1|23|40.
    ASSERT_EQ(unary(lnxshift, n, 2 * places + i % 2), encode(value * power_of_ten(2 * places + i % 2)));

    const mpz_class whole = truncate(value);
    // Truncation goes toward zero, so it lies above the value only for negative fractions: -2.5
    // gives -2, and the floor is one less. The ceiling below mirrors this for positive ones.
    ASSERT_EQ(unary(lnxflo, n, LNX_FLOOR), encode(whole > value ? whole - 1 : whole));
    ASSERT_EQ(unary(lnxflo, n, -2), encode(whole < value ? whole + 1 : whole));
  }
}

/** What a NUMBER rounds to in either length mode: the NUMBER's bytes, then the length byte of the other mode. */
std::pair<NumberBytes, NumberBytes> rounded_both_ways(const NumberBytes& n, i32 places, bool by_scaling) {
  const auto round = [&](const u8* bytes, u64 length, u8* out, u64* outlen) {
    u32 overflow = 0;
    if (by_scaling) {
      lnxsca(bytes, length, out, outlen, INT32_MAX, places, &overflow);
    } else {
      lnxrou(bytes, length, out, outlen, places);
    }
  };
  NumberBytes prefixed{static_cast<u8>(n.size())};
  prefixed.insert(prefixed.end(), n.begin(), n.end());
  std::array<u8, LNX_BUFFER_SIZE> out{};
  // Length 0 with a null outlen selects the mode in which the first byte, on input and output,
  // counts the bytes after it.
  round(prefixed.data(), 0, out.data(), nullptr);
  return {result_of([&](u8* place, u64* outlen) { round(n.data(), n.size(), place, outlen); }),
          {out.begin(), out.begin() + 1 + out[0]}};
}

// Rounding has a direct road for the common cases; scaling takes the general one. They must agree byte for byte.
TEST(Rounding, DirectRoadMatchesTheGeneralOne) {
  RandomNumbers random;
  // Besides carries and halves: trailing zero digits, unsound digits and a length no NUMBER has.
  std::vector<NumberBytes> numbers{kZeroNumber,        kPlusInfinity,      kMinusInfinity,      number("99.995"),
                                   number("-99.995"),  number("0.00995"),  number("9.995e125"), number("-9.995e125"),
                                   number("1.5e-130"), number("12.3400"),  {193, 13, 1, 1},     {62, 89, 101, 102},
                                   {193, 13, 0, 40},   {62, 89, 103, 102}, {193, 0, 40},        {193, 101, 40},
                                   NumberBytes(22, 50)};
  for (int i = 0; i < 4'000; ++i) {
    numbers.push_back(i % 3 == 0 ? random.next(60, 62) : i % 3 == 1 ? random.next(-65, -60) : random.next());
  }
  for (const NumberBytes& n : numbers) {
    // Decimal exponents run from -130 to 125, so this sweep cuts each number before its first
    // digit, inside it and past its last.
    for (i32 places = -130; places <= 130; ++places) {
      ASSERT_EQ(rounded_both_ways(n, places, false), rounded_both_ways(n, places, true))
          << ::testing::PrintToString(n) << " to " << places << " places";
    }
  }
}

TEST(Rounding, ExtremeCountsDoNotOverflow) {
  const NumberBytes n = number("-1234.5678");
  for (const auto operation : {lnxrou, lnxtru, lnxfpr}) {
    EXPECT_EQ(unary(operation, n, INT32_MAX), n);
    EXPECT_EQ(unary(operation, n, INT32_MIN), kZeroNumber);
  }
  EXPECT_EQ(unary(lnxshift, number("-1e-130"), INT32_MAX), kMinusInfinity);
  EXPECT_EQ(unary(lnxshift, number("9e125"), INT32_MIN), kZeroNumber);
  // 255 places is the whole span from 1e-130 to 1e125, so the result must still be finite.
  EXPECT_EQ(unary(lnxshift, number("1e-130"), 255), number("1e125"));
}

TEST(Rounding, ZeroAndTheInfinitiesStay) {
  for (const auto operation : {lnxrou, lnxtru, lnxfpr, lnxshift, lnxflo}) {
    for (const NumberBytes& n : {kZeroNumber, kPlusInfinity, kMinusInfinity}) {
      for (const i32 argument : {-200, 0, 1}) EXPECT_EQ(unary(operation, n, argument), n);
    }
  }
}

TEST(Rounding, ScalingMeasuresTheRoundedValue) {
  // The limit applies after rounding: 999.996 becomes 1000, whose four integer digits exceed 3. A
  // negative limit asks for zeros after the point: 0.00123 is below 10^-2 but not below 10^-3. A
  // zero operand passes even -200, while 0.1 rounded to zero is flagged at -130.
  const struct {
    const char* n;
    i32 limit;
    i32 scale;
    const char* expected;
    u32 overflow;
  } cases[] = {
      {"123.456", 3, 2, "123.46", 0},   {"-123.456", 2, 2, "-123.46", 1}, {"999.996", 3, 2, "1000", 1},
      {"0.00123", -3, 5, "0.00123", 1}, {"0.00123", -2, 5, "0.00123", 0}, {"0", -200, 0, "0", 0},
      {"0.1", -129, 0, "0", 0},         {"0.1", -130, 0, "0", 1},         {"-inf", 125, 0, "-inf", 1},
      {"inf", 126, 0, "inf", 0},
  };
  for (const auto& [n, limit, scale, expected, overflow] : cases) {
    // Starts as neither 0 nor 1, so a call that leaves the flag unwritten fails the check.
    u32 flag = 7;
    EXPECT_EQ(unary(lnxsca, number(n), limit, scale, &flag), number(expected)) << n;
    EXPECT_EQ(flag, overflow) << n << " within " << limit;
  }
}

}  // namespace
}  // namespace vornik::test
