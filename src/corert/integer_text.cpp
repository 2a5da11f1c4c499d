/*
 * Converts 32-bit integers to text and back in a chosen radix, working with lengths instead of
 * terminators. The parsing functions share parse_integer and differ in strictness: lcvb24 accepts
 * a leading number and returns the characters used, while lcvb2werr demands that the whole text be
 * used.
 */
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "lst.h"
#include "src/support/ascii.h"

namespace vornik::core {
namespace {

constexpr u32 kLargestParsedRadix = 16;
constexpr i64 kLargestPrintedRadix = 36;

u32 digit_value(char c) {
  if (ascii::is_digit(c)) return c - '0';
  // UINT32_MAX is not below any radix, so such a character ends the number.
  return ascii::is_letter(c) ? ascii::to_lower(c) - 'a' + 10 : UINT32_MAX;
}

struct ParsedInteger {
  i32 value = 0;
  u64 consumed = 0;
  bool has_digits = false;
  bool overflowed = false;
};

ParsedInteger parse_integer(const char* text, u64 length, u32 radix) {
  if (radix == 0) radix = 10;
  u64 at = 0;
  while (at < length && std::isspace(static_cast<u8>(text[at])) != 0) ++at;
  const bool negative = at < length && text[at] == '-';
  if (negative || (at < length && text[at] == '+')) ++at;
  if (radix == 16 && length - at >= 2 && text[at] == '0' && ascii::to_lower(text[at + 1]) == 'x') at += 2;

  const u64 first_digit = at;
  i64 magnitude = 0;
  for (; at < length && digit_value(text[at]) < radix; ++at) {
    magnitude = magnitude * radix + digit_value(text[at]);
    // Tested after every digit, so the 64-bit magnitude cannot overflow. The sign is not
    // considered: -2147483648 is refused as well.
    if (magnitude > INT32_MAX) return {.overflowed = true};
  }
  return {static_cast<i32>(negative ? -magnitude : magnitude), at, at != first_digit};
}

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" u64 lcv42b(char* buffer, u32 value, i32 radix) {
  // The sign of the radix chooses the reading of the value: 0xFFFFFFFF prints as 4294967295 with
  // 10 and as -1 with -10 or 0. Widening first keeps std::abs defined for the smallest i32.
  const i64 base = radix == 0 ? 10 : std::abs(i64{radix});
  if (base < 2 || base > kLargestPrintedRadix) return 0;
  const i64 number = radix > 0 ? i64{value} : i64{static_cast<i32>(value)};
  // Room for a sign and 32 binary digits, the longest result.
  char text[sizeof "-" + 32];
  char* const end = std::to_chars(text, text + sizeof text, number, static_cast<int>(base)).ptr;
  return std::copy(text, end, buffer) - buffer;
}

extern "C" u64 lcvb24(const char* text, u64 length, i32* value, u32 radix) {
  if (radix > kLargestParsedRadix) return 0;
  const ParsedInteger parsed = parse_integer(text, length, radix);
  // Overflow leaves the value untouched and returns 0; text without digits also returns 0 but sets
  // the value to 0.
  if (!parsed.overflowed) *value = parsed.value;
  return parsed.has_digits ? parsed.consumed : 0;
}

extern "C" u64 lcvb2w(const char* text, u64 length, i32* value, u32 radix) {
  return lcvb24(text, length, value, radix);
}

extern "C" i32 lcvb2werr(const char* text, u64 length, i32* value, u32 radix) {
  if (radix > kLargestParsedRadix) return LCV_BAD_RADIX;
  const ParsedInteger parsed = parse_integer(text, length, radix);
  if (parsed.overflowed) return LCV_OVERFLOW;
  // "12a" in radix 10 stops after two of three characters and is refused.
  if (parsed.consumed != length) return LCV_BAD_DIGIT;
  *value = parsed.value;
  return static_cast<i32>(parsed.consumed);
}
