// What the monolingual comparison shares with its direct weights.
#pragma once

#include <optional>

#include "nls/collation/characters.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {

/** The conversion that a monolingual sort reads characters through under the comparison flags: one kind, or 0. */
u32 monolingual_mapping(u32 flags, const lxlingobj& sort);

/** The UTF-16 units that a monolingual sort weighs for the reader's character; a deleted character weighs as itself. */
u32 weighed_units(const CharacterReader& reader, u32 mapping, lxcollid id, u16* units);

/**
 * The order that lxoMonoCmp gives two buffers under the collation, when a table of direct weights tells it: texts of
 * AL32UTF8 or a single-byte set, under a monolingual sort without contractions, up to where they differ in a major
 * weight or end, of characters that weigh as one letter each. Nothing when the full comparison must tell. The front
 * end that takes buffers asks it first; those that take cursors always compare in full.
 */
std::optional<i32> direct_order_of_buffers(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

}  // namespace vornik::nls
