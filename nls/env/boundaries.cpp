// Cutting a buffer back to the end of its last whole character.

#include <algorithm>
#include <bit>

#include "lxm.h"
#include "nls/charset/characters.h"
#include "nls/env/objects.h"
#include "nls/env/quick_cut.h"

namespace vornik::nls {
namespace {

const u8* walk(const u8* text, u64 length, const u16* classes, bool is_gb18030, lxglo* area) {
  u64 characters = 0;
  for (; length != 0; ++characters) {
    const u64 size = is_gb18030 ? gb18030_length(classes, text, length) : class_length(classes[*text]);
    if (size > length) break;
    text += size;
    length -= size;
  }
  area->chars_consumed = area->chars_written = characters;
  return text;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

/**
 * Continuation bytes with no lead before them, and the bytes C0, C1 and F5 to FF, which lead no character in either
 * UTF-8 set, are characters of one byte each, and so never the cut head of one.
 */
extern "C" const u8* lxptmutf8(const u8* start, const u8* end) {
  constexpr i32 kLongest = 4;
  for (const u8* lead = end; lead != start;) {
    // The leading ones of a byte are 0 for ASCII, 1 for a continuation byte, else the length of the character.
    const i32 ones = std::countl_one(*--lead);
    if (ones == 1) continue;
    const bool leads = ones > 1 && *lead >= 0xC2 && *lead <= 0xF4;
    return !leads || end - lead >= std::min(ones, kLongest) ? end : lead;
  }
  return end;
}

extern "C" const u8* lxptmult(const u8* text, u64 length, const lxhnd* handle, lxglo* area) {
  area->consumed = length;
  if (length == 0) return text;
  const u16* classes = class_table(handle, area);
  const bool is_gb18030 = has(handle, LX_HANDLE_GB18030);
  if (!is_gb18030 && length > kQuickCutBytes) {
    if (const u8* cut = quick_cut(text + length, handle->width, classes)) {
      // The counts stay as they were only when the whole text stands in a set of two or three bytes.
      if (cut != text + length || handle->width == kMaxCodeBytes) area->chars_consumed = area->chars_written = 0;
      return cut;
    }
  }
  return walk(text, length, classes, is_gb18030, area);
}
