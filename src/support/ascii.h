#pragma once

// ASCII classes and case, whatever locale the host has set.

#include <algorithm>
#include <string_view>

namespace vornik::ascii {

/** The first code that is not ASCII. */
inline constexpr unsigned kEnd = 0x80;

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(int c) { return is_upper(c) || is_lower(c); }
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class Char>
constexpr Char to_upper(Char c) {
  return is_lower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <class Char>
constexpr Char to_lower(Char c) {
  return is_upper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, to_lower<char>, to_lower<char>);
}

}  // namespace vornik::ascii
