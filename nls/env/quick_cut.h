// Finding the last character boundary of a class-table text without walking it.
#pragma once

#include "nls/charset/characters.h"

namespace vornik::nls {

/** How many bytes before the end `quick_cut` reads. */
inline constexpr u64 kQuickCutBytes = 3;

/** The end of the last whole character in a set whose widest has `width` bytes; null when the tail does not show it. */
inline const u8* quick_cut(const u8* end, u32 width, const u16* classes) {
  if (width < 2 || width > kMaxCodeBytes) return nullptr;
  const u32 last = class_length(classes[end[-1]]);
  const u32 second_last = class_length(classes[end[-2]]);
  const u32 third_last = class_length(classes[end[-3]]);
  if (last == 1) return second_last < 3 && third_last < 4 ? end : nullptr;
  return width < kMaxCodeBytes && second_last == 1 && third_last < 3 ? end - 1 : nullptr;
}

}  // namespace vornik::nls
