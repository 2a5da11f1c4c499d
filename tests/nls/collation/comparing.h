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

/**
 * Holds a fast road to the exact road of the same sort, the test that every family of sorts runs on its own texts in
 * every set and under every flag word: for each pair the same order and the same status. `fast` and `exact` are
 * called as (a, b, flags); the fast one is mostly lxsCmpStr, whose direct roads may decide.
 */
template <class Fast, class Exact>
class FastRoadCheck {
 public:
  FastRoadCheck(lxglo* area, std::string label, Fast fast, Exact exact)
      : area_(area), label_(std::move(label)), fast_(fast), exact_(exact) {}

  /** Whether the two roads agree; a disagreement is reported as a failure of the test. */
  bool operator()(const std::string& a, const std::string& b, u32 flags) {
    ++checked;
    const i32 expected = exact_(a, b, flags);
    const u32 expected_status = area_->status;
    const i32 fast = fast_(a, b, flags);
    const bool agree = fast == expected && area_->status == expected_status;
    EXPECT_TRUE(agree) << label_ << ", flags " << std::hex << flags << std::dec << ": " << testing::PrintToString(a)
                       << " against " << testing::PrintToString(b) << " gives " << fast << " with status "
                       << area_->status << " where the exact road gives " << expected << " with status "
                       << expected_status;
    return agree;
  }

  size_t checked = 0;

 private:
  lxglo* area_;
  std::string label_;
  Fast fast_;
  Exact exact_;
};

/** The check of lxsCmpStr under the sort of `compare`. */
template <class Exact>
auto buffer_road_check(Comparing& compare, std::string label, Exact exact) {
  const auto fast = [&compare](const std::string& a, const std::string& b, u32 flags) {
    return compare.raw(a, b, flags);
  };
  return FastRoadCheck<decltype(fast), Exact>{compare.nls, std::move(label), fast, exact};
}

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
