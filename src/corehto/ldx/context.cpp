// The life of a date context, its default format, and NLS brought up for the length of a call.
#include "src/corehto/ldx/context.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "lxcs.h"
#include "lxh.h"
#include "src/corehto/ldx/compiler.h"
#include "src/corehto/ldx/kept_blocks.h"
#include "src/corehto/ldx/locale.h"
#include "src/support/hash.h"

namespace vornik::date {
namespace {

bool owns_nls(const ldxctx* ctx) { return ctx->table != nullptr && ctx->area == &ctx->own_area; }

bool is_stale(const lxhnd* handle) { return (handle->flags & LX_HANDLE_FORMATS_CHANGED) != 0; }

/** Whether the bytes of two handles differ from `from` to `to`. */
bool differ_in(const lxhnd* a, const lxhnd* b, size_t from, size_t to) {
  return std::memcmp(reinterpret_cast<const u8*>(a) + from, reinterpret_cast<const u8*>(b) + from, to - from) != 0;
}

/** Compares the handles but for what says nothing about their language: the area, the fixed bits and the mark. */
bool differ(const lxhnd* current, const lxhnd* next) {
  if (current == nullptr || current == next) return current != next;
  constexpr u32 kLanguageFlags = ~u32{LX_HANDLE_ALL_FIXED};
  return differ_in(current, next, 0, offsetof(lxhnd, area)) ||
         (current->flags & kLanguageFlags) != (next->flags & kLanguageFlags) ||
         differ_in(current, next, offsetof(lxhnd, options), offsetof(lxhnd, built)) ||
         differ_in(current, next, offsetof(lxhnd, built) + sizeof current->built, sizeof(lxhnd));
}

constexpr u64 kFormatTextRoom = 80;

/** A default format compiled for input, kept with the date language for the handles that have the same text. */
struct KeptFormat : lxdblk {
  u16 charset;
  u16 territory;
  u32 flags;
  u8 text_length;
  u8 text[kFormatTextRoom];
  u8 size;
  u8 scanner_state;
  ldxfmt format[sizeof(ldxctx::default_format)];

  bool serves(const lxhnd* handle, Bytes other) const {
    return charset == handle->charset && territory == handle->territory && flags == (handle->flags & kModelSetFlags) &&
           std::ranges::equal(Bytes{text, text_length}, other);
  }
};

/** A hash of what the format depends on. */
u32 format_key(const lxhnd* handle, Bytes text) {
  Fnv1a hash;
  hash.mix(handle->charset);
  hash.mix(handle->territory);
  hash.mix(handle->flags & kModelSetFlags);
  hash.mix_bytes(text.data(), text.size());
  return hash.value();
}

/** Compiles the format into a new block, or gives null when it does not compile. */
KeptFormat* keep_format(ldxctx* ctx, Bytes text, u32 key) {
  const lxhnd* handle = ctx->handle;
  if (text.size() > kFormatTextRoom) return nullptr;
  auto* kept = new_block<KeptFormat>(LXD_BLOCK_DEFAULT_DATE_FORMAT, key);
  if (kept == nullptr) return nullptr;
  const Compiled compiled = compile_format(ctx, text, kept->format, Direction::Input);
  if (compiled.error != LDX_OK) {
    lxdfreeblk(kept);
    return nullptr;
  }
  kept->charset = handle->charset;
  kept->territory = handle->territory;
  kept->flags = handle->flags & kModelSetFlags;
  kept->text_length = static_cast<u8>(text.size());
  std::ranges::copy(text, kept->text);
  kept->size = static_cast<u8>(compiled.size);
  kept->scanner_state = ctx->scanner_state;
  return kept;
}

/**
 * The handle's default date format as lxhlinfo writes it into a buffer of kFormatTextRoom bytes. In a set of single
 * bytes that is the handle's own text up to its first zero byte, with the area's status cleared, so it is read there.
 */
Bytes default_format_text(const lxhnd* handle, std::span<u8, kFormatTextRoom> buffer, lxglo* area) {
  constexpr u32 kPlainBytes = LX_HANDLE_SINGLE_BYTE | LX_HANDLE_WIDE_TABLES;
  const bool by_number = handle->charset == LXCS_ID_NATIVE_UTF16 || handle->charset == LXCS_ID_AL16UTF16LE;
  if ((handle->flags & kPlainBytes) != LX_HANDLE_SINGLE_BYTE || by_number)
    return item_text(handle, LX_ITEM_DATE_FORMAT, buffer, area);
  static_assert(sizeof handle->date_format < kFormatTextRoom);
  const u8* begin = handle->date_format;
  const u8* end = std::find(
      begin, begin + std::min<size_t>(handle->text_lengths[LX_TEXT_DATE_FORMAT], sizeof handle->date_format), 0);
  area->status = LX_STATUS_OK;
  return {buffer.data(), static_cast<size_t>(std::copy(begin, end, buffer.data()) - buffer.data())};
}

/** A format that does not compile leaves the previous one whole. */
Error compile_default_format(ldxctx* ctx, lxglo* area) {
  u8 buffer[kFormatTextRoom];
  const Bytes text = default_format_text(ctx->handle, buffer, area);
  if (text.empty()) return LDX_ERROR_INTERNAL;
  const u32 key = format_key(ctx->handle, text);
  const KeptFormat* kept = kept_block<KeptFormat>(area, ctx->handle->date_language, LXD_BLOCK_DEFAULT_DATE_FORMAT, key,
                                                  [&] { return keep_format(ctx, text, key); });
  if (kept != nullptr && kept->serves(ctx->handle, text)) {
    std::memcpy(ctx->default_format, kept->format, kept->size);
    ctx->scanner_state = kept->scanner_state;
    return LDX_OK;
  }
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
