// The text items of a handle, written into a buffer or at a cursor in the handle's character set.

#include <algorithm>
#include <array>

#include "lxg.h"
#include "lxo.h"
#include "lxs.h"
#include "lxuca.h"
#include "nls/charset/characters.h"
#include "nls/env/cursor.h"
#include "nls/env/item_source.h"
#include "nls/env/names.h"
#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

using Form = ItemText::Form;
using Text = std::span<const u8>;
using Room = std::span<u8>;

// Limits what a text may take up while it is rendered for a cursor. Texts already in the handle's
// set bypass this buffer.
constexpr size_t kScratchSize = 500;
using Scratch = std::array<u8, kScratchSize>;

/** The sets whose texts may be cut at any multiple of a unit. */
bool has_plain_units(const lxhnd* handle) { return has(handle, LX_HANDLE_SINGLE_BYTE | LX_HANDLE_WIDE_TABLES); }

// With wide tables an odd room is rounded down, so that no unit is split: 7 bytes of room take at
// most 6.
u64 copy_units(u8* out, u64 room, Text text, const lxhnd* handle) {
  const u64 length = std::min(text.size(), has(handle, LX_HANDLE_WIDE_TABLES) ? room / 2 * 2 : room);
  std::copy_n(text.begin(), length, out);
  return length;
}

// Sets without plain units may have characters of several bytes, so the cut is left to `lxsCpStr`,
// which is given the handle.
u64 copy_characters(Room out, Text text, const lxhnd* handle, lxglo* area) {
  if (has_plain_units(handle)) return copy_units(out.data(), out.size(), text, handle);
  return lxsCpStr(out.data(), out.size(), text.data(), text.size(), LXS_EXACT_LENGTH, handle, area);
}

// Takes the cheapest way that fits: a plain copy when both sets are the same, a byte for byte
// mapping when both are single-byte, and a full conversion otherwise. An empty name, or a set that
// cannot be loaded, gives 0 bytes.
u64 convert_name(Room out, Text name, const lxhnd* handle, lxglo* area) {
  if (handle->name_set == handle->charset) return copy_characters(out, name, handle, area);
  const lxcsobj* from = charset_at(handle->name_set, area);
  const lxcsobj* to = charset_of(handle, area);
  if (from == nullptr || to == nullptr || name.empty()) return 0;
  if (!has(handle, LX_HANDLE_SINGLE_BYTE) || lxhnsize(from) != 1)
    return lxgcnv(out.data(), to, out.size(), name.data(), from, name.size(), area);
  // The mapping takes one length for both sides, so it must respect the shorter of the two.
  const u64 length = std::min(name.size(), out.size());
  lxhmcnv(out.data(), name.data(), length, to, from, area);
  return length;
}

// With wide tables an odd length is rounded up to whole units: 1 becomes 2 and 3 becomes 4.
u64 code_size(u32 code, const lxhnd* handle) {
  const u64 size = code_length(code);
  return has(handle, LX_HANDLE_WIDE_TABLES) ? size + size % 2 : size;
}

/** Writes as much of the text as fits `out`, which is not empty; returns the bytes written. */
u64 render(Room out, const ItemText& text, const lxhnd* handle, lxglo* area) {
  switch (text.form) {
    case Form::Utf16: {
      const lxcsobj* charset = charset_of(handle, area);
      const auto room = static_cast<u32>(out.size());
      return charset == nullptr
                 ? 0
                 : lxgu2t(out.data(), charset, room, text.units.data(), static_cast<u32>(text.units.size()), 0, area);
    }
    case Form::Converted: return copy_characters(out, text.bytes, handle, area);
    case Form::Name: return convert_name(out, text.bytes, handle, area);
    case Form::Code: {
      const auto size = static_cast<u32>(code_size(text.code, handle));
      // A code is written whole or not at all, since part of one would be a different character.
      return size > out.size() ? 0 : write_code(out.data(), text.code, size);
    }
    default: return 0;
  }
}

/** Appends the collation options to the name of a sort, whole or not at all; returns the bytes written. */
u64 write_sort_suffix(Room out, Text sort_name, const lxhnd* handle, lxglo* area) {
  constexpr size_t kLongestOptions = 42;
  std::array<u8, kLongestOptions> options;
  Name suffix;
  if (is_uca_name(name_from(sort_name.data(), sort_name.size()))) {
    u32 status = 0;
    // The id bits are masked off, so only the collation parameters are turned into text.
    const u32 parameters = handle->options & ~u32{LX_ID_MASK};
    suffix =
        name_from(options.data(), lxucaToParameterString(options.data(), options.size(), parameters, 0, 1, &status));
  } else if ((handle->options & (LX_OPTION_IGNORE_ACCENTS | LX_OPTION_IGNORE_CASE)) != 0) {
    // Ignoring accents takes precedence: with both options set the suffix is "_AI" alone.
    suffix = (handle->options & LX_OPTION_IGNORE_ACCENTS) != 0 ? "_AI" : "_CI";
  }
  // A status left by rendering the name also ends it here, so no suffix is added after a failure.
  if (suffix.empty() || area->status != LX_STATUS_OK) return 0;

  Scratch scratch;
  // Converted in a separate buffer first, because the length in the handle's set is known only
  // afterwards. If "_CI" takes three bytes and two are left, `out` is not touched.
  const u64 length = convert_name(scratch, {reinterpret_cast<const u8*>(suffix.data()), suffix.size()}, handle, area);
  if (area->status != LX_STATUS_OK || length > out.size()) return 0;
  std::copy_n(scratch.begin(), length, out.begin());
  return length;
}

