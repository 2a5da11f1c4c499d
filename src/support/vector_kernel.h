// Which vector kernel the process runs. Every family of kernels (NUMBER's lanes, the conversions between UTF-8 and
// UTF-16) asks here and takes its own widest kernel that does not go beyond the answer, so that a process runs one
// kernel throughout, and a test can hold all of them to the portable one through the public calls.
#pragma once

#include "vortypes.h"

namespace vornik {

/** Each needs the instructions of those before it. */
enum class VectorKernel : u8 { Portable, Sse42, Avx2 };

inline constexpr const char* kVectorKernelNames[] = {"portable", "sse42", "avx2"};

/** The environment variable that forces a kernel, by one of the names above. */
inline constexpr const char* kVectorKernelVariable = "VORNIK_SIMD";

struct KernelChoice {
  VectorKernel kernel;
  bool refused;  // the setting named no kernel, or one that the processor cannot run
};

/** The kernel that a setting asks for (null or empty for none), where the processor runs kernels up to `widest`. */
KernelChoice choose_vector_kernel(const char* setting, VectorKernel widest);

/**
 * Chosen on the first call, from the processor query and kVectorKernelVariable, and the same for the rest of the
 * process. A refused setting is named in one line on the error stream, and the widest kernel is taken.
 */
VectorKernel vector_kernel();

}  // namespace vornik
