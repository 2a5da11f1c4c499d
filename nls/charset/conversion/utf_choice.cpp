// Which kernels between UTF-8 and UTF-16 this processor runs.
#include "larch.h"
#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"

namespace vornik::nls::kernels {
namespace {

bool has(u32 feature) {
  larch_qres answer{};
  return larch_query(feature, &answer) == 0 && answer.kind == LARCH_KIND_BOOLEAN && answer.value == 1;
}

const Kernels* widest() {
  if (has(LARCH_AVX2)) return &kAvx2;
  return has(LARCH_SSE4_2) ? &kSse42 : &kPortable;
}

}  // namespace

constinit std::atomic<const Kernels*> chosen_kernels{nullptr};

constinit const Broadcasts kBroadcasts = broadcasts();

const Kernels& choose() {
  const Kernels* kernels = widest();
  chosen_kernels.store(kernels, std::memory_order_relaxed);
  return *kernels;
}

}  // namespace vornik::nls::kernels
