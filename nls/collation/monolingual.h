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
 * The order that lxoMonoCmp gives, when direct weights tell it: texts of AL32UTF8 or a single-byte set, under a sort
 * without contractions, up to where they differ in a major weight or end, of characters that weigh as one letter each.
 * Nothing when the full comparison must tell.
 */
std::optional<i32> direct_monolingual_order(const lxmcur& a, u64 alen, const lxmcur& b, u64 blen, u32 flags,
                                            lxcollid id, const lxlingobj& sort, lxglo* area);

/** The same for two buffers under any collation, from the front end that takes buffers. */
std::optional<i32> direct_order_of_buffers(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

}  // namespace vornik::nls
