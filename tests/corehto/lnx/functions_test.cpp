// Roots, logarithms, powers and trigonometry, against MPFR.
#include <gmock/gmock.h>
#include <mpfr.h>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

/** A binary number with precision to spare, also for the logarithm of a number within 10^-40 of 1. */
class Real {
 public:
  // 512 bits are about 154 decimals, so errors in the reference stay far below the tolerances used
  // here.
  explicit Real(const mpq_class& value) {
    mpfr_init2(value_, 512);
    mpfr_set_q(value_, value.get_mpq_t(), MPFR_RNDN);
  }
  ~Real() { mpfr_clear(value_); }
  // An mpfr_t owns memory on the heap, and a copied one would be cleared twice.
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;

  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// Works for MPFR functions of one or two operands. The arguments are decoded to exact rationals
// first, so the only errors in the reference are those of the binary precision.
template <typename Function, typename... Argument>
mpq_class reference(Function function, const Argument&... arguments) {
  Real result{0};
  // The temporary Reals live until the end of this statement, which keeps the pointers from get()
  // valid during the call.
  function(result.get(), Real{decode(arguments)}.get()..., MPFR_RNDN);
  mpq_class value;
  mpfr_get_q(value.get_mpq_t(), result.get());
  return value;
}

/** Right to a number of decimals: significant ones, but none further right than they would be for `floor`. */
testing::AssertionResult agrees(const NumberBytes& ours, const mpq_class& exact, int decimals, int floor = 0) {
  // The floor turns a relative tolerance into an absolute one for small results. With 35 decimals
  // and a floor of 1, an exact value of 0.001 may be off by 1e-35 instead of 1e-38, as for a
  // cosine close to its root.
  if (abs(decode(ours) - exact) <= std::max<mpq_class>(abs(exact), floor) * power_of_ten(-decimals)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << mpf_class{decode(ours) - exact} << " off " << mpf_class{exact};
}

/** Within `units` of the 38th significant decimal, the last that the general steps of the logarithm keep. */
testing::AssertionResult within_units(const NumberBytes& ours, const mpq_class& exact, double units) {
  // For a value such as 2.5 the decimal exponent is 0 and the unit is 1e-37, the place of the 38th
  // digit.
  const mpq_class unit = power_of_ten(decimal_exponent(exact) - 37);
  // Zero has no exponent to scale by, so an exact zero asks for the stored zero and allows no
  // error.
  if (exact != 0 ? abs(decode(ours) - exact) <= units * unit : ours == kZeroNumber) return testing::AssertionSuccess();
  return testing::AssertionFailure() << mpf_class{(decode(ours) - exact) / unit} << " units off " << mpf_class{exact};
}

/** 1 + d, with 10^-41 < |d| < 0.1. */
NumberBytes near_one(RandomNumbers& random) {
  const mpq_class d = decode(random.next(-1, -1)) * power_of_ten(-random.between(0, 39));
  // A NUMBER just above 1 keeps 38 decimals, so a smaller `d` can vanish here and the result be 1
  // itself; callers who divide by its logarithm have to skip that.
  return encode(1 + d);
}

// These two helpers give the number only; tests of LNX_FAILED call lnxqtri() directly to see the
// status.
NumberBytes series(u64 function, const char* x) { return unary(lnxqtra, number(x), function); }
NumberBytes inverse(u32 function, const char* x) { return unary(lnxqtri, number(x), function); }

TEST(Functions, SeriesAgreeWithTheReference) {
  RandomNumbers random;
  for (int i = 0; i < 300; ++i) {
    const NumberBytes x = random.next(i % 4 == 0 ? -30 : -1, 0);
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_COS), reference(mpfr_cos, x), 35, 1));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_SIN), reference(mpfr_sin, x), 35, 1));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_TAN), reference(mpfr_tan, x), 32));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_COSH), reference(mpfr_cosh, x), 35));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_SINH), reference(mpfr_sinh, x), 35));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_TANH), reference(mpfr_tanh, x), 35));
    EXPECT_TRUE(agrees(unary(lnxqtra, x, LNX_EXP), reference(mpfr_exp, x), 35));
  }
}

