// The characters of numerals in the encoding of a language handle.
#pragma once

#include "lnxtext.h"

namespace vornik::number {

/** The layout of lnxqasc_chars and its siblings. In all of them the digits, a to f, and A to F are consecutive codes.
 */
struct Alphabet {
  u8 digits[10];
  u8 plus, minus, blank, period, comma, dollar, less, greater, open, close, hash, tilde;
  u8 lower[15];  // abcdefgilmprstv
  u8 upper[13];  // ABCDEFILMPRST

  static const Alphabet& in(const u8* table) { return *reinterpret_cast<const Alphabet*>(table); }

  /**
   * AL16UTF16 text is made from, and read as, ASCII. So is the text of a set that switches by escapes, which has no
   * tables: it starts in ASCII, and a numeral needs no escape.
   */
  static const Alphabet& of(const lxhnd* handle) {
    if (handle == nullptr) return in(lnxqcom_chars);
    const bool ascii =
        (handle->flags & (LX_HANDLE_ASCII_BASED | LX_HANDLE_AL16UTF16)) != 0 || handle->class_offset == 0;
    return in(ascii ? lnxqasc_chars : lnxqebc_chars);
  }

  const u8* table() const { return reinterpret_cast<const u8*>(this); }
  u8 zero() const { return digits[0]; }
  u8 exponent_mark() const { return upper['E' - 'A']; }

  /** 10 or more for any other character. */
  u32 digit_value(u32 character) const { return character - zero(); }
  bool is_digit(u32 character) const { return digit_value(character) < 10; }
  bool is_sign(u32 character) const { return character == plus || character == minus; }
  bool is_exponent_mark(u32 character) const { return character == exponent_mark() || character == lower['e' - 'a']; }

  /** 16 for any other character. */
  u32 hexadecimal_value(u32 character) const {
    if (is_digit(character)) return digit_value(character);
    if (character - lower[0] < 6) return 10 + character - lower[0];
    return character - upper[0] < 6 ? 10 + character - upper[0] : 16;
  }

  /** A lower-case hexadecimal digit in upper case. */
  u8 capital(u8 character) const { return is_digit(character) ? character : character - lower[0] + upper[0]; }
};

static_assert(sizeof(Alphabet) == LNX_CHARACTER_COUNT);

inline bool is_two_byte(const lxhnd* handle) { return handle != nullptr && (handle->flags & LX_HANDLE_AL16UTF16) != 0; }

/** The handle's decimal character, which is a UTF-16 unit in AL16UTF16; a period without a handle. */
inline u32 decimal_character(const lxhnd* handle) {
  if (handle == nullptr) return Alphabet::of(handle).period;
  return is_two_byte(handle) ? handle->numeric_chars[0] << 8 | handle->numeric_chars[1] : handle->numeric_chars[0];
}

/** Turns `count` ASCII characters into big-endian UTF-16 units, in place. */
inline void widen_ascii(u8* text, size_t count) {
  while (count-- != 0) {
    text[2 * count + 1] = text[count];
    text[2 * count] = 0;
  }
}

}  // namespace vornik::number
