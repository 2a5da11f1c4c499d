/*
 * Copies text from one buffer to another of the same set by measuring first and moving afterwards.
 * A measuring function chosen by the set walks a scratch reader over the source until the source,
 * the room or a character budget ends, and the bytes it took are then moved as one block. Input
 * and output advance together, and a copy that ends shifted out gets its closing byte last. The
 * fallback for text that cannot be converted skips the measuring and cuts at any byte.
 */
#include "nls/charset/conversion/same_set.h"

#include "nls/charset/conversion/encoding.h"

namespace vornik::nls {
namespace {

/** Each of these takes characters from `text` while they fit `room` bytes and `most` characters. */

CopyEnd measure_uniform(u64 width, Input& text, u64 room, u64 most) {
  // Both divisions round down: 7 bytes with room for 5 at width 2 give two characters, budget
  // permitting, and an odd last byte stays unread without being marked as cut.
  const u64 count = std::min(std::min(text.left(), room) / width, most);
  text.take(count * width, count);
  return {};
}

CopyEnd measure_multibyte(const lxcsobj& cs, Input& text, u64 room, u64 most) {
  while (text.left() > 0 && text.taken() < room && text.characters() < most) {
    const u32 length = character_length(cs, text.at(), text.left());
    // Tested before the room, so a character that fits neither is reported as cut.
    if (length > text.left()) return {.cut = true};
    if (length > room - text.taken()) break;
    text.take(length, 1);
  }
  return {};
}

/** Keeps room for the shift-in byte that closes the copy, and takes no shift byte that nothing could follow. */
CopyEnd measure_shifted(const lxcsobj& cs, Input& text, u64 room, u64 most) {
  CopyEnd end;
  while (text.left() > 0 && text.characters() < most) {
    const u64 free = room - text.taken();
    const u8 byte = *text.at();
    if (byte == cs.shift_out || byte == cs.shift_in) {
      if (free < (byte == cs.shift_out ? cs.width + 1U : std::min<u64>(2, text.left()))) break;
      end.shifted_out = byte == cs.shift_out;
      text.take(1);
      continue;
    }
    const u32 length = end.shifted_out ? cs.width : 1;
    end.cut = length > text.left();
    // In the shifted state one byte more must stay free for the closing shift-in: a character of
    // width 2 needs three free bytes.
    if (end.cut || length + (end.shifted_out ? 1 : 0) > free) break;
    text.take(length, 1);
  }
  return end;
}

CopyEnd measure(const lxcsobj& cs, Input& text, u64 room, u64 most) {
  if (!has_tables(cs) || is_ordered_utf16(cs)) return measure_uniform(2, text, room, most);
  if (cs.width == 1) return measure_uniform(1, text, room, most);
  return is_shift_sensitive(cs) ? measure_shifted(cs, text, room, most) : measure_multibyte(cs, text, room, most);
}

}  // namespace

CopyEnd copy_whole_characters(const lxcsobj& cs, Input& input, Output& output) {
  Input text(input.at(), input.left());
  const CopyEnd end = measure(cs, text, output.room(), std::min(input.allowance(), output.allowance()));
  // The zero test keeps a null pointer out of memmove, and memmove allows the buffers to overlap.
  if (text.taken() != 0) std::memmove(output.at(), input.at(), text.taken());
  input.take(text.taken(), text.characters());
  output.advance(text.taken(), text.characters());
  if (end.shifted_out) output.write(&cs.shift_in, 1);
  return end;
}

u64 copy_unconverted(void* dst, u64 room, const void* src, u64 size, lxglo* glo) {
  const u64 count = std::min(room, size);
  if (count != 0) std::memmove(dst, src, count);
  glo->consumed = glo->chars_written = count;
  return fail(glo, LX_STATUS_COPIED, count);
}

}  // namespace vornik::nls