u64 put_code(lxmcur* out, u64 room, u32 code, lxglo* area) {
  const u64 size = code_size(code, out->handle);
  // A shift is due when the cursor's state does not match the width of the character. A two-byte
  // code at a cursor that is not shifted out then needs three bytes of room, and two are refused.
  const bool shifts = out->shift_sensitive != 0 && is_shifted_out(out) != (size > 1);
  if (size + (shifts ? 1 : 0) > room) return fail<u64>(area, LX_STATUS_NO_ROOM);
  return lxoWriWChar(out, static_cast<i32>(code), LXS_UNCHECKED | LXS_IN_CHARACTERS, area);
}

/** For the texts that need no care: the cursor counts no characters and the area's other counts stay. */
u64 put_units(lxmcur* out, u64 room, Text text, lxglo* area) {
  const u64 length = copy_units(out->current, room, text, out->handle);
  out->current += length;
  if (length < text.size()) area->status = LX_STATUS_NO_ROOM;
  return length;
}

u64 put_characters(lxmcur* out, u64 room, Text text, lxglo* area) {
  if (text.empty()) return 0;
  const u64 length = lxoCpToOp(out, room, text.data(), text.size(), LXS_NUL_TERMINATED, area);
  // Whether everything fitted is judged by the bytes read, not by the returned length, which
  // counts the bytes written.
  if (area->consumed < text.size()) area->status = LX_STATUS_NO_ROOM;
  return length;
}

// Without a text the status becomes LX_STATUS_NO_ITEM. An object that cannot be loaded renders to
// nothing instead, and the status in the area stays as it is.
u64 put_item(lxmcur* out, u64 room, const ItemText& item, lxglo* area) {
  if (item.form == Form::None) return fail<u64>(area, LX_STATUS_NO_ITEM);
  if (item.form == Form::Code) return put_code(out, room, item.code, area);

  Scratch scratch;
  const Text text =
      item.form == Form::Converted ? item.bytes : Text{scratch.data(), render(scratch, item, out->handle, area)};
  // UTF-16 texts go through `put_characters` even in a plain set; only the other forms take the
  // short way.
  if (item.form != Form::Utf16 && has_plain_units(out->handle)) return put_units(out, room, text, area);
  return put_characters(out, room, text, area);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

// Returns `out` in all cases, ending the text with zeros wherever there is room for them. An item
// without a text gives an empty string with the status still OK, unlike `lxlinfo`, which reports
// it.
extern "C" void* lxhlinfo(const lxhnd* handle, u32 item, void* out, u64 size, lxglo* area) {
  area->status = LX_STATUS_OK;
  auto* bytes = static_cast<u8*>(out);
  const auto empty = [&](u64 zeros) {
    std::fill_n(bytes, std::min(size, zeros), 0);
    return out;
  };
  if (size == 0 || handle == nullptr) return empty(1);
  if (is_set_by_number(handle->charset)) return fail(area, LX_STATUS_NO_ITEM_TEXTS, empty(sizeof(u16)));
  const u64 terminator = terminator_size(handle);
  // There must be room for one unit besides the terminator: with a two-byte terminator, a size of
  // 3 only gets zeros.
  if (size < 2 * terminator) return empty(size);

  // The terminator's bytes are set aside here, so the zeros written at the end fit whatever the
  // length. The upper bound keeps the room within the 32 bits that `render` narrows it to.
  const Room room{bytes, std::min<u64>(size - terminator, INT32_MAX)};
  const ItemText text = item_text(handle, item, Asker::Buffer, area);
  u64 length = render(room, text, handle, area);
  // Passes the name as it was before conversion, because the test for a UCA name reads it in that
  // form.
  if (item == LX_ITEM_SORT) length += write_sort_suffix(room.subspan(length), text.bytes, handle, area);
  std::fill_n(bytes + length, terminator, 0);
  return out;
}

// The bytes written are reported in `area->written`, which an early return for no room or no
// handle leaves as it was.
extern "C" void lxlinfo(lxmcur* out, u64 room, u32 item, lxglo* area) {
  area->status = LX_STATUS_OK;
  if (room == 0 || out->handle == nullptr) return;
  if (is_set_by_number(out->handle->charset)) {
    area->written = fail<u64>(area, LX_STATUS_NO_ITEM_TEXTS);
    return;
  }
  area->written =
      put_item(out, std::min(room, bytes_left(out)), item_text(out->handle, item, Asker::Cursor, area), area);
}
