// Base letters and case folding: replacing every character by what a mapping object lists for it.

#include <span>

#include "lxo.h"
#include "nls/records/mapping_object.h"
#include "nls/text/conversion.h"
#include "nls/text/encoding.h"
#include "src/support/ascii.h"

namespace vornik::nls::text {
namespace {

using Tag = MappingEntry::Tag;

// Looks characters up by their Unicode value and writes the answer back in the encoding of the
// text. convert_run covers one-byte characters with a single page of the table; convert takes one
// character of whatever kind, expansions and surrogate pairs included. The encoding is held by
// reference and must outlive the mapper.
class Mapper {
 public:
  Mapper(const MappingTables& tables, const Encoding& encoding) : tables_{tables}, encoding_{encoding} {}

  /** Whether the walk ended at a character that it took up but did not consume. */
  [[nodiscard]] bool refused_one() const { return refused_; }

  void convert_run(PlainBytes auto& in, Writer& out) const {
    const u8* page = tables_.page_of(0);
    // Bytes index the page directly, which is right only where ASCII bytes equal their Unicode
    // values. Otherwise the run takes nothing and leaves the text to convert.
    if (page == nullptr || !encoding_.has(LXCS_FLAG_ASCII_COMPATIBLE)) return;
    map_single_bytes(in, out, [page](u8 byte) -> u8 {
      const u32 entry = MappingTables::word(page, byte);
      // One test covers both values: byte 0x41 with entry 0x61 gives 0x61 and passes, while a
      // value beyond ASCII on either side leaves the byte to convert.
      if ((entry | byte) >= ascii::kEnd || byte == 0) return 0;
      return entry != 0 ? entry : byte;
    });
  }

  template <class Source>
  bool convert(Character character, Source& in, Writer& out) {
    const u32 unicode = encoding_.decode(character);
    if (is_supplementary(unicode)) return convert_pair(character, unicode, in, out);
    const MappingEntry entry = tables_.entry(static_cast<u16>(unicode));
    if (entry.is(Tag::Expansion)) {
      // The source is consumed before the expansion is written. If room runs out halfway, the part
      // already written stays, and the character does not count as refused.
      in.advance(character);
      return expand(entry, out);
    }
    const bool stays = entry.unchanged() || entry.is(Tag::HighSurrogate);
    return write(character, stays ? character : encoding_.encode(entry.value()), in, out);
  }

 private:
  // The pair comes as one number with the high surrogate on top: U+10400 is 0xD801DC00, so 0xD801
  // finds the block and 0xDC00 the entry in it.
  template <class Source>
  bool convert_pair(Character character, u32 pair, Source& in, Writer& out) {
    const MappingEntry block = tables_.entry(static_cast<u16>(pair >> 16));
    if (!block.is(Tag::HighSurrogate)) {
      // UTF-16 takes a pair that no block covers unit by unit.
      if constexpr (Source::kUnit > 1) character = character.first_unit();
      return write(character, character, in, out);
    }
    const u32 result = tables_.supplementary(block, static_cast<u16>(pair));
    return write(character, result == 0 ? character : encoding_.encode(result), in, out);
  }

  template <class Source>
  bool write(Character character, Character result, Source& in, Writer& out) {
    refused_ = !replace(character, result, in, out);
    return !refused_;
  }

  // An expansion of length 0 writes nothing and succeeds, so its character is dropped from the
  // result.
  bool expand(MappingEntry entry, Writer& out) const {
    for (u32 index = 0; index < tables_.expansion_length(entry); ++index) {
      if (!out.put(encoding_.encode(tables_.expansion_unit(entry, index)))) return false;
    }
    return true;
  }

  MappingTables tables_;
  const Encoding& encoding_;
  bool refused_ = false;
};

i64 apply_map(const MappingTables& tables, lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  const Encoding encoding{src->handle, glo};
  Writer out{dst, room};
  Mapper mapper{tables, encoding};
  return encoding.read<PairWalker>(Text::with_slack_at(src, srclen, nul_unless_exact(flags)), [&](auto in) {
    convert_text(in, out, mapper);
    const bool at_terminator = in.ends_at_nul() && in.at_nul();
    // Input left over, with room given and no cut, means that the walk stopped at an incomplete
    // character. This is worked out before mark_cut below, which would change the answer.
    const bool at_cut_character = !at_terminator && !out.is_cut() && out.room() != 0 && in.left() != 0;
    if (!at_terminator && lacks_room(in, out)) out.mark_cut();
    if (at_terminator && !out.is_cut() && out.fits(encoding.nul())) copy_terminator(in, out);
    const u64 written = finish_conversion(out, dst, in, src, glo);
    // In sets of variable width both counts are the source characters taken up, the one that stopped the walk included.
    if (!encoding.is(Scheme::SingleByte) && !encoding.is(Scheme::Utf16)) {
      // With three characters consumed and the fourth refused for want of room, both counts are 4.
      const u64 taken_up = in.characters() + (mapper.refused_one() || at_cut_character ? 1 : 0);
      report_characters(glo, taken_up, taken_up);
    }
    return static_cast<i64>(written);
  });
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" i64 lxlibbletter(const lxauxmap* map, lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags,
                            lxglo* glo) {
  return apply_map({*map, LX_ID_BASE_LETTERS}, dst, room, src, srclen, flags, glo);
}

extern "C" i64 lxpCaseFold(const lxauxmap* map, lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  return apply_map({*map, LX_ID_CASE_FOLDING}, dst, room, src, srclen, flags, glo);
}
