// The lookups for multibyte characters, kept out of the loops that are instantiated for every walker.

#include "nls/text/encoding.h"

#include "nls/charset/codecs.h"

namespace vornik::nls::text {

// Decodes, encodes and changes the case of characters through the set's codec and case sub-tables.
// Encoding's inline methods settle one-byte and UTF-16 characters themselves where they can and
// call here for the rest, while the two C entry points convert whole texts through
// write_listed_case.
u32 Encoding::decode_multibyte(Character character) const {
  return nls::decode_multibyte(codec_of(*charset_), *charset_, character.bytes(), character.width());
}

Character Encoding::encode_multibyte(u32 unicode, u32 replacement) const {
  return Character::written_by(
      [&](u8* out) { return encode_character(codec_of(*charset_), *charset_, out, unicode, replacement, glo_); });
}

Character multibyte_in_case(const lxcsobj& charset, LetterCase wanted, Character character) {
  const u32 code = character.code();
  const u32 partner =
      case_partner(charset, wanted, code, multibyte_type(charset, character.bytes(), character.width()));
  // The same code back means there is no other case to change to.
  if (partner == code) return character;
  // With wide tables even a partner below 0x100 takes two bytes.
  return Character::of_code(partner, has(charset, LXCS_FLAG_WIDE_TABLES) ? kUtf16UnitBytes : 1);
}

}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u16 lxpmmup(const lxcsobj* charset, u8* out, const u8* in, u16 length) {
  return static_cast<u16>(write_listed_case(*charset, LetterCase::Upper, out, in, length));
}

extern "C" u16 lxpmmlo(const lxcsobj* charset, u8* out, const u8* in, u16 length) {
  return static_cast<u16>(write_listed_case(*charset, LetterCase::Lower, out, in, length));
}