TEST(Functions, HyperbolicFunctionsHoldToTheEndOfTheRange) {
  // The last arguments lie where e^x no longer fits but half of it does: the limit 1e126 is about
  // e^290.13, and cosh(290.8) is about e^290.11. A cosh computed as a full exponential and then
  // halved would overflow.
  for (const char* text : {"50", "-279.5", "280", "280.01", "-283", "290", "290.8", "-290.8"}) {
    const NumberBytes x = number(text);
    EXPECT_TRUE(agrees(series(LNX_COSH, text), reference(mpfr_cosh, x), 34)) << text;
    EXPECT_TRUE(agrees(series(LNX_SINH, text), reference(mpfr_sinh, x), 34)) << text;
    EXPECT_TRUE(agrees(series(LNX_TANH, text), reference(mpfr_tanh, x), 34)) << text;
    // A rounding error must not push the hyperbolic tangent past 1, which a relative tolerance
    // alone would let through.
    EXPECT_LE(abs(decode(series(LNX_TANH, text))), 1);
  }
  EXPECT_EQ(series(LNX_COSH, "-291"), kPlusInfinity);
  EXPECT_EQ(series(LNX_SINH, "-inf"), kMinusInfinity);
  EXPECT_EQ(series(LNX_TANH, "300"), number("1"));
  EXPECT_EQ(series(LNX_TANH, "-inf"), number("-1"));
}

TEST(Functions, SeriesAtTheirSpecialPoints) {
  for (const u64 function : {LNX_COS, LNX_COSH, LNX_EXP}) EXPECT_EQ(series(function, "0"), number("1"));
  for (const u64 function : {LNX_SIN, LNX_TAN, LNX_SINH}) EXPECT_EQ(series(function, "0"), kZeroNumber);
  for (const char* x : {"291", "1e6", "inf"}) EXPECT_EQ(series(LNX_EXP, x), kPlusInfinity);
  for (const char* x : {"-300", "-1e6", "-inf"}) EXPECT_EQ(series(LNX_EXP, x), kZeroNumber);
  EXPECT_EQ(series(LNX_COS, "3.1415926535897932384626433832795028842"), number("-1"));

  // At 1e45 the reduction to one period has lost the digits that fix the angle, so only the
  // identity of sine and cosine is checked, not their values.
  const mpq_class sine = decode(series(LNX_SIN, "1e45"));
  const mpq_class cosine = decode(series(LNX_COS, "1e45"));
  EXPECT_TRUE(agrees(number("1"), sine * sine + cosine * cosine, 35));
}

TEST(Functions, InversesAgreeWithTheReference) {
  RandomNumbers random;
  for (int i = 0; i < 100; ++i) {
    // Arcsine and arccosine need a magnitude of at most 1, so `x` stays below it; the arctangent
    // takes any number, so `y` ranges widely.
    const NumberBytes x = random.next(i % 4 == 0 ? -12 : -1, -1);
    const NumberBytes y = random.next(-20, 20);
    EXPECT_TRUE(agrees(unary(lnxqtri, x, LNX_ASIN), reference(mpfr_asin, x), 28, 1));
    EXPECT_TRUE(agrees(unary(lnxqtri, x, LNX_ACOS), reference(mpfr_acos, x), 28, 1));
    EXPECT_TRUE(agrees(unary(lnxqtri, y, LNX_ATAN), reference(mpfr_atan, y), 28));
    EXPECT_TRUE(agrees(binary(lnxatn2, y, x), reference(mpfr_atan2, y, x), 28));
  }
}

