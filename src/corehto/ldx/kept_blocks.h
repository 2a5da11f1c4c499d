// Typed access to the blocks that the date library keeps with a language object through lxl.h.
#pragma once

#include <concepts>

#include "lxl.h"

namespace vornik::date {

/**
 * The block of `kind` and `key` kept with the object in `slot`, built by `build` (which returns a `Block*` of
 * `new_block`, or null) on first use. Null when the table keeps none: the caller then does the work itself.
 */
template <std::derived_from<lxdblk> Block, class Build>
const Block* kept_block(lxglo* area, u16 slot, u32 kind, u32 key, Build&& build) {
  const auto trampoline = [](void* context) -> lxdblk* { return (*static_cast<Build*>(context))(); };
  return static_cast<const Block*>(lxdgetblk(area, slot, kind, key, trampoline, &build));
}

/** A zeroed block of `size` bytes for a builder of `kept_block`; null without memory. */
template <std::derived_from<lxdblk> Block>
Block* new_block(u32 kind, u32 key, u64 size = sizeof(Block)) {
  return static_cast<Block*>(lxdnewblk(kind, key, size));
}

}  // namespace vornik::date
