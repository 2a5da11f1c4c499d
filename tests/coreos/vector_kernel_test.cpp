// The one choice of a vector kernel: a setting forces one that the processor runs, and anything else is told of.

#include "src/support/vector_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vornik::test {
namespace {

TEST(VectorKernel, ASettingForcesAKernelThatTheProcessorRuns) {
  // The `widest` column stands for the best kernel the processor runs. A null or empty setting
  // takes it with nothing refused, and a known name no wider than it is obeyed. A wider or unknown
  // name falls back to it and counts as refused: "avx2" with Sse42 as the widest gives Sse42,
  // refused. Names must match exactly, so "AVX2" and "portable " are unknown.
  constexpr auto kPortable = VectorKernel::Portable, kSse42 = VectorKernel::Sse42, kAvx2 = VectorKernel::Avx2;
  const struct {
    const char* setting;
    VectorKernel widest;
    VectorKernel kernel;
    bool refused;
  } kCases[] = {
      {nullptr, kAvx2, kAvx2, false},        {"", kSse42, kSse42, false},       {"portable", kAvx2, kPortable, false},
      {"sse42", kAvx2, kSse42, false},       {"avx2", kAvx2, kAvx2, false},     {"avx2", kSse42, kSse42, true},
      {"sse42", kPortable, kPortable, true}, {"AVX2", kAvx2, kAvx2, true},      {"avx512", kAvx2, kAvx2, true},
      {"sse4.2", kSse42, kSse42, true},      {"portable ", kAvx2, kAvx2, true},
  };
  for (const auto& [setting, widest, kernel, refused] : kCases) {
    const KernelChoice choice = choose_vector_kernel(setting, widest);
    EXPECT_EQ(choice.kernel, kernel) << (setting == nullptr ? "none" : setting);
    EXPECT_EQ(choice.refused, refused) << (setting == nullptr ? "none" : setting);
  }
}

TEST(VectorKernel, ARefusedSettingIsNamedOnceOnTheErrorStream) {
  // EXPECT_EXIT runs this in a child process, so the changed environment does not reach other
  // tests.
  const auto choose_twice = [] {
    setenv(kVectorKernelVariable, "neon", 1);
    const VectorKernel first = vector_kernel();
    std::exit(vector_kernel() == first ? 0 : 1);
  };
  // The pattern spans the whole output and admits one newline, so a second report from the second
  // call would fail it.
  EXPECT_EXIT(choose_twice(), testing::ExitedWithCode(0), "^vornik: VORNIK_SIMD=neon names no kernel [^\n]*\n$");
}

}  // namespace
}  // namespace vornik::test