TEST(Functions, InversesAtTheirSpecialPoints) {
  const NumberBytes pi = number("3.1415926535897932384626433832795028842");
  const NumberBytes right_angle = encode(decode(pi) / 2);
  EXPECT_EQ(inverse(LNX_ASIN, "1"), right_angle);
  // The next term of the arcsine, x^3 / 6, is about 1.7e-61 here, below the last digit stored for
  // 1e-20, so the argument itself is the right answer.
  EXPECT_EQ(inverse(LNX_ASIN, "-1e-20"), number("-1e-20"));
  EXPECT_EQ(inverse(LNX_ACOS, "1"), kZeroNumber);
  EXPECT_EQ(inverse(LNX_ACOS, "0"), right_angle);
  EXPECT_EQ(inverse(LNX_ACOS, "-1"), pi);
  EXPECT_EQ(inverse(LNX_ATAN, "-inf"), unary(lnxneg, right_angle));
  EXPECT_EQ(binary(lnxatn2, number("1"), kZeroNumber), right_angle);
  EXPECT_EQ(binary(lnxatn2, kZeroNumber, number("-1")), pi);

  for (const NumberBytes& x : {number("1.0000000001"), number("-2"), kPlusInfinity, kMinusInfinity}) {
    // The null output pointers show that a failure is reported before anything is written.
    EXPECT_EQ(lnxqtri(x.data(), x.size(), nullptr, nullptr, LNX_ASIN), LNX_FAILED);
    EXPECT_EQ(lnxqtri(x.data(), x.size(), nullptr, nullptr, LNX_ACOS), LNX_FAILED);
  }
  EXPECT_EQ(lnxatn2(lnxqzero, 0, lnxqzero, 0, nullptr, nullptr), LNX_FAILED);
}

TEST(Functions, LogarithmsAndPowersAgreeWithTheReference) {
  RandomNumbers random;
  for (int i = 0; i < 300; ++i) {
    const NumberBytes x = unary(lnxabs, random.next());
    // A base above 1 keeps its logarithm away from zero, which the reference for lnxlog() divides
    // by.
    const NumberBytes base = encode(abs(decode(random.next(0, 0))) + 1);
    const NumberBytes power = random.next(-3, -1);
    const i32 k = random.between(-40, 40);
    EXPECT_TRUE(agrees(unary(lnxln, x), reference(mpfr_log, x), 36, 1));
    EXPECT_TRUE(agrees(binary(lnxlog, base, x), reference(mpfr_log, x) / reference(mpfr_log, base), 35, 1));
    EXPECT_TRUE(agrees(binary(lnxbex, x, power), reference(mpfr_pow, x, power), 34));
    EXPECT_TRUE(agrees(unary(lnxpow, base, k), reference(mpfr_pow, base, encode(k)), 36));
  }
}

TEST(Functions, LogarithmsAndPowersKeepTheirDigitsNearOne) {
  RandomNumbers random;
  for (int i = 0; i < 2000; ++i) {
    // Three of four arguments and half of the bases are close to 1, where the logarithm is tiny
    // and leading digits cancel.
    const NumberBytes x = i % 4 == 0 ? unary(lnxabs, random.next()) : near_one(random);
    const NumberBytes base = i % 2 == 0 ? near_one(random) : encode(abs(decode(random.next(0, 0))) + 1);
    // The logarithm of 1 is zero, so a base of 1 would divide the references by zero.
    if (x == number("1") || base == number("1")) continue;
    ASSERT_TRUE(within_units(unary(lnxln, x), reference(mpfr_log, x), 1)) << mpf_class{decode(x), 200};
    EXPECT_TRUE(within_units(binary(lnxlog, base, x), reference(mpfr_log, x) / reference(mpfr_log, base), 2));

    // The exponential loses about a unit of its result for every unit of its argument.
    const double target = random.between(-28000, 28000) / 100.0;
    // Dividing the target by the logarithm of the base makes the result about e^target, which
    // spreads the results over nearly the whole range even when the base is almost 1.
    const NumberBytes power = unary(lnxfpr, encode(mpq_class{target} / decode(unary(lnxln, base))), 20);
    const NumberBytes result = binary(lnxbex, base, power);
    if (result == kPlusInfinity || result == kZeroNumber) continue;
    // The allowance grows with the argument of the exponential: at a target of 100 it is 402
    // units, at 0 it is 2.
    EXPECT_TRUE(within_units(result, reference(mpfr_pow, base, power), 2 + 4 * std::abs(target)));
  }
  // Only 10 itself is taken for 10.
  const NumberBytes almost_ten = number("10.0000000000000000001");
  // A base taken for 10 by mistake would give exactly 1 here, which is many units away from the
  // reference.
  EXPECT_TRUE(within_units(binary(lnxlog, almost_ten, number("10")), 1 / reference(mpfr_log10, almost_ten), 1));
  EXPECT_TRUE(within_units(binary(lnxbex, number("1.00062"), number("-1961")),
                           reference(mpfr_pow, number("1.00062"), number("-1961")), 1));
  EXPECT_EQ(unary(lnxln, number("1")), kZeroNumber);
  // ln(1 - d) is -d - d^2 / 2 and so on; for d = 1e-40 the second term is about 5e-81, too small
  // to reach the stored digits.
  EXPECT_EQ(unary(lnxln, number("0.9999999999999999999999999999999999999999")),
            number("-1.0000000000000000000000000000000000000000e-40"));
}

