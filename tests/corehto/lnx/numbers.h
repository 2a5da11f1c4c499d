#pragma once

// NUMBERs for tests and benchmarks: exact rationals as the reference, and seeded random operands.

#include <gmpxx.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lnx.h"

namespace vornik::test {

/** The bytes of a NUMBER. */
using NumberBytes = std::vector<u8>;

inline const NumberBytes kZeroNumber{128};
inline const NumberBytes kPlusInfinity{255, 101};
inline const NumberBytes kMinusInfinity{0};

inline mpq_class power_of_ten(long exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, std::labs(exponent));
  return exponent >= 0 ? mpq_class{power} : 1 / mpq_class{power};
}

/** Toward zero, and half away from zero, to an integer. */
inline mpz_class truncate(const mpq_class& value) { return mpz_class{value}; }
inline mpz_class round_half_away(const mpq_class& value) { return truncate(value + mpq_class{sgn(value), 2}); }

/** The e with 10^e <= |value| < 10^(e + 1). */
inline long decimal_exponent(const mpq_class& value) {
  long exponent = static_cast<long>(mpz_sizeinbase(value.get_num_mpz_t(), 10)) -
                  static_cast<long>(mpz_sizeinbase(value.get_den_mpz_t(), 10)) + 1;
  while (abs(value) < power_of_ten(exponent)) --exponent;
  return exponent;
}

/** The NUMBER nearest to a value. */
inline NumberBytes encode(const mpq_class& value) {
  if (value == 0) return kZeroNumber;
  const bool negative = value < 0;
  long exponent = decimal_exponent(value) >> 1;
  std::string text = round_half_away(abs(value) * power_of_ten(38 - 2 * exponent)).get_str();
  if (text.size() > 40) ++exponent;
  if (exponent > 62) return negative ? kMinusInfinity : kPlusInfinity;
  if (exponent < -65) return kZeroNumber;

  if (text.size() % 2 != 0) text.insert(0, "0");
  NumberBytes bytes{static_cast<u8>(negative ? 62 - exponent : 193 + exponent)};
  for (size_t i = 0; i <= text.find_last_not_of('0'); i += 2) {
    const int digit = 10 * (text[i] - '0') + text[i + 1] - '0';
    bytes.push_back(static_cast<u8>(negative ? 101 - digit : digit + 1));
  }
  if (negative && bytes.size() < LNX_MAX_LENGTH) bytes.push_back(102);
  return bytes;
}

/** The value of a finite NUMBER. */
inline mpq_class decode(const NumberBytes& bytes) {
  const bool negative = bytes[0] < 128;
  long exponent = (negative ? 62 - bytes[0] : bytes[0] - 193) + 1;
  mpz_class coefficient;
  for (size_t i = 1; i < bytes.size() && bytes[i] != 102; ++i, --exponent) {
    coefficient = coefficient * 100 + (negative ? bytes[i] - 101 : bytes[i] - 1);
  }
  return coefficient * power_of_ten(2 * exponent);
}

/** The NUMBER of a text such as "-12.5e3", "inf" or "-inf". */
inline NumberBytes number(std::string text) {
  if (text.ends_with("inf")) return text[0] == '-' ? kMinusInfinity : kPlusInfinity;
  long exponent = 0;
  if (const size_t mark = text.find('e'); mark != std::string::npos) {
    exponent = std::stol(text.substr(mark + 1));
    text.resize(mark);
  }
  if (const size_t point = text.find('.'); point != std::string::npos) {
    text.erase(point, 1);
    exponent -= static_cast<long>(text.size() - point);
  }
  return encode(mpz_class{text, 10} * power_of_ten(exponent));
}

inline NumberBytes length_prefixed(NumberBytes bytes) {
  bytes.insert(bytes.begin(), static_cast<u8>(bytes.size()));
  return bytes;
}

/** What write(out, outlen) leaves in a result buffer. */
template <typename Write>
NumberBytes result_of(Write write) {
  std::array<u8, LNX_BUFFER_SIZE> out{};
  u64 length = 0;
  write(out.data(), &length);
  return {out.begin(), out.begin() + static_cast<long>(length)};
}

/** The result of an operation on one NUMBER and any further arguments. */
template <typename Operation, typename... Extra>
NumberBytes unary(Operation operation, const NumberBytes& n, Extra... extra) {
  return result_of([&](u8* out, u64* outlen) { operation(n.data(), n.size(), out, outlen, extra...); });
}

/** The result of an operation on two NUMBERs. */
template <typename Operation>
NumberBytes binary(Operation operation, const NumberBytes& a, const NumberBytes& b) {
  return result_of([&](u8* out, u64* outlen) { operation(a.data(), a.size(), b.data(), b.size(), out, outlen); });
}

/** Finite NUMBERs of every length, rich in the runs of 0, 49, 50 and 99 that carries and roundings turn on. */
class RandomNumbers {
 public:
  int between(int low, int high) { return std::uniform_int_distribution{low, high}(engine_); }

  NumberBytes next(int least_exponent = -65, int greatest_exponent = 62) {
    const bool negative = between(0, 1) == 0;
    const int exponent = between(least_exponent, greatest_exponent);
    const int count = between(0, 3) == 0 ? LNX_MAX_DIGITS : between(1, LNX_MAX_DIGITS);
    const int filler = between(0, 1) * 99;
    const int filler_share = between(0, 2) * 45;

    NumberBytes bytes{static_cast<u8>(negative ? 62 - exponent : 193 + exponent)};
    for (int i = 0; i < count; ++i) {
      int digit = between(0, 99) < filler_share ? filler : between(0, 3) == 0 ? between(49, 50) : between(0, 99);
      if (digit == 0 && (i == 0 || i == count - 1)) digit = 1;
      bytes.push_back(static_cast<u8>(negative ? 101 - digit : digit + 1));
    }
    if (negative && count < LNX_MAX_DIGITS) bytes.push_back(102);
    return bytes;
  }

 private:
  std::mt19937 engine_{1};
};

}  // namespace vornik::test
