// Decomposition and composition of UTF-16 text, for the rest of the collation code.
#pragma once

#include <span>

#include "lx.h"

namespace vornik::nls::unicode {

/** How far a step of normalisation got, in units. */
struct Progress {
  u32 consumed;
  u32 written;
};

/** Decomposes and orders as many whole sequences as fit. `data` is the AL16UTF16 object or null. */
Progress decompose(const lxcsobj* data, std::span<const u16> text, std::span<u16> out, u32 mode);

/** Composes `text` into at most as many units, and returns how many. `out` may be the text itself. */
u32 compose(const lxcsobj* data, std::span<const u16> text, u16* out);

}  // namespace vornik::nls::unicode
