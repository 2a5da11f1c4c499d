// The kernels without vector instructions: the reference that the others are held to.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"
#include "nls/charset/utf8.h"
#include "src/support/bytes.h"

namespace vornik::nls::kernels {
namespace {

struct NoRegister {
  static constexpr u64 kBytes = 0;
};

}  // namespace
}  // namespace vornik::nls::kernels

#include "nls/charset/conversion/utf_steps.h"

namespace vornik::nls::kernels {

constinit const Kernels kPortable = kernels_of<NoRegister>();

}  // namespace vornik::nls::kernels
