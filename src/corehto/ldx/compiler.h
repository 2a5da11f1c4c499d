// Compiling a whole format model.
#pragma once

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

enum class Direction : u8 { Input, Output };

struct Compiled {
  u64 size = 0;
  Error error = LDX_OK;
};

/** ldxsti or ldxsto, with NLS up. */
Compiled compile_format(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction);

}  // namespace vornik::date
