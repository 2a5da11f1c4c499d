// The character cursor: opening and moving it, and reading the character it stands on.

#include "nls/env/cursor.h"

#include <array>
#include <cstring>

#include "nls/charset/characters.h"
#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

// Opens a cursor over text, moves it by whole characters and reports on the character under it.
// Moves go through advance, with a length taken from the single-byte flag, the shift state or the
// class table, in that order. Most queries build a Character, which measures the character once
// against the bytes left, and they leave the cursor where it stands. Where lengths go by shift
// state, a position means nothing without the state that the earlier shift bytes set, so such text
// has to be walked in order from its start.
bool is_shift_byte(const lxhnd* handle, u8 byte) { return byte == handle->shift_in || byte == handle->shift_out; }

/** Passes the shift bytes from `offset` bytes ahead on, without moving the cursor; returns the offset after them. */
u64 take_shift_bytes(lxmcur* cursor, u64 offset, u64 left) {
  // Of several shift bytes in a row, the last decides the state. An offset at or beyond `left`
  // reads nothing, keeps the state and comes back unchanged.
  for (; offset < left && is_shift_byte(cursor->handle, cursor->current[offset]); ++offset)
    cursor->shift_state = cursor->current[offset] == cursor->handle->shift_out ? LX_SHIFTED_OUT : LX_SHIFTED_IN;
  return offset;
}

bool goes_by_shift_state(const lxmcur* cursor) {
  return cursor->shift_sensitive != 0 && !has(cursor->handle, LX_HANDLE_UTF8_FAMILY | LX_HANDLE_GB18030);
}

// While shifted in, a character is one byte; otherwise it has the full width of the handle's set.
u64 length_by_shift_state(const lxmcur* cursor) {
  return cursor->shift_state == LX_SHIFTED_IN ? 1 : cursor->handle->width;
}

u64 length_by_class(const lxmcur* cursor, const u16* classes, u64 left) {
  // In GB18030 the same lead byte can begin a character of two or four bytes, depending on the
  // byte after it, so the measuring needs the text and its limit. For other sets the class of the
  // first byte is enough.
  if (has(cursor->handle, LX_HANDLE_GB18030) && !has(cursor->handle, LX_HANDLE_UTF8_FAMILY)) [[unlikely]]
    return gb18030_length(classes, cursor->current, left);
  return class_length(classes[*cursor->current]);
}

/** The bytes that the current character should have, which may be more than are `left`, at least one. */
u64 length_at(const lxmcur* cursor, u64 left, lxglo* area) {
  if (cursor->single_byte != 0) return 1;
  if (goes_by_shift_state(cursor)) return length_by_shift_state(cursor);
  return length_by_class(cursor, class_table(cursor->handle, area), left);
}

u64 advance(lxmcur* cursor, u64 length, u64 left) {
  // A character that the end cuts is passed one byte at a time and reported as 0: with a length of
  // 3 and 2 bytes left, the cursor moves by 1. At the end of the text this steps the cursor beyond
  // it, where bytes_left stays 0.
  if (length > left) [[unlikely]] {
    ++cursor->current;
    return 0;
  }
  cursor->current += length;
  return length;
}

/** `classes` is called only for the sets that need the table. */
u64 forward(lxmcur* cursor, const auto& classes) {
  const u64 left = bytes_left(cursor);
  // The empty case must be taken here, before the class lookup reads the byte at the cursor;
  // advance then moves by one and returns 0.
  if (cursor->single_byte != 0 || left == 0) return advance(cursor, 1, left);
  // A null area will do, as lxpmfwdx does not use it.
  if (goes_by_shift_state(cursor)) return lxpmfwdx(cursor, nullptr);
  return advance(cursor, length_by_class(cursor, classes(), left), left);
}

/** The character that a cursor stands on. */
class Character {
 public:
  Character(const lxmcur* cursor, lxglo* area)
      : charset_(*tables_of(cursor->handle, area)), bytes_(cursor->current), left_(bytes_left(cursor)) {
    const u64 length = left_ == 0 ? 0 : length_at(cursor, left_, area);
    // A length of 0 stands for both an ended text and a cut character, so the other methods need
    // only one test before they read the character's bytes.
    length_ = length <= left_ ? static_cast<u32>(length) : 0;
  }

  /** 0 at the end of the text, and for a character that the end cuts. */
  u32 length() const { return length_; }

  // A cut character still goes to code_of, with length 0; an ended text must not, since there is
  // no byte to read.
  u32 code() const { return left_ == 0 ? 0 : code_of(bytes_, length_); }
  u32 in_case(LetterCase wanted) const { return length_ == 0 ? code() : code_case(charset_, wanted, code()); }

  u32 class_word() const {
    if (length_ <= 1) return length_ == 0 ? 0 : charset_.classes[*bytes_];
    return multibyte_type(charset_, bytes_, left_);  // which may go on to the second half of a pair
  }

  u64 columns(const lxhnd* handle) const {
    // An ended text or a cut character counts as one column.
    return length_ == 0 ? 1 : columns_of_width(display_width(charset_, bytes_, length_), handle);
  }

 private:
  const lxcsobj& charset_;
  const u8* bytes_;
  u64 left_;
  u32 length_;
};

