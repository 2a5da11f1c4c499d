// How the comparisons read a string: character by character, as bytes or as UTF-16, plain or with its case mapped.
#pragma once

#include <array>
#include <cstring>

#include "lxcs.h"
#include "lxs.h"
#include "nls/charset/characters.h"
#include "nls/charset/codecs.h"
#include "nls/collation/order.h"
#include "nls/env/cursor.h"
#include "nls/env/objects.h"
#include "nls/text/source.h"

namespace vornik::nls {

/** The bytes at a cursor before the first NUL character among `length`. */
inline u64 length_before_nul(const lxmcur* cursor, u64 length) {
  return length == 0 ? 0 : text::length_before_nul(cursor->current, length, terminator_size(cursor->handle));
}

/** Single-byte text, up to its first NUL. */
inline Text before_nul(const u8* bytes, u64 length) {
  return {bytes, length == 0 ? 0 : text::length_before_nul(bytes, length, 1)};
}

/**
 * Walks a private copy of a cursor. The string ends at its length, before a character that the length cuts, and under
 * LXS_NUL_TERMINATED before a NUL. Shift bytes are passed, never shown.
 */
class CharacterReader {
 public:
  /** Whether a surrogate pair of AL16UTF16 is two characters, as its class table has it, or one. */
  enum class Pairs { Split, Whole };

  CharacterReader(const lxmcur* from, u64 length, u32 flags, lxglo* area, Pairs pairs = Pairs::Split)
      : cursor_(*from),
        area_(area),
        tables_(tables_of(from->handle, area)),
        classes_(class_table(from->handle, area)),
        codec_(codec_for(from->handle, *tables_)),
        stops_at_nul_((flags & LXS_NUL_TERMINATED) != 0),
        joins_pairs_(pairs == Pairs::Whole && has(*tables_, LXCS_FLAG_WIDE_TABLES)) {
    cursor_.start = cursor_.current;
    cursor_.length = length;
    skip(0);
  }

  bool ended() const { return width_ == 0; }
  u32 width() const { return width_; }
  Text bytes() const { return {cursor_.current, width_}; }
  u64 passed() const { return bytes_passed(&cursor_); }
  const lxmcur& cursor() const { return cursor_; }
  lxglo* area() const { return area_; }

  void advance() { skip(width_); }

  /** Moves on by the bytes of whole characters. */
  void skip(u64 bytes) {
    cursor_.current += bytes;
    if (cursor_.shift_sensitive != 0) lxmskps(&cursor_, area_);
    width_ = measure();
  }

  /** Brings the caller's cursor to where this reader stands. */
  void move_here(lxmcur* cursor) const {
    cursor->current = cursor_.current;
    cursor->shift_state = cursor_.shift_state;
  }

  u8 lower_byte() const { return tables_->lower[*cursor_.current]; }

  /** Whether the set is a form of Unicode, which lacks no character. */
  bool holds_every_character() const {
    return codec_ != Codec::Table && codec_ != Codec::SupplementaryTable && codec_ != Codec::None;
  }

  /** Whether a character that was written into this set and read back stands for one that the set lacks. */
  bool is_replacement(u32 unicode) const {
    return unicode == kReplacementCharacter ||
           (tables_->replacement_byte != 0 && unicode == tables_->to_unicode[tables_->replacement_byte]);
  }

  /** The current character, or its lower case, as a UTF-16 unit or a packed surrogate pair. */
  u32 unicode() const { return decode(cursor_.current, width_); }
  u32 lower_unicode() const { return width_ == 1 ? tables_->to_unicode[lower_byte()] : decode_lower(); }

 private:
  u32 measure() const {
    const u64 left = bytes_left(&cursor_);
    if (left == 0) return 0;
    const u32 width = cursor_.single_byte != 0 ? 1 : multibyte_width(left);
    return width > left || (stops_at_nul_ && at_nul(width)) ? 0 : width;
  }

  u32 multibyte_width(u64 left) const {
    if (cursor_.shift_sensitive != 0) return is_shifted_out(&cursor_) ? cursor_.handle->width : 1;
    if (has(cursor_.handle, LX_HANDLE_GB18030)) return gb18030_length(classes_, cursor_.current, left);
    return joins_pairs_ ? paired_length(*tables_, cursor_.current, left) : class_length(classes_[*cursor_.current]);
  }

  /** A NUL also ends the text where it cuts a character short. */
  bool at_nul(u32 width) const {
    const u8* first = cursor_.current;
    if (width > 1 && terminator_size(cursor_.handle) > 1) return first[0] == 0 && first[1] == 0;
    return std::find(first, first + width, 0) != first + width;
  }

  static Codec codec_for(const lxhnd* handle, const lxcsobj& tables) {
    return is_set_by_number(handle->charset) ? Codec::Utf16Le : codec_of(tables);
  }

  u32 decode(const u8* character, u32 width) const { return decode_character(codec_, *tables_, character, width); }
  u32 decode_lower() const;

  lxmcur cursor_;
  lxglo* area_;
  const lxcsobj* tables_;
  const u16* classes_;
  Codec codec_;
  bool stops_at_nul_;
  bool joins_pairs_;
  u32 width_ = 0;
};

inline bool same_character(const CharacterReader& a, const CharacterReader& b) {
  return !a.ended() && std::ranges::equal(a.bytes(), b.bytes(), [](u8 x, u8 y) { return x == y; });
}

/** Where a first difference is, and where the three characters before it begin (0 for those that are not there). */
using DifferenceOffsets = std::array<u64, 4>;

/** Passes the characters that two strings begin with alike. The offsets are those in `a`. */
DifferenceOffsets skip_common_prefix(CharacterReader& a, CharacterReader& b);

/** What case conversion makes of a reader's current character: nothing, one character or several. */
class MappedCharacter {
 public:
  static constexpr size_t kRoom = 20;

  MappedCharacter(const CharacterReader& source, u32 conversion, lxcollid id);

  Text bytes() const { return {bytes_, size_}; }

 private:
  u8 bytes_[kRoom];
  size_t size_;
};

/** The most UTF-16 units that one character reads as. */
inline constexpr size_t kMaxCharacterUnits = MappedCharacter::kRoom;

/** The flags that change what a character reads as. */
inline constexpr u32 kMappingFlags = LXS_LOWER | LXS_BASE_LETTER | LXS_CASE_FOLD;

/** Writes the current character as UTF-16, mapped as the flags ask, and returns the units: 0 when it is deleted. */
u32 current_units(const CharacterReader& reader, u32 flags, lxcollid id, u16* out);

/** The same through the case conversion of the collation's sort, with its special casing: `conversion` is one kind. */
u32 mapped_units(const CharacterReader& reader, u32 conversion, lxcollid id, u16* out);

}  // namespace vornik::nls
