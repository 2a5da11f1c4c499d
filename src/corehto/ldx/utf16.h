// Under a UTF-16 handle, text is printed and parsed as UTF-8 through a twin of the handle and converted at the edges.
#pragma once

#include <string_view>

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

inline constexpr std::string_view kUtf8Specification = ".utf8";

/** Null when the set is not installed. */
const lxcsobj* utf8_set(lxglo* area);

/** ldxlid16to8, with NLS up. */
Error install_utf8_twin(ldxctx* ctx, lxhnd& twin);

/**
 * with_nls for work on text: runs `work(utf16)` under the context's handle or, when `utf16` is true, under its twin.
 * The caller's handle is back before an error is raised.
 */
template <class Work>
void with_text_handle(ldxctx* ctx, Work work) {
  with_nls(ctx, [&] {
    lxhnd* const callers = ctx->handle;
    const bool utf16 = is_utf16(callers);
    lxhnd twin;
    Error error = utf16 ? install_utf8_twin(ctx, twin) : LDX_OK;
    if (error == LDX_OK) error = work(utf16);
    ctx->handle = callers;
    return error;
  });
}

}  // namespace vornik::date
