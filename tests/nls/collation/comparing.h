// A handle under a sort, which compares texts that the test writes in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "lxcmp.h"
#include "lxg.h"
#include "lxs.h"
#include "nls/env/objects.h"
#include "tests/support/nls.h"
#include "tests/support/word_lists.h"

namespace vornik::test {

inline const u8* bytes_of(std::string_view text) { return reinterpret_cast<const u8*>(text.data()); }

constexpr int sign(i32 order) { return (order > 0) - (order < 0); }

class Comparing {
 public:
  explicit Comparing(const std::string& charset, std::string_view sort_name = "BINARY")
      : handle(nls.handle("AMERICAN_AMERICA." + charset, sort_name)), target_(nls.charset(charset)) {}

  /** The text in the handle's set. */
  std::string encode(std::string_view text) {
    std::string out(4 * text.size() + 4, '\0');
    out.resize(lxgcnv(out.data(), target_, out.size(), text.data(), utf8_, text.size(), nls));
    return out;
  }

  i32 raw(std::string_view a, std::string_view b, u32 flags = 0) {
    return lxsCmpStr(bytes_of(a), a.size(), bytes_of(b), b.size(), flags, &handle, nls);
  }

  i32 operator()(std::string_view a, std::string_view b, u32 flags = 0) { return raw(encode(a), encode(b), flags); }

  /** lxCmpStr, on texts that are followed by a NUL. */
  i32 as_byte_strings(std::string_view a, std::string_view b, u32 flags) {
    const std::string first = encode(a);
    const std::string second = encode(b);
    return lxCmpStr(bytes_of(first), bytes_of(second), first.size(), second.size(), flags, &handle, nls);
  }

  void expect_ascending(std::initializer_list<std::string_view> texts, u32 flags = 0) {
    for (const auto* a = texts.begin(); a != texts.end(); ++a) {
      for (const auto* b = texts.begin(); b != texts.end(); ++b) {
        EXPECT_EQ(sign((*this)(*a, *b, flags)), sign(static_cast<i32>(a - b))) << *a << " against " << *b;
      }
    }
  }

  const lxlingobj* sort() { return nls::sort_at(handle.sort, nls); }

  Nls nls;
  lxhnd handle;

 private:
  const lxcsobj* target_;
  const lxcsobj* utf8_ = nls.charset("AL32UTF8");
};

/** A table row: what comparing two texts gives. */
struct Comparison {
  std::string_view a;
  std::string_view b;
  u32 flags;
  i32 result;
};

inline void expect_results(Comparing& compare, std::initializer_list<Comparison> rows) {
  for (const auto& [a, b, flags, result] : rows) {
    EXPECT_EQ(compare(a, b, flags), result) << a << " against " << b << ", flags " << std::hex << flags;
  }
}

}  // namespace vornik::test
