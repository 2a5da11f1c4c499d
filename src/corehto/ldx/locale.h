// What the date code needs to know of a language handle: its character set's tables, special characters and calendar.
#pragma once

#include <cstring>
#include <optional>
#include <span>

#include "ldx.h"
#include "lxcs.h"
#include "lxe.h"
#include "lxh.h"
#include "lxs.h"

namespace vornik::date {

using Bytes = std::span<const u8>;

inline Bytes bytes_of(const void* text, u64 length) { return {static_cast<const u8*>(text), length}; }

/** The characters with a meaning of their own, in one family of character sets. */
struct Symbols {
  u8 blank, quote, bar, minus, plus, point, percent, underscore, zero;
};

inline constexpr Symbols kAsciiSymbols{' ', '"', '|', '-', '+', '.', '%', '_', '0'};
inline constexpr Symbols kEbcdicSymbols{0x40, 0x7F, 0x6A, 0x60, 0x4E, 0x4B, 0x6C, 0x6D, 0xF0};

inline bool is_utf16(const lxhnd* handle) { return (handle->flags & LX_HANDLE_AL16UTF16) != 0; }

inline bool has_user_calendar(const lxhnd* handle) { return handle != nullptr && handle->calendar != LXE_GREGORIAN; }

/** An item's text, written into `buffer`; empty when the handle has none. */
inline Bytes item_text(const lxhnd* handle, u32 item, std::span<u8> buffer, lxglo* area) {
  buffer[0] = buffer[1] = 0;
  lxhlinfo(handle, item, buffer.data(), buffer.size(), area);
  const bool wide = (handle->flags & LX_HANDLE_WIDE_TABLES) != 0;
  return buffer.first(wide ? lxsulen(buffer.data()) : std::strlen(reinterpret_cast<const char*>(buffer.data())));
}

/** The days from Sunday to the first day of the week; 7 is Sunday too. */
inline i32 first_weekday(const lxhnd* handle, lxglo* area) {
  return static_cast<i32>(lxhninfo(handle, LX_ITEM_FIRST_WEEKDAY, area));
}

/** lxeg2u, which has nothing to convert under the Gregorian calendar. */
inline bool to_calendar_date(const lxhnd* handle, ldxdate& out, const ldxdate& in, i32& era, lxglo* area) {
  if (has_user_calendar(handle)) return lxeg2u(handle, &out, &in, &era, area) != 0;
  out = in;
  era = LXE_NO_ERA;
  area->status = LX_STATUS_OK;
  return true;
}

/** A handle with the area that it is used through. NLS must be up. */
class Locale {
 public:
  Locale(lxhnd* handle, lxglo* area) : handle_{handle}, area_{area}, flags_{handle->flags}, set_{load_set()} {
    if (set_ == nullptr) [[unlikely]] {
      set_ = reinterpret_cast<const lxcsobj*>(&lxdlchr);
      *this = as_bytes(true);
    }
  }

  explicit Locale(const ldxctx* ctx) : Locale{ctx->handle, ctx->area} {}

  /** The same tables, with every byte a character of the given family. */
  Locale as_bytes(bool ascii) const {
    Locale bytes = *this;
    bytes.flags_ &= ~u32{LX_HANDLE_SHIFT_SENSITIVE | LX_HANDLE_ASCII_BASED};
    bytes.flags_ |= LX_HANDLE_SINGLE_BYTE | (ascii ? u32{LX_HANDLE_ASCII_BASED} : 0);
    return bytes;
  }

  lxhnd* handle() const { return handle_; }
  /** The slot of the object in the area's table whose tables these are; nothing for a set without one. */
  std::optional<u16> set_slot() const {
    if (!has_set_object() || __atomic_load_n(&(*area_->table_ref)[handle_->charset], __ATOMIC_ACQUIRE) != set_)
      return {};
    return handle_->charset;
  }
  lxglo* area() const { return area_; }

  bool is_single_byte() const { return has(LX_HANDLE_SINGLE_BYTE); }
  bool has_shifts() const { return has(LX_HANDLE_SHIFT_SENSITIVE); }
  bool is_ascii() const { return has(LX_HANDLE_ASCII_BASED); }
  bool speaks_american() const { return has(LX_HANDLE_AMERICAN_DATES); }
  const Symbols& symbols() const { return is_ascii() ? kAsciiSymbols : kEbcdicSymbols; }

  const u16* classes() const { return set_->classes; }
  /** The class bits that make a byte the first of several; none in a single-byte set. */
  u16 lead_classes() const { return is_single_byte() ? 0 : LXCS_CLASS_TRAIL_COUNT; }
  bool is_lead_byte(u8 byte) const { return (classes()[byte] & lead_classes()) != 0; }
  u8 to_upper(u8 byte) const { return set_->upper[byte]; }
  const u8* upper_table() const { return set_->upper; }

 private:
  bool has(u32 flag) const { return (flags_ & flag) != 0; }

  /** Whether the set has an object with tables in the area's table. */
  bool has_set_object() const {
    const u16 index = handle_->charset;
    return handle_->class_offset != 0 && index != LXCS_ID_NATIVE_UTF16 && index != LXCS_ID_AL16UTF16LE;
  }

  /** Null for a set without tables, whose text is then taken for ASCII. */
  const lxcsobj* load_set() const {
    const u16 index = handle_->charset;
    if (!has_set_object()) return nullptr;
    const void* set = __atomic_load_n(&(*area_->table_ref)[index], __ATOMIC_ACQUIRE);
    return static_cast<const lxcsobj*>(set != nullptr ? set : lxdgetobj(index, LX_OBJECT_CHARSET, area_));
  }

  lxhnd* handle_;
  lxglo* area_;
  u32 flags_;
  const lxcsobj* set_;
};

}  // namespace vornik::date
