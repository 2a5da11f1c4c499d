// Compiling a whole format model.
#pragma once

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

enum class Direction : u8 { Input, Output };

/** The handle flags that a compiled model depends on besides its text and its set's tables: the kind of set. */
inline constexpr u32 kModelSetFlags = LX_HANDLE_SINGLE_BYTE | LX_HANDLE_SHIFT_SENSITIVE | LX_HANDLE_ASCII_BASED |
                                      LX_HANDLE_WIDE_TABLES | LX_HANDLE_AL16UTF16;

struct Compiled {
  u64 size = 0;
  Error error = LDX_OK;
};

/** ldxsti or ldxsto, with NLS up. */
Compiled compile_format(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction);

}  // namespace vornik::date
