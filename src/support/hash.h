// A small hash for the keys of kept blocks: FNV-1a, 32 bits.
#pragma once

#include "vortypes.h"

namespace vornik {

/** Hashes values one at a time; equal sequences give equal hashes. */
class Fnv1a {
 public:
  void mix(u32 value) { hash_ = (hash_ ^ value) * kPrime; }
  u32 value() const { return hash_; }

 private:
  static constexpr u32 kBasis = 2166136261U;
  static constexpr u32 kPrime = 16777619U;
  u32 hash_ = kBasis;
};

}  // namespace vornik
