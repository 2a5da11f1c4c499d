// Writing whole characters into a limited room, with the shift bytes they need.
#pragma once

#include <cstring>

#include "nls/env/cursor.h"
#include "nls/env/objects.h"
#include "nls/text/character.h"

namespace vornik::nls::text {

class Writer {
 public:
  /** Writes into a buffer, starting shifted in. */
  Writer(u8* out, u64 room, const lxhnd* handle)
      : start_{out}, position_{out}, room_{room}, shifts_{has(handle, LX_HANDLE_SHIFT_SENSITIVE) ? handle : nullptr} {}

  /** Writes at a cursor, into no more than the cursor's own room. */
  Writer(const lxmcur* cursor, u64 room)
      : start_{cursor->current},
        position_{cursor->current},
        room_{std::min(room, bytes_left(cursor))},
        shifts_{cursor->shift_sensitive != 0 ? cursor->handle : nullptr},
        shifted_out_{is_shifted_out(cursor)} {}

  /** Writes at a cursor whose caller guarantees the room. */
  static Writer unchecked(const lxmcur* cursor, u64 room = kUnlimited) {
    Writer out{cursor, room};
    out.room_ = room;
    return out;
  }

  [[nodiscard]] u8* position() const { return position_; }
  [[nodiscard]] u64 room() const { return room_; }
  [[nodiscard]] u64 written() const { return static_cast<u64>(position_ - start_); }
  [[nodiscard]] u64 characters() const { return characters_; }
  [[nodiscard]] bool shifted_out() const { return shifted_out_; }

  /** Whether a character was refused for lack of room. */
  [[nodiscard]] bool is_cut() const { return cut_; }
  void mark_cut() { cut_ = true; }

  /** Whether the character fits together with its shift byte. */
  [[nodiscard]] bool fits(Character character, u32 spare = 0) const {
    const bool needs_shift = shifts_ != nullptr && character.is_multibyte() != shifted_out_;
    return character.width() + (needs_shift ? 1 : 0) + spare <= room_;
  }

  /** Writes the character, or nothing at all unless it fits and leaves `spare` bytes. */
  bool put(Character character, u32 spare = 0) {
    if (!fits(character, spare)) {
      cut_ = true;
      return false;
    }
    shift_for(character);
    character.store(position_);
    pass(character.width(), 1);
    return true;
  }

  /** Writes the shift byte that the character needs, if there is room for that byte. */
  void shift_for(Character character) { shift(character.is_multibyte()); }
  void shift_in() { shift(false); }

  /** Appends bytes that fit and need no shift byte. They may overlap the destination. */
  void append(const u8* bytes, u64 length, u64 characters) {
    if (length != 0) std::memmove(position_, bytes, length);
    pass(length, characters);
  }

  /** Moves over bytes that were written at `position()`. */
  void pass(u64 bytes, u64 characters) {
    position_ += bytes;
    room_ -= bytes;
    characters_ += characters;
  }

  /** Leaves the status of a cut output. */
  void report_cut(lxglo* glo) const {
    if (cut_) glo->status = LX_STATUS_NO_ROOM;
  }

  /** Puts the cursor here and returns the bytes written. */
  u64 commit(lxmcur* cursor) const {
    cursor->current = position_;
    if (shifts_ != nullptr) cursor->shift_state = shifted_out_ ? LX_SHIFTED_OUT : LX_SHIFTED_IN;
    return written();
  }

 private:
  void shift(bool out) {
    if (shifts_ == nullptr || out == shifted_out_ || room_ == 0) return;
    *position_ = out ? shifts_->shift_out : shifts_->shift_in;
    shifted_out_ = out;
    pass(1, 0);
  }

  u8* start_;
  u8* position_;
  u64 room_;
  u64 characters_ = 0;
  const lxhnd* shifts_;  // the handle of a shift-sensitive set, else null
  bool shifted_out_ = false;
  bool cut_ = false;
};

/** The area keeps character counts modulo 65536. */
inline void report_characters(lxglo* glo, u64 consumed, u64 written) {
  glo->chars_consumed = static_cast<u16>(consumed);
  glo->chars_written = static_cast<u16>(written);
}

}  // namespace vornik::nls::text
