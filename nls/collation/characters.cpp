/*
 * Walks strings character by character to find where two of them first differ, and to turn text
 * into UTF-16 with its case mapped on request. Both entry points read through a CharacterReader,
 * which works on a copy of the cursor, and move the caller's cursor only at the end. For UTF-16,
 * current_units chooses between plain decoding, the lower-case lookup and a full case conversion.
 * The full conversion goes through MappedCharacter, whose bytes a second reader then decodes.
 */
#include "nls/collation/characters.h"

#include "lxo.h"
#include "nls/collation/unicode/utf16.h"

namespace vornik::nls {

u32 CharacterReader::decode_lower() const {
  u8 lower[LXCS_MAX_CHAR_BYTES];
  return decode(lower, lxcsmlo(tables_, lower, cursor_.current, width_));
}

DifferenceOffsets skip_common_prefix(CharacterReader& a, CharacterReader& b) {
  DifferenceOffsets offsets{a.passed()};
  while (same_character(a, b)) {
    a.advance();
    b.advance();
    // The right side is built before it is assigned, so the old offsets move along by one place.
    // For "abcd" and "abcx" in single bytes the result is {3, 2, 1, 0}.
    offsets = {a.passed(), offsets[0], offsets[1], offsets[2]};
  }
  return offsets;
}

MappedCharacter::MappedCharacter(const CharacterReader& source, u32 conversion, lxcollid id) {
  lxmcur from = source.cursor();
  // Ends the source after the current character, so that the conversion has nothing further to
  // read.
  from.length = source.passed() + source.width();
  lxmcur to;
  lxmopen(bytes_, kRoom, &to, from.handle, source.area(), LX_CURSOR_WRITE);
  size_ = lxpoCnvCase(&to, kRoom, &from, source.width(), conversion | LXS_EXACT_LENGTH, id, source.area());
}

u32 current_units(const CharacterReader& reader, u32 flags, lxcollid id, u16* out) {
  const u32 mapping = flags & kMappingFlags;
  if (mapping == 0) return utf16::put(out, reader.unicode());
  if (mapping == LXS_LOWER && reader.width() < 4) return utf16::put(out, reader.lower_unicode());
  return mapped_units(reader, mapping | (flags & LXS_BINARY), id, out);
}

u32 mapped_units(const CharacterReader& reader, u32 conversion, lxcollid id, u16* out) {
  const MappedCharacter mapped{reader, conversion, id};
  lxmcur cursor;
  lxmopen(mapped.bytes().data(), mapped.bytes().size(), &cursor, reader.cursor().handle, reader.area(),
          LX_CURSOR_WRITE);
  u32 count = 0;
  for (CharacterReader result{&cursor, cursor.length, 0, reader.area()}; !result.ended(); result.advance()) {
    count += utf16::put(out + count, result.unicode());
  }
  return count;
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u64 lxucom2u(u16* out, u64 room, lxmcur* cursor, u64* consumed, u64 count, u32 flags, lxcollid id,
                        lxglo* glo) {
  CharacterReader reader{cursor, bytes_left(cursor), flags, glo, CharacterReader::Pairs::Whole};
  u64 written = 0;
  for (; count != 0 && written + 1 < room && !reader.ended(); reader.advance()) {
    u16 units[kMaxCharacterUnits];
    const u32 length = current_units(reader, flags, id, units);
    // One unit of room stays unused: with room for 5, a surrogate pair after 3 units is left
    // unread, as 3 + 2 is not below 5.
    if (written + length >= room) break;
    std::copy_n(units, length, out + written);
    written += length;
    // A character that the mapping deletes is passed without using up the count.
    if (length != 0) --count;
  }
  *consumed = reader.passed();
  reader.move_here(cursor);
  return written;
}

extern "C" i32 lxpFindFirstDiff(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u64 offsets[4], u32 flags, lxglo* glo) {
  CharacterReader first{a, alen, flags, glo};
  CharacterReader second{b, blen, flags, glo};
  const DifferenceOffsets found = skip_common_prefix(first, second);
  first.move_here(a);
  second.move_here(b);
  // For single-byte text only the first offset is written, and the caller's other three keep their
  // values.
  std::copy_n(found.begin(), a->single_byte != 0 ? 1 : found.size(), offsets);
  // A single-byte text that ends at a NUL differs from one that ends at its length.
  const bool end_alike = a->single_byte == 0 || (first.passed() == alen) == (second.passed() == blen);
  return first.ended() && second.ended() && end_alike ? 0 : 1;
}