TEST(Functions, LogarithmsAndPowersAtTheirSpecialPoints) {
  // Each row is an operation, its two operands and the result; for lnxlog the base comes first.
  // Where no real result exists, as for the square root of -2, the answer is minus infinity
  // instead of a status.
  const std::tuple<lnxbinarykernel*, const char*, const char*, const char*> cases[] = {
      {lnxlog, "10", "1000", "3"},  {lnxlog, "10", "1", "0"},      {lnxlog, "10", "0", "-inf"},
      {lnxlog, "10", "-1", "-inf"}, {lnxlog, "10", "inf", "inf"},  {lnxlog, "1", "5", "inf"},
      {lnxlog, "-2", "5", "-inf"},  {lnxbex, "0", "0", "1"},       {lnxbex, "0", "2.5", "0"},
      {lnxbex, "0", "-1", "inf"},   {lnxbex, "-2", "0.5", "-inf"}, {lnxbex, "-2", "inf", "-inf"},
  };
  for (const auto& [operation, a, b, expected] : cases) {
    EXPECT_EQ(binary(operation, number(a), number(b)), number(expected)) << a << " and " << b;
  }
  // Whole powers of a negative base are defined, but they pass through the logarithm, so they are
  // close to -8 and 4 without having to be exact.
  EXPECT_TRUE(agrees(binary(lnxbex, number("-2"), number("3")), -8, 36));
  EXPECT_TRUE(agrees(binary(lnxbex, number("-2"), number("2")), 4, 36));
  EXPECT_EQ(unary(lnxpow, kMinusInfinity, 0), number("1"));
  EXPECT_EQ(unary(lnxpow, kZeroNumber, -1), kPlusInfinity);
  // INT32_MIN has no positive counterpart in an i32, so the exponent cannot simply be negated; it
  // is even, so the result is 1.
  EXPECT_EQ(unary(lnxpow, number("-1"), INT32_MIN), number("1"));
}

// Callers store these results and compare them later, so even their rounding errors must not change.
TEST(Functions, TheLastDigitsAreStable) {
  EXPECT_EQ(series(LNX_COS, "100"), number("0.8623188722876839341019385139508425354661"));
  EXPECT_EQ(series(LNX_SIN, "-4"), number("0.75680249530792825137263909451182909412"));
  EXPECT_EQ(series(LNX_TAN, "1.5"), number("14.10141994717171938764608365198775644669"));
  EXPECT_EQ(series(LNX_SINH, "20.5"), number("399951088.73775270272722298544862372726"));
  EXPECT_EQ(series(LNX_EXP, "-77.7"), number("1.80019170461957387342399625851931923722e-34"));
  EXPECT_EQ(inverse(LNX_ASIN, "0.3"), number("0.3046926540153975079720029612275291599"));
  EXPECT_EQ(inverse(LNX_ATAN, "-7"), number("-1.42889927219073269641847007453719835909"));
  EXPECT_EQ(unary(lnxln, number("0.97")), number("-0.0304592074847085459192612876647667013934"));
  EXPECT_EQ(unary(lnxpow, number("1.07"), -360), number("2.641435639946985716543521223893561453404e-11"));
  // The final 1 is a rounding error of the general power, and it is part of the expected result.
  EXPECT_EQ(binary(lnxbex, number("2"), number("3")), number("8.00000000000000000000000000000000000001"));
}

