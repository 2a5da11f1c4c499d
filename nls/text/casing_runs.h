// What a sort's special casing makes of the one-byte characters of a set, where no entry of its lists can apply.
#pragma once

#include "nls/env/derived.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {

/**
 * For each byte, its result when its key has no entry in the list of that kind; 0 where one may have one, or where
 * the result is not a single nonzero byte. Such bytes take the full path, which decides them by the lists.
 */
struct CasingRuns : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::CasingRuns;
  u8 upper[256];
  u8 lower[256];
  u8 base_letters[256];  // single-byte sets only
  // The same for the UTF-16 units up to 0xFF, in a set of such units.
  u16 upper_units[256];
  u16 lower_units[256];
  u16 base_letter_units[256];
};

/** The block of a sort in the handle's set; null without one (the full path then gives the same results). */
const CasingRuns* casing_runs(const Encoding& encoding, u16 sort_index, lxglo* glo);

}  // namespace vornik::nls::text