// The result is the masked bits themselves, not 0 or 1, so callers should test it against zero.
u32 class_bits(const lxmcur* cursor, u32 mask, lxglo* area) { return Character(cursor, area).class_word() & mask; }

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u64 lxmopen(const void* buffer, u64 length, lxmcur* out, const lxhnd* handle, lxglo* area, u32 mode) {
  out->single_byte = has(handle, LX_HANDLE_SINGLE_BYTE);
  out->shift_sensitive = has(handle, LX_HANDLE_SHIFT_SENSITIVE);
  out->current = out->start = static_cast<u8*>(const_cast<void*>(buffer));
  out->handle = const_cast<lxhnd*>(handle);
  out->shift_state = LX_SHIFTED_IN;
  out->length = length;
  out->mode = mode;
  out->counter = 0;
  // Only a cursor opened for reading passes leading shift bytes, and the result is how many it
  // passed. This comes last because lxmskps relies on the position, length and shift state set
  // above.
  return mode == LX_CURSOR_READ ? lxmskps(out, area) : 0;
}

extern "C" u64 lxmcpen(const void* buffer, u64 length, lxmcur* out, const lxhnd* handle, lxglo* area) {
  return lxmopen(buffer, length, out, handle, area, LX_CURSOR_READ);
}

extern "C" u64 lxmskps(lxmcur* cursor, lxglo* /*area*/) {
  if (cursor->shift_sensitive == 0) return 0;
  const u64 count = take_shift_bytes(cursor, 0, bytes_left(cursor));
  cursor->current += count;
  return count;
}

extern "C" u64 lxmfwdx(lxmcur* cursor, lxglo* area) {
  return forward(cursor, [&] { return class_table(cursor->handle, area); });
}

extern "C" u64 lxmfwtx(lxmcur* cursor, const u16* classes) {
  return forward(cursor, [&] { return classes; });
}

extern "C" u64 lxpmfwdx(lxmcur* cursor, lxglo* /*area*/) {
  const u64 left = bytes_left(cursor);
  // The length is taken from the state before the shift bytes after the character change it, so
  // the cursor lands on the next character with the right state. For a two-byte character followed
  // by a shift-in byte, the offset goes from 2 to 3, the state becomes shifted in and 3 is
  // returned.
  return advance(cursor, take_shift_bytes(cursor, length_by_shift_state(cursor), left), left);
}

extern "C" i32 lxmr2w(lxmcur* cursor, lxglo* area) {
  cursor->mode = LX_CURSOR_WRITE;
  area->status = LX_STATUS_OK;
  area->consumed = 0;
  const u64 passed = bytes_passed(cursor);
  // At least one byte must have been passed, and no more than the text holds, before the byte
  // behind the cursor may be read.
  if (cursor->shift_sensitive == 0 || cursor->single_byte != 0 || passed == 0 || passed > cursor->length) return 0;
  if (!is_shift_byte(cursor->handle, cursor->current[-1])) return 0;
  --cursor->current;
  // The cursor now stands on the shift byte, so the state goes back to the opposite of what that
  // byte set: stepping back onto a shift-out leaves the cursor shifted in. The result of -1 is the
  // move made.
  cursor->shift_state = *cursor->current == cursor->handle->shift_out ? LX_SHIFTED_IN : LX_SHIFTED_OUT;
  return -1;
}

extern "C" u32 lxmc2wx(const lxmcur* cursor, lxglo* area) { return Character(cursor, area).code(); }
extern "C" u32 lxm2wlx(const lxmcur* cursor, lxglo* area) { return Character(cursor, area).in_case(LetterCase::Lower); }
extern "C" u32 lxm2wux(const lxmcur* cursor, lxglo* area) { return Character(cursor, area).in_case(LetterCase::Upper); }

extern "C" u64 lxmcpbx(const lxmcur* destination, const lxmcur* source, lxglo* area) {
  area->status = LX_STATUS_OK;
  const u64 left = bytes_left(source);
  const bool shifts = destination->shift_sensitive != 0 && destination->shift_state != source->shift_state;
  // A cut character counts with its full length, and an ended text as one byte. One more byte
  // makes room for a shift when the states differ, so a two-byte character may need 3.
  return (left == 0 ? 1 : length_at(source, left, area)) + (shifts ? 1 : 0);
}

extern "C" u32 lxmctex(const lxmcur* cursor, u8 single_byte, lxglo* area) {
  std::array<u8, sizeof(u32)> twin;
  const u64 length = lxcss2m(tables_of(cursor->handle, area), twin.data(), single_byte);
  // The length is checked against the bytes left before the comparison, which would otherwise read
  // beyond the text. A length of 0 never matches.
  return length != 0 && length <= bytes_left(cursor) && std::memcmp(cursor->current, twin.data(), length) == 0;
}

extern "C" u64 lxmdspx(const lxmcur* cursor, lxglo* area) { return Character(cursor, area).columns(cursor->handle); }

extern "C" u64 lxmdssln(const lxmcur* cursor, lxglo* area) {
  const Character character(cursor, area);
  const u64 length = character.length();
  // The byte after the character is read only when it lies within the text. A shift byte there
  // adds one column to the character's own.
  const bool shift_follows = cursor->shift_sensitive != 0 && length != 0 && length < bytes_left(cursor) &&
                             is_shift_byte(cursor->handle, cursor->current[length]);
  return character.columns(cursor->handle) + (shift_follows ? 1 : 0);
}

extern "C" u32 lxmalnx(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_ALPHANUMERIC, area); }
extern "C" u32 lxmalpx(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_LETTER, area); }
extern "C" u32 lxmdigx(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_DIGIT, area); }
extern "C" u32 lxmlowx(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_LOWER, area); }
extern "C" u32 lxmuppx(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_UPPER, area); }
extern "C" u32 lxmspax(const lxmcur* cursor, lxglo* area) { return class_bits(cursor, LXCS_CLASS_SPACE, area); }
