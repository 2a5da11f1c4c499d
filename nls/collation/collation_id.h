// The parts of a collation id, and how the front ends of comparison and case conversion come by one.
#pragma once

#include "lxcmp.h"
#include "lxs.h"

namespace vornik::nls {

constexpr u16 sort_index(lxcollid id) { return id & LX_COLLATION_INDEX_MASK; }
constexpr u32 strength_of(lxcollid id) { return id & LX_COLLATION_STRENGTH_MASK; }

constexpr lxcollid with_strength(lxcollid id, u32 strength) {
  return (id & ~u32{LX_COLLATION_STRENGTH_MASK}) | strength;
}

constexpr lxcollid with_sort_index(u32 parameters, u16 index) {
  return (parameters & ~u32{LX_COLLATION_INDEX_MASK}) | index;
}

/** True at primary and secondary strength. */
constexpr bool ignores_case(lxcollid id) {
  return strength_of(id) == LX_COLLATION_PRIMARY || strength_of(id) == LX_COLLATION_SECONDARY;
}

/** The comparison flags that a strength stands for. */
constexpr u32 flag_of_strength(lxcollid id) {
  if (strength_of(id) == LX_COLLATION_PRIMARY) return LXS_IGNORE_ACCENTS;
  return strength_of(id) == LX_COLLATION_SECONDARY ? LXS_IGNORE_CASE : 0;
}

inline lxcollid collation_of(const lxhnd* handle) { return with_sort_index(handle->options, handle->sort); }

/** The effective id for a front end that takes an external one; LX_COLLATION_ERROR when there is none. */
inline lxcollid resolve_collation(const lxhnd* handle, u32 external_id, lxglo* area) {
  if (external_id == LX_PSEUDO_SORT || external_id == LX_PSEUDO_COMP) return collation_of(handle);
  return lxpGetInternalCollationID(handle, external_id, area);
}

}  // namespace vornik::nls
