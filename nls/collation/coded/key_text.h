// What the key makers share: each reads its text in one particular character set.
#pragma once

#include "lxg.h"
#include "lxh.h"
#include "nls/collation/order.h"
#include "nls/env/objects.h"
#include "src/support/heap.h"

namespace vornik::nls {

/** Ends a key maker without a key. */
inline u64 no_key(lxglo* area, lxgstatus status) {
  area->consumed = 0;
  return fail<u64>(area, status);
}

/** Whether there is room for two bytes of key for each byte of text, and a closing one. */
constexpr bool has_double_room(u64 room, u64 length) { return room >= 2 && (room - 1) / 2 >= length; }

/** Hands `make_key` the text in the set of that id, of which a character takes at most `widest` bytes. */
template <class MakeKey>
u64 with_text_in(u16 charset_id, u64 widest, Text text, const lxhnd* handle, lxglo* area, MakeKey make_key) {
  const lxcsobj* source = charset_of(handle, area);
  if (text.empty() || (source != nullptr && source->id == charset_id)) return make_key(text);
  const lxcsobj* target = lxhci2h(charset_id, area);
  if (source == nullptr || target == nullptr) return no_key(area, LX_STATUS_NO_CHARSET);

  const u64 room = widest * text.size();
  const Scratch<u8, 256> converted{room};
  if (!converted) return no_key(area, LX_STATUS_NO_ROOM);
  return make_key(
      Text{converted.data(), lxgcnv(converted.data(), target, room, text.data(), source, text.size(), area)});
}

}  // namespace vornik::nls
