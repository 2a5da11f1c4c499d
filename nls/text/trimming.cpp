// The length of a text without its trailing blanks.

#include <cstdint>

#include "lxs.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

struct Extent {
  u64 bytes = 0;
  u64 characters = 0;
};

/** The start of the text up to the last character, among the first `limit`, that is not trailing. */
template <class Source>
Extent kept_part(Source& in, u64 limit, auto is_trailing) {
  Extent kept;
  while (in.characters() < limit) {
    const Character character = in.next();
    if (!character) break;
    if (!is_trailing(character)) kept = {in.consumed(), in.characters()};
  }
  return kept;
}

/** The sets chosen by number have no tables, and their units are in the machine's byte order. */
bool is_trailing_unit(Character character, u32 flags) {
  const u16 unit = load<u16>(character.bytes());
  return unit == ' ' || ((flags & LXS_TRIM_PAD) == 0 && (unit == '\t' || unit == '\n' || unit == '\r'));
}

bool is_blank(Character character, u32 flags, const Encoding& encoding) {
  if (character.is_multibyte() && (flags & LXS_TRIM_WIDE_BLANKS) == 0) return false;
  return (encoding.class_of(character) & LXCS_CLASS_SPACE) != 0;
}

Extent trim(const u8* text, Extent limit, u32 flags, const Encoding& encoding, lxglo* glo) {
  const bool is_by_number = is_set_by_number(encoding.handle()->charset);
  const Character pad = encoding.of_code(encoding.charset().pad_code);
  return encoding.read({text, limit.bytes, nul_unless_exact(flags)}, [&](auto in) {
    const Extent kept = kept_part(in, limit.characters, [&](Character character) {
      if (is_by_number) return is_trailing_unit(character, flags);
      return (flags & LXS_TRIM_PAD) != 0 ? character == pad : is_blank(character, flags, encoding);
    });
    in.take_nul();
    glo->consumed = in.consumed();
    return kept;
  });
}

/** UCS-2 text is trimmed from its end, NULs and all. Without a unit to look at, the limits stand. */
u64 trim_ucs2(const u8* text, Extent& extent, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->lossy = 0;
  if (reinterpret_cast<uintptr_t>(text) % kUtf16UnitBytes != 0) return fail(glo, LX_STATUS_ODD_ADDRESS);
  u64 units = std::min(extent.bytes / kUtf16UnitBytes, extent.characters);
  if (units == 0) return 0;
  while (units != 0 && is_trailing_unit(Character::at(text + (units - 1) * kUtf16UnitBytes, kUtf16UnitBytes), flags))
    --units;
  extent = {units * kUtf16UnitBytes, units};
  return glo->consumed = extent.bytes;
}

/** Narrows the extent from the limits to what is kept, and returns the bytes kept. */
u64 trim_extent(const u8* text, Extent& extent, u32 flags, const lxhnd* handle, lxglo* glo) {
  if (handle->charset == LXCS_ID_NATIVE_UTF16 && extent.bytes != 0) return trim_ucs2(text, extent, flags, glo);
  extent = trim(text, extent, flags, Encoding{handle, glo}, glo);
  return extent.bytes;
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxsCntXExc(const u8* text, u64* length, u64* characters, u32 flags, const lxhnd* handle, lxglo* glo) {
  Extent extent{*length, characters != nullptr ? *characters : kUnlimited};
  const u64 kept = trim_extent(text, extent, flags, handle, glo);
  *length = extent.bytes;
  if (characters != nullptr) *characters = extent.characters;
  return kept;
}

extern "C" u64 lxsCntExc(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  Extent extent{length, kUnlimited};
  const u64 kept = trim_extent(text, extent, flags, handle, glo);
  glo->chars_written = kept != 0 ? extent.characters : 0;
  return kept;
}
