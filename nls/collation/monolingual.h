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
 * Compares two buffers, neither empty, as the front end that takes buffers does. Under a monolingual sort without
 * contractions, texts of AL32UTF8 or a single-byte set are read through a table of direct weights up to where they
 * differ in a major weight or end, when each of their characters there weighs as one letter; everything else, and
 * all that the table cannot tell, goes to `compare_in_full` from the start. The front ends that take cursors always
 * compare in full.
 */
i32 compare_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area);

/** The full comparison of two buffers, through cursors. */
i32 compare_in_full(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area);

}  // namespace vornik::nls