TEST(SquareRoot, IsRightToItsLastDigitAndExactForSquares) {
  RandomNumbers random;
  for (int i = 0; i < 5000; ++i) {
    const NumberBytes x = unary(lnxabs, random.next());
    const mpq_class exact = reference(mpfr_sqrt, x);
    // Twenty base-100 digits span 38 decimals below the first digit's unit, and the shift finds
    // that unit. For 14.1 the decimal exponent 1 becomes 0 and the last unit is 1e-38; for 141 it
    // is 1e-36. The shift rounds down, so 0.5 gives -1 and 1e-40.
    const mpq_class last_unit = power_of_ten(2 * (decimal_exponent(exact) >> 1) - 38);
    ASSERT_LT(abs(decode(unary(lnxsqr, x)) - exact), 2 * last_unit) << decode(x);

    // A root of at most 18 digits has a square of at most 36, which a NUMBER holds without
    // rounding, so the square root has to return it exactly.
    const NumberBytes root = unary(lnxfpr, unary(lnxabs, random.next(-30, 30)), 18);
    ASSERT_EQ(unary(lnxsqr, binary(lnxmulgen, root, root)), root);
  }
}

TEST(SquareRoot, WorkedCases) {
  const std::pair<const char*, const char*> cases[] = {
      {"2", "1.41421356237309504880168872420969807857"},
      {"200", "14.14213562373095048801688724209698078569"},  // an odd exponent leaves the last digit unrounded
      {"1e125", "316227766016837933199889354443271853372e24"},
      {"1e-130", "1e-65"},
      {"0", "0"},
      {"inf", "inf"},
      {"-4", "-inf"},
  };
  for (const auto& [x, root] : cases) EXPECT_EQ(unary(lnxsqr, number(x)), number(root)) << x;
}

TEST(DigitCells, UnpackAndPack) {
  const auto unpack = [](const NumberBytes& n) {
    std::array<i32, LNX_MAX_LENGTH> cells{};
    i32 exponent = 0;
    i32* first = nullptr;
    i32* end = nullptr;
    const i32 positive = lnxqosb(n.data(), n.size(), cells.data(), &exponent, &first, &end);
    // `first` and `end` point into the local cells, so the digits are copied out before the lambda
    // returns.
    return std::tuple{positive, exponent, std::vector<i32>(first, end)};
  };
  using testing::ElementsAre;
  using testing::FieldsAre;
  EXPECT_THAT(unpack(number("-1.5")), FieldsAre(0, 0, ElementsAre(1, 50)));
  // The bytes stand for the digits 0, 7 and 0 with exponent 1. Dropping the leading zero lowers
  // the exponent to 0, and the trailing zero is dropped as well.
  EXPECT_THAT(unpack({194, 1, 8, 1}), FieldsAre(1, 0, ElementsAre(7)));
  // Zero and the infinities have no cells and are told apart by exponent and sign alone: -65 for
  // zero, 62 for the infinities.
  EXPECT_THAT(unpack(kZeroNumber), FieldsAre(1, -65, ElementsAre()));
  EXPECT_THAT(unpack(kPlusInfinity), FieldsAre(1, 62, ElementsAre()));
  EXPECT_THAT(unpack(kMinusInfinity), FieldsAre(0, 62, ElementsAre()));

  const auto pack = [](i32 positive, i32 exponent, const std::vector<i32>& cells) {
    return result_of([&](u8* out, u64* len) { lnxqsbo(out, len, positive, exponent, &cells[0], &cells.back() + 1); });
  };
  const std::vector<i32> nines(30, 99);
  // Each leading zero cell lowers the exponent by one, so 2 becomes 0 and the digits 1 and 50 give
  // 1.5.
  EXPECT_EQ(pack(0, 2, {0, 0, 1, 50, 0}), number("-1.5"));
  // The leading zero moves the 5 to exponent -66, below the least that can be stored, so the
  // result is zero.
  EXPECT_EQ(pack(1, -65, {0, 5}), kZeroNumber);
  // Thirty cells are more than the twenty digits that fit, and rounding the nines carries through
  // all of them to 100. From exponent 62 the same carry leaves the range and gives an infinity.
  EXPECT_EQ(pack(1, 0, nines), number("100"));
  EXPECT_EQ(pack(0, 62, nines), kMinusInfinity);
}

}  // namespace
}  // namespace vornik::test
