// How errors and NLS pass through a date context.
//
// The error callback leaves by longjmp. Inner code therefore returns its error, and only an entry point raises it,
// once it has undone what it did to the context.
#pragma once

#include <span>

#include "ldx.h"

namespace vornik::date {

/** LDX_OK or an error number. */
using Error = i32;

inline void raise_if(ldxctx* ctx, Error error) {
  if (error != LDX_OK) [[unlikely]]
    ldxerr(ctx, error);
}

/** Runs `work` with NLS up, and raises the error that it returns after NLS is down again. */
template <class Work>
void with_nls(ldxctx* ctx, Work work) {
  const bool brought_up = ctx->table == nullptr && ldxlxi(ctx) != 0;
  const Error error = work();
  if (brought_up) ldxlxt(ctx, 1);
  raise_if(ctx, error);
}

/** ldxsen, with NLS up. */
Error change_handle(ldxctx* ctx, lxhnd* handle);

/** ldxrdf, with NLS up. */
Error refresh_default_format(ldxctx* ctx, lxglo* area);

/** Replaces a null format by the context's default format, brought up to date. */
inline Error resolve_format(ldxctx* ctx, const ldxfmt*& format) {
  if (format != nullptr) return LDX_OK;
  format = ctx->default_format;
  return refresh_default_format(ctx, ctx->area);
}

/** sldxgd. */
Error read_clock(const ldxctx* ctx, ldxdate& now, u32& milliseconds);

/** The date error that stands for an NLS status. */
struct StatusError {
  u32 status;
  Error error;
};

constexpr Error error_for(u32 status, std::span<const StatusError> known, Error otherwise) {
  for (const StatusError& row : known) {
    if (row.status == status) return row.error;
  }
  return otherwise;
}

}  // namespace vornik::date
