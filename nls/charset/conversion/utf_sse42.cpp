// The kernels for processors with SSE4.2: a register of sixteen bytes.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "nls/charset/conversion/utf_kernels.h"
#include "nls/charset/conversion/utf_tables.h"
#include "nls/charset/utf8.h"
#include "src/support/bytes.h"

// The step headers included further down lie inside this region, so their code is compiled with
// SSE4.2 too.
VORNIK_KERNEL_TARGET_BEGIN("sse4.2")

namespace vornik::nls::kernels {
namespace {

struct Sse42Register {
  static constexpr u64 kBytes = 16;
  using Block = __m128i;

  static Block load(const u8* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  // Bit i is the top bit of byte i, so zero means sixteen ASCII bytes.
  static u64 high_bits(Block bytes) { return static_cast<u32>(_mm_movemask_epi8(bytes)); }

  // Interleaving with zeros writes 32 bytes: 0x41 becomes 41 00 in little endian, 00 41 in big.
  template <std::endian kOrder>
  static void widen(u8* out, Block ascii) {
    const __m128i zero = _mm_setzero_si128();
    const bool little = kOrder == std::endian::little;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     little ? _mm_unpacklo_epi8(ascii, zero) : _mm_unpacklo_epi8(zero, ascii));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                     little ? _mm_unpackhi_epi8(ascii, zero) : _mm_unpackhi_epi8(zero, ascii));
  }

  // Reads eight units and writes eight bytes, or returns false with nothing written if one is not
  // ASCII.
  template <std::endian kOrder>
  static bool narrow(const u8* units, u8* out) {
    const __m128i stored = load(units);
    // Lanes load as little endian, so a big-endian U+0041 reads as 0x4100: 0x80FF tests its
    // swapped high bits, and the shift below gives 0x0041.
    const __m128i high = _mm_set1_epi16(static_cast<i16>(kOrder == std::endian::little ? 0xFF80 : 0x80FF));
    if (!_mm_testz_si128(stored, high)) return false;
    const __m128i ascii = kOrder == std::endian::little ? stored : _mm_srli_epi16(stored, 8);
    // Units are at most 0x7F here, so the saturating pack changes none.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(ascii, ascii));
    return true;
  }
};

}  // namespace
}  // namespace vornik::nls::kernels

#include "nls/charset/conversion/utf_vector_steps.h"
// The vector steps first: the kernels take them.
#include "nls/charset/conversion/utf_steps.h"

namespace vornik::nls::kernels {

constinit const Kernels kSse42 = kernels_of<Sse42Register>();

}  // namespace vornik::nls::kernels

VORNIK_KERNEL_TARGET_END
