// The byte sequences of UTF-8, which the sets UTF8 and AL32UTF8 share.
#pragma once

#include "nls/charset/utf16.h"

namespace vornik::nls::utf8 {

constexpr bool is_trail(u8 byte) { return (byte & 0xC0) == 0x80; }

/** The lead byte is not checked, so an overlong form gives its value. */
constexpr u32 decode_two(const u8* s) {
  return is_trail(s[1]) ? (s[0] & 0x1F) << 6 | (s[1] & 0x3F) : kReplacementCharacter;
}

constexpr u32 three_byte_bits(const u8* s) { return (s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F); }

/** An encoded surrogate gives its value. */
constexpr u32 decode_three(const u8* s) {
  const bool overlong = s[0] == 0xE0 && s[1] < 0xA0;
  return is_trail(s[1]) && is_trail(s[2]) && !overlong ? three_byte_bits(s) : kReplacementCharacter;
}

/**
 * A packed pair. Only the leads F0 to F4 begin four bytes: any other gives U+FFFD rather than a value of its low bits,
 * also where a caller passes four bytes that begin with a shorter character's lead.
 */
constexpr u32 decode_four(const u8* s) {
  const u32 code = (s[0] & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
  const bool valid = (s[0] & 0xF8) == 0xF0 && is_trail(s[1]) && is_trail(s[2]) && is_trail(s[3]) && code >= 0x10000 &&
                     code <= 0x10FFFF;
  return valid ? utf16::packed(code) : kReplacementCharacter;
}

constexpr u8 trail(u32 bits) { return static_cast<u8>(0x80 | (bits & 0x3F)); }

constexpr u32 unit_length(u32 unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

/** Writes a 16-bit value and returns its length. */
constexpr u32 encode_unit(u8* out, u32 unit) {
  if (unit < 0x80) {
    out[0] = static_cast<u8>(unit);
    return 1;
  }
  if (unit < 0x800) {
    out[0] = static_cast<u8>(0xC0 | unit >> 6);
    out[1] = trail(unit);
    return 2;
  }
  out[0] = static_cast<u8>(0xE0 | unit >> 12);
  out[1] = trail(unit >> 6);
  out[2] = trail(unit);
  return 3;
}

constexpr u32 encode_supplementary(u8* out, u32 code) {
  out[0] = static_cast<u8>(0xF0 | code >> 18);
  out[1] = trail(code >> 12);
  out[2] = trail(code >> 6);
  out[3] = trail(code);
  return 4;
}

}  // namespace vornik::nls::utf8
