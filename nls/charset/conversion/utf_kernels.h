// The kernels between UTF-8 and UTF-16 in either byte order: one portable, and one for each kind of processor that has
// wider instructions, all converting the same characters into the same bytes. The first use takes those of the
// process's vector kernel (src/support/vector_kernel.h) for the rest of the process.
//
// A kernel converts ordinary characters from the start of the text: well-formed, neither a surrogate nor U+FFFD to
// U+FFFF, and supplementary only where it is asked to take pairs. It stops before the first other one, before one cut
// by the end of the source, and before one that does not fit; it reads nothing beyond the source and writes nothing
// beyond the room, though it may write into the room beyond what it reports.
#pragma once

#include <atomic>
#include <bit>

#include "vortypes.h"

namespace vornik::nls {

struct Run {
  u64 read = 0;
  u64 written = 0;
  u64 characters = 0;  // counting a surrogate pair, or the supplementary character it stands for, as one
  u64 pairs = 0;       // how many of them were supplementary

  void advance(u64 bytes_read, u64 bytes_written, u64 count) {
    read += bytes_read;
    written += bytes_written;
    characters += count;
  }
};

namespace kernels {

/** With `pairs`, four-byte characters are taken, and written as surrogate pairs. */
using ToUnits = Run (*)(const u8* source, u64 size, u8* out, u64 room, bool pairs);
/** With `pairs`, a high surrogate followed by a low one is taken, and written as four bytes. */
using FromUnits = Run (*)(const u8* source, u64 size, u8* out, u64 room, bool pairs);

struct Kernels {
  ToUnits to_little_endian;
  ToUnits to_big_endian;
  FromUnits from_little_endian;
  FromUnits from_big_endian;

  template <std::endian kOrder>
  ToUnits to_units() const {
    return kOrder == std::endian::little ? to_little_endian : to_big_endian;
  }
  template <std::endian kOrder>
  FromUnits from_units() const {
    return kOrder == std::endian::little ? from_little_endian : from_big_endian;
  }
};

extern const Kernels kPortable;
extern const Kernels kSse42;
extern const Kernels kAvx2;

/** What chosen() answers once it has asked; concurrent first calls store the same answer, so it needs no ordering. */
extern constinit std::atomic<const Kernels*> chosen_kernels;

const Kernels& choose();

/** Those of the process's vector kernel. */
inline const Kernels& chosen() {
  const Kernels* kernels = chosen_kernels.load(std::memory_order_relaxed);
  return kernels != nullptr ? *kernels : choose();
}

}  // namespace kernels
}  // namespace vornik::nls

// Instructions beyond the baseline are granted to the code between these two. Only the kernel steps go there, whose
// templates take a type of the file's own: an inline function of another header, compiled there, could be kept by the
// linker for callers that run on any processor.
#if defined(__clang__)
#define VORNIK_KERNEL_TARGET_BEGIN(features) \
  _Pragma(VORNIK_KERNEL_STRING(clang attribute push(__attribute__((target(features))), apply_to = function)))
#define VORNIK_KERNEL_TARGET_END _Pragma("clang attribute pop")
#else
#define VORNIK_KERNEL_TARGET_BEGIN(features) \
  _Pragma("GCC push_options") _Pragma(VORNIK_KERNEL_STRING(GCC target(features)))
#define VORNIK_KERNEL_TARGET_END _Pragma("GCC pop_options")
#endif
#define VORNIK_KERNEL_STRING(text) #text
