// The UTF-8 twin of a UTF-16 handle, and the conversions between the two.
#include "src/corehto/ldx/utf16.h"

#include <algorithm>

#include "lxg.h"

namespace vornik::date {
namespace {

// Converts text between AL16UTF16 and UTF-8 and builds the UTF-8 twin of a UTF-16 handle. Both
// directions share convert() and differ only in the set lookups they pass to it. The twin is made
// from the language and territory names, then receives the date format and, if has_user_calendar()
// says so, the calendar. Each of these items is read through ctx->handle, so change_handle() must
// come last.
constexpr u64 kItemSize = 100;
// An item of 100 bytes holds 50 UTF-16 units, and a unit needs at most 3 bytes in UTF-8, hence
// 150; a surrogate pair takes 4 bytes for its two units.
constexpr u64 kUtf8ItemSize = kItemSize / 2 * 3;

const lxcsobj* set_named(std::string_view name, lxglo* area) {
  return lxhchtoid(name.data(), static_cast<i64>(name.size()), area);
}

const lxcsobj* utf16_set(lxglo* area) { return set_named("al16utf16", area); }

using FindSet = const lxcsobj* (*)(lxglo*);

i32 convert(ldxctx* ctx, Bytes text, FindSet find_source, std::span<u8> out, FindSet find_target) {
  i32 result = -1;
  with_nls(ctx, [&] {
    const lxcsobj* source = find_source(ctx->area);
    const lxcsobj* target = find_target(ctx->area);
    // A missing set is not raised as an error: result stays -1, and that is what the caller sees.
    if (source == nullptr || target == nullptr) return LDX_OK;
    const u64 length = lxgcnv(out.data(), target, out.size(), text.data(), source, text.size(), ctx->area);
    const u64 terminator_size = target->id == LXCS_ID_AL16UTF16 ? 2 : 1;
    // The terminator is written only if it still fits, and the returned length does not count it.
    if (out.size() - length >= terminator_size) std::fill_n(out.data() + length, terminator_size, 0);
    result = static_cast<i32>(length);
    return LDX_OK;
  });
  return result;
}

/** Writes an item of the context's UTF-16 handle as UTF-8, in at most kUtf8ItemSize bytes, and returns its end. */
u8* write_item(ldxctx* ctx, u32 item, u8* out) {
  u8 buffer[kItemSize];
  const Bytes text = item_text(ctx->handle, item, buffer, ctx->area);
  // A failed conversion gives -1, which would put the end before out; raising it to 0 makes the
  // item empty instead.
  return out + std::max(ldxutf16to8(ctx, text.data(), text.size(), out, kUtf8ItemSize), 0);
}

bool build_from_names(ldxctx* ctx, lxhnd& twin) {
  // Two names of up to 150 bytes, the underscore and ".utf8" add up to 306 bytes.
  u8 specification[2 * kUtf8ItemSize + 1 + kUtf8Specification.size()];
  u8* end = write_item(ctx, LX_ITEM_DATE_LANGUAGE, specification);
  *end++ = '_';
  end = write_item(ctx, LX_ITEM_TERRITORY, end);
  end = std::ranges::copy(kUtf8Specification, end).out;
  const auto length = static_cast<u64>(end - specification);
  return lxhLaToId(specification, length, &twin, LX_BUILD_LENIENT, ctx->area) != nullptr;
}

void carry_over(ldxctx* ctx, u32 item, lxhnd& twin) {
  u8 text[kUtf8ItemSize];
  lxhlmod(&twin, text, static_cast<u64>(write_item(ctx, item, text) - text), item, 0, 1, ctx->area);
}

}  // namespace

const lxcsobj* utf8_set(lxglo* area) { return set_named("utf8", area); }

Error install_utf8_twin(ldxctx* ctx, lxhnd& twin) {
  // The set is looked up first because write_item() would turn a missing one into empty names
  // without reporting it.
  if (utf8_set(ctx->area) == nullptr || !build_from_names(ctx, twin)) return LDX_ERROR_NLS;
  if (has_user_calendar(ctx->handle)) carry_over(ctx, LX_ITEM_CALENDAR, twin);
  carry_over(ctx, LX_ITEM_DATE_FORMAT, twin);
  return change_handle(ctx, &twin);
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" i32 ldxutf16to8(ldxctx* ctx, const void* text, u64 length, void* out, u64 size) {
  return convert(ctx, bytes_of(text, length), utf16_set, {static_cast<u8*>(out), size}, utf8_set);
}

extern "C" i32 ldxutf8to16(ldxctx* ctx, const void* text, u64 length, void* out, u64 size) {
  return convert(ctx, bytes_of(text, length), utf8_set, {static_cast<u8*>(out), size}, utf16_set);
}

extern "C" lxhnd* ldxlid16to8(ldxctx* ctx, lxhnd* twin) {
  with_nls(ctx, [&] { return install_utf8_twin(ctx, *twin); });
  return twin;
}
