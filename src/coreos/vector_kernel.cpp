// The one choice of a vector kernel for the whole process.
#include "src/support/vector_kernel.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "larch.h"

namespace vornik {
namespace {

bool has(u32 feature) {
  larch_qres answer{};
  return larch_query(feature, &answer) == 0 && answer.kind == LARCH_KIND_BOOLEAN && answer.value == 1;
}

VectorKernel widest_kernel() {
  if (has(LARCH_AVX2)) return VectorKernel::Avx2;
  return has(LARCH_SSE4_2) ? VectorKernel::Sse42 : VectorKernel::Portable;
}

constexpr u8 kUnchosen = 0xFF;

constinit std::atomic<u8> chosen_kernel{kUnchosen};

/** A setting is the caller's text: only its first few bytes are shown. */
void report_refusal(const char* setting, VectorKernel taken) {
  constexpr int kShownBytes = 32;
  std::fprintf(stderr, "vornik: %s=%.*s names no kernel that this processor runs; %s is used\n", kVectorKernelVariable,
               kShownBytes, setting, kVectorKernelNames[static_cast<u8>(taken)]);
}

[[gnu::noinline]] VectorKernel choose() {
  const char* setting = std::getenv(kVectorKernelVariable);
  const KernelChoice choice = choose_vector_kernel(setting, widest_kernel());
  u8 unchosen = kUnchosen;
  // Concurrent first calls come to the same choice; only the one that stores it tells of a refusal.
  if (chosen_kernel.compare_exchange_strong(unchosen, static_cast<u8>(choice.kernel), std::memory_order_relaxed) &&
      choice.refused) {
    report_refusal(setting, choice.kernel);
  }
  return choice.kernel;
}

}  // namespace

KernelChoice choose_vector_kernel(const char* setting, VectorKernel widest) {
  if (setting == nullptr || *setting == '\0') return {widest, false};
  for (u8 kernel = 0; kernel <= static_cast<u8>(widest); ++kernel) {
    if (std::strcmp(setting, kVectorKernelNames[kernel]) == 0) return {static_cast<VectorKernel>(kernel), false};
  }
  return {widest, true};
}

VectorKernel vector_kernel() {
  const u8 kernel = chosen_kernel.load(std::memory_order_relaxed);
  return kernel != kUnchosen ? static_cast<VectorKernel>(kernel) : choose();
}

}  // namespace vornik
