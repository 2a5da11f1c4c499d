// Exported C arrays whose entries are computed at compile time.
#pragma once

#include <array>
#include <cstddef>

namespace vornik {

/** The table whose entry i is rule(i). */
template <size_t N, typename Rule>
constexpr auto tabulate(Rule rule) {
  std::array<decltype(rule(0U)), N> table{};
  for (unsigned i = 0; i < N; ++i) table[i] = rule(i);
  return table;
}

}  // namespace vornik

/**
 * Defines the C array `name` of a public header by a constant std::array. The language cannot initialise the one from
 * the other, so the name becomes an alias of the std::array. Inside a namespace it would not be exported.
 */
#define VORNIK_DEFINE_TABLE(name, ...)                                          \
  static constexpr auto name##_entries __asm__(#name "_entries") = __VA_ARGS__; \
  static_assert(sizeof(name##_entries) == sizeof(::name));                      \
  extern "C" decltype(::name) name __attribute__((alias(#name "_entries")))
