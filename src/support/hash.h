// A small hash for the keys of kept blocks: FNV-1a, 32 bits.
#pragma once

#include <cstddef>
#include <cstring>

#include "vortypes.h"

namespace vornik {

/** Hashes values one at a time; equal sequences give equal hashes. */
class Fnv1a {
 public:
  void mix(u32 value) { hash_ = (hash_ ^ value) * kPrime; }

  /** Mixes bytes four at a time, then their count, so that texts that differ only in trailing zeros differ too. */
  void mix_bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const u8*>(data);
    size_t done = 0;
    for (u32 word = 0; done + sizeof word <= size; done += sizeof word) {
      std::memcpy(&word, bytes + done, sizeof word);
      mix(word);
    }
    if (done < size) {
      u32 rest = 0;
      for (size_t shift = 0; done < size; ++done, shift += 8) rest |= u32{bytes[done]} << shift;
      mix(rest);
    }
    mix(static_cast<u32>(size));
  }

  u32 value() const { return hash_; }

 private:
  static constexpr u32 kBasis = 2166136261U;
  static constexpr u32 kPrime = 16777619U;
  u32 hash_ = kBasis;
};

}  // namespace vornik
