// The kernels for processors with AVX2: ASCII runs in registers of 32 bytes, the rest in steps of sixteen.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"
#include "nls/charset/utf8.h"
#include "src/support/bytes.h"

VORNIK_KERNEL_TARGET_BEGIN("avx2")

namespace vornik::nls::kernels {
namespace {

struct Avx2Register {
  static constexpr u64 kBytes = 32;
  using Block = __m256i;

  static Block load(const u8* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static u64 high_bits(Block bytes) { return static_cast<u32>(_mm256_movemask_epi8(bytes)); }

  template <std::endian kOrder>
  static void widen(u8* out, Block ascii) {
    __m256i low = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(ascii));
    __m256i high = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(ascii, 1));
    if constexpr (kOrder == std::endian::big) {
      low = _mm256_slli_epi16(low, 8);
      high = _mm256_slli_epi16(high, 8);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), high);
  }

  template <std::endian kOrder>
  static bool narrow(const u8* units, u8* out) {
    const __m256i stored = load(units);
    const __m256i high = _mm256_set1_epi16(static_cast<i16>(kOrder == std::endian::little ? 0xFF80 : 0x80FF));
    if (!_mm256_testz_si256(stored, high)) return false;
    const __m256i ascii = kOrder == std::endian::little ? stored : _mm256_srli_epi16(stored, 8);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ascii), _mm256_extracti128_si256(ascii, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return true;
  }
};

}  // namespace
}  // namespace vornik::nls::kernels

#include "nls/charset/conversion/utf_steps.h"

namespace vornik::nls::kernels {

constinit const Kernels kAvx2 = kernels_of<Avx2Register>();

}  // namespace vornik::nls::kernels

VORNIK_KERNEL_TARGET_END
