// Where the text of an item comes from, and what character set it is in there.
#pragma once

#include <span>

#include "lxe.h"
#include "lxh.h"

namespace vornik::nls {

struct ItemText {
  enum class Form : u8 {
    None,         // the item has no text
    Unavailable,  // its object cannot be loaded; the area has the status
    Utf16,
    Converted,  // in the handle's set already
    Name,       // in the handle's name set
    Code,       // one character of the handle's set
  };

  Form form = Form::None;
  std::span<const u16> units{};  // Utf16
  std::span<const u8> bytes{};   // Converted and Name
  u32 code = 0;
};

/** lxhlinfo, which fills a buffer, answers a few items more than lxlinfo, which writes at a cursor. */
enum class Asker : u8 { Buffer, Cursor };

ItemText item_text(const lxhnd* handle, u32 item, Asker asker, lxglo* area);

/** A number without a descriptor counts as Gregorian. */
inline const lxecdesc& calendar_of(const lxhnd* handle) {
  return *lxetbn[handle->calendar < LXE_CALENDARS ? handle->calendar : u16{LXE_GREGORIAN}];
}

}  // namespace vornik::nls
