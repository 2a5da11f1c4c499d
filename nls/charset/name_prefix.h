// How lxipfx walks a text and a name, for callers that must walk them alike.
#pragma once

#include "lxm.h"
#include "nls/charset/characters.h"
#include "nls/env/cursor.h"
#include "nls/env/objects.h"

namespace vornik::nls {

inline bool at_terminator(const lxmcur& cursor) {
  return cursor.current[0] == 0 && cursor.current[terminator_size(cursor.handle) - 1] == 0;
}

/** Moves over one character. False, after one byte, when the cursor's length cuts a character that it has to hold. */
inline bool advance_character(lxmcur& cursor, const u16* classes) {
  if (cursor.shift_sensitive != 0 || has(cursor.handle, LX_HANDLE_UTF8_FAMILY | LX_HANDLE_GB18030)) {
    return lxmfwtx(&cursor, classes) != 0;
  }
  const u32 length = cursor.single_byte != 0 ? 1 : class_length(classes[*cursor.current]);
  const bool whole = length <= bytes_left(&cursor);
  cursor.current += length;
  return whole;
}

}  // namespace vornik::nls
