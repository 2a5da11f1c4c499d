// The vector steps of both directions, as the kernels take them: the files of the vector kernels include this before
// utf_steps.h, between VORNIK_KERNEL_TARGET_BEGIN and VORNIK_KERNEL_TARGET_END.
#pragma once

#include "nls/charset/conversion/utf_from_units_steps.h"
#include "nls/charset/conversion/utf_to_units_steps.h"

namespace vornik::nls::kernels {

template <class R, std::endian kOrder>
struct Sixteen : ToUnitsSteps<R, kOrder>, FromUnitsSteps<R, kOrder> {
  using ToUnits = ToUnitsSteps<R, kOrder>;
  using FromUnits = FromUnitsSteps<R, kOrder>;
  static constexpr u64 kBytes = kStepBytes;
  static constexpr u64 kRoom = kStepRoom;

  /** The first n bytes, n up to 16, followed by zeros; reads no byte beyond them. */
  static __m128i load_partial(const u8* s, u64 n) {
    __m128i halves;
    if (n >= 8) {
      halves = _mm_set_epi64x(load<i64>(s + n - 8), load<i64>(s));
    } else if (n >= 4) {
      halves = _mm_setr_epi32(load<i32>(s), load<i32>(s + n - 4), 0, 0);
    } else {
      return _mm_cvtsi32_si128(n == 0 ? 0 : s[0] | s[n / 2] << (8 * (n / 2)) | s[n - 1] << (8 * (n - 1)));
    }
    return _mm_shuffle_epi8(halves, load_vector(kTailShuffles[n].data()));
  }

  /** Copies n bytes, n up to 32, and writes nothing beyond them. */
  static void store_partial(u8* out, const u8* bytes, u64 n) {
    if (n >= 16) {
      store_vector(out, load_vector(bytes));
      store_vector(out + n - 16, load_vector(bytes + n - 16));
    } else if (n >= 8) {
      store<u64>(out, load<u64>(bytes));
      store<u64>(out + n - 8, load<u64>(bytes + n - 8));
    } else if (n >= 4) {
      store<u32>(out, load<u32>(bytes));
      store<u32>(out + n - 4, load<u32>(bytes + n - 4));
    } else {
      for (u64 at = 0; at < n; ++at) out[at] = bytes[at];
    }
  }

  /**
   * A step over the last bytes of a source or into the last of a room. The zeros after the source are characters of
   * one byte, which the trim takes off again.
   */
  template <bool kToUnits>
  static bool step_near_end(const u8* s, u64 left, u8* out, u64 free, bool pairs, Run& done) {
    const u64 real = kToUnits ? std::min(left, kBytes) : std::min(left, kBytes) & ~u64{1};
    if (real == 0) return false;
    alignas(16) u8 source[kBytes];
    alignas(16) u8 stored[kRoom];
    store_vector(source, load_partial(s, real));
    u8* into = free >= kRoom ? out : stored;
    Stride stride = kToUnits ? ToUnits::to_units(source, into, pairs) : FromUnits::from_units(source, into, pairs);
    if (stride.read > real) {
      const u32 zeros = static_cast<u32>(stride.read - real) / (kToUnits ? 1 : 2);
      stride = {stride.read - (kToUnits ? 1 : 2) * zeros, stride.written - (kToUnits ? 2 : 1) * zeros,
                stride.characters - zeros, stride.pairs};
    }
    if (stride.read == 0 || stride.written > free) return false;
    if (into != out) store_partial(out, stored, stride.written);
    done.advance(stride.read, stride.written, stride.characters);
    done.pairs += stride.pairs;
    return true;
  }
};

}  // namespace vornik::nls::kernels
