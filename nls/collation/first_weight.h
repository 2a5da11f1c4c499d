// What a single-byte comparison by a monolingual sort's weights decides from the first letters alone.
#pragma once

#include "lx.h"
#include "nls/collation/characters.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {

/**
 * The sort by whose weights lxpCmpStr compares two single-byte strings under `flags`, when it does; else null. Two
 * such strings are equal only where their first major weights are.
 */
const lxlingobj* weighing_sort(u32 flags, const lxhnd* handle, lxcollid id, lxglo* area);

/** The first major weight of a string up to its first NUL, and the byte that has it. */
struct FirstMajor {
  u8 weight;  // 0 when no character has one
  u64 at;
};

/** The first major weight of a single-byte string under a sort of `weighing_sort`, lowered when `ignore_case`. */
FirstMajor first_major(Text text, const lxlingobj& sort, const lxcsobj& charset, bool ignore_case);

}  // namespace vornik::nls
