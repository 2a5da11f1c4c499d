// The life of a date context, its default format, and NLS brought up for the length of a call.
#include "src/corehto/ldx/context.h"

#include <cstring>

#include "lxh.h"
#include "src/corehto/ldx/compiler.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {
namespace {

bool owns_nls(const ldxctx* ctx) { return ctx->table != nullptr && ctx->area == &ctx->own_area; }

bool is_stale(const lxhnd* handle) { return (handle->flags & LX_HANDLE_FORMATS_CHANGED) != 0; }

/** The handle without what says nothing about its language. */
lxhnd essence_of(lxhnd handle) {
  handle.flags &= ~u32{LX_HANDLE_ALL_FIXED};
  handle.area = nullptr;
  handle.built = 0;
  return handle;
}

bool differ(const lxhnd* current, const lxhnd* next) {
  if (current == nullptr || current == next) return current != next;
  const lxhnd a = essence_of(*current);
  const lxhnd b = essence_of(*next);
  return std::memcmp(&a, &b, sizeof(lxhnd)) != 0;
}

/** A format that does not compile leaves the previous one whole. */
Error compile_default_format(ldxctx* ctx, lxglo* area) {
  u8 buffer[80];
  const Bytes text = item_text(ctx->handle, LX_ITEM_DATE_FORMAT, buffer, area);
  if (text.empty()) return LDX_ERROR_INTERNAL;
  ldxfmt format[sizeof ctx->default_format];
  const Compiled compiled = compile_format(ctx, text, format, Direction::Input);
  if (compiled.error == LDX_OK) std::memcpy(ctx->default_format, format, compiled.size);
  return compiled.error;
}

Error recompile_default_format(ldxctx* ctx, lxglo* area) {
  if (const Error error = compile_default_format(ctx, area)) return error;
  if (is_stale(ctx->handle)) ctx->handle->flags &= ~u32{LX_HANDLE_FORMATS_CHANGED};
  return LDX_OK;
}

}  // namespace

Error change_handle(ldxctx* ctx, lxhnd* handle) {
  const bool recompile = handle != nullptr && (is_stale(handle) || differ(ctx->handle, handle));
  ctx->handle = handle;
  return recompile ? recompile_default_format(ctx, ctx->area) : LDX_OK;
}

Error refresh_default_format(ldxctx* ctx, lxglo* area) {
  if (is_stale(ctx->handle)) return recompile_default_format(ctx, area);
  area->status = LX_STATUS_OK;
  return LDX_OK;
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" void ldxnbeg(ldxctx* ctx, lxhnd* handle, ldxerrcb callback, void* callback_argument, lxobjtab* table,
                        lxglo* area) {
  std::memset(ctx, 0, sizeof *ctx);
  ctx->handle = handle;
  ctx->callback = callback;
  ctx->callback_argument = callback_argument;
  ctx->area = area;
  ctx->table = table;
  if (handle != nullptr) with_nls(ctx, [&] { return compile_default_format(ctx, area); });
}

extern "C" void ldxend(ldxctx* ctx) {
  ldxlxt(ctx, owns_nls(ctx));
  std::memset(ctx, 0, sizeof *ctx);
}

extern "C" void ldxsen(ldxctx* ctx, lxhnd* handle) {
  with_nls(ctx, [&] { return change_handle(ctx, handle); });
}

extern "C" void ldxrdf(ldxctx* ctx, lxglo* area) {
  with_nls(ctx, [&] { return refresh_default_format(ctx, area); });
}

extern "C" void ldxerr(ldxctx* ctx, i32 error) {
  ldxlxt(ctx, owns_nls(ctx));
  ctx->callback(ctx, error);
}

extern "C" i32 ldxlxi(ldxctx* ctx) {
  if (ctx->table != nullptr) return 0;
  u32 status = LX_STATUS_OK;
  ctx->table = lxlinit(nullptr, 1, &status);
  if (ctx->table == nullptr) ldxerr(ctx, LDX_ERROR_INTERNAL);
  lxinitc(ctx->area, ctx->table, nullptr, 0);
  return 1;
}

extern "C" void ldxlxt(ldxctx* ctx, i32 brought_up) {
  if (brought_up == 0) return;
  lxlterm(ctx->area);
  ctx->table = nullptr;
}
