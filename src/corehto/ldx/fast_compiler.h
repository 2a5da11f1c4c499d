// Compiling the common format model in one pass over its text.
#pragma once

#include <optional>

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/**
 * The bytes that the format scanner would write for the whole text, and the scanner state that it would leave in the
 * context; or nothing when the text is one that the scanner must decide: a character of more than one byte, DL, DS or
 * TS, a set with shifts or 16-bit texts, and every error. Nothing too when the NLS table keeps no derived data, from
 * which this compiler takes what each byte of the set is. After nothing, `out` may hold part of the items.
 */
std::optional<u64> compile_in_one_pass(ldxctx* ctx, Bytes text, std::span<ldxfmt> out);

}  // namespace vornik::date
