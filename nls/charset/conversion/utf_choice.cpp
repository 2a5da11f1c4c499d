// Which kernels between UTF-8 and UTF-16 the process runs.
#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"
#include "src/support/vector_kernel.h"

namespace vornik::nls::kernels {
namespace {

// Anything but the two vector cases falls to the portable kernels, so the result is never null.
const Kernels* kernels_of(VectorKernel kernel) {
  switch (kernel) {
    case VectorKernel::Avx2: return &kAvx2;
    case VectorKernel::Sse42: return &kSse42;
    case VectorKernel::Portable: break;
  }
  return &kPortable;
}

}  // namespace

// Null means not chosen yet, which sends chosen() to choose(); constant initialization makes that
// hold even during other static initialization.
constinit std::atomic<const Kernels*> chosen_kernels{nullptr};

constinit const Broadcasts kBroadcasts = broadcasts();

const Kernels& choose() {
  const Kernels* kernels = kernels_of(vector_kernel());
  chosen_kernels.store(kernels, std::memory_order_relaxed);
  return *kernels;
}

}  // namespace vornik::nls::kernels
