#include "nls/charset/conversion/plain_text.h"

namespace vornik::nls {

Fit TextWriter::spill(Output& output, const u8* bytes, u32 length, u32 most) const {
  const u64 before = output.written();
  const Fit fit = output.spill(bytes, length, most);
  // Units in the machine's order are counted one by one, also the first of a pair that is split.
  if (is_native_utf16(*encoding_.set)) output.advance(0, (output.written() - before) / sizeof(u16));
  return fit;
}

bool TextWriter::spells_fffd(const Character& character) {
  const Encoding& encoding = *character.encoding;
  if (encoding.codec == Codec::Table || encoding.codec == Codec::SupplementaryTable) return false;
  u8 own[LXCS_MAX_CHAR_BYTES];
  const u32 length =
      encode_character(encoding.codec, *encoding.set, own, kReplacementCharacter, LXCS_REPLACE_MULTIBYTE).length;
  return std::ranges::equal(std::span(own, length), std::span(character.bytes, character.length));
}

template struct Conversion<TextReader, TextWriter>;

}  // namespace vornik::nls
