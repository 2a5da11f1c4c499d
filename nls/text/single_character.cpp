// Writing, copying and converting one character at a cursor.

#include "lxo.h"
#include "nls/text/encoding.h"
#include "nls/text/writer.h"

namespace vornik::nls::text {
namespace {

constexpr u32 kTwinFlags = LXS_TO_SINGLE_BYTE | LXS_TO_MULTIBYTE;
constexpr u32 kConvertingFlags = LXS_LOWER | LXS_UPPER | kTwinFlags;

Writer writer_at(const lxmcur* cursor, u64 room, u32 flags) {
  return (flags & LXS_UNCHECKED) != 0 ? Writer::unchecked(cursor) : Writer{cursor, room};
}

/** Writes one character at the cursor and returns the bytes it took; 0 and status 6 when it does not fit. */
u64 write(Writer out, Character character, lxmcur* cursor, lxglo* glo) {
  out.put(character);
  out.report_cut(glo);
  return out.commit(cursor);
}

Character multibyte_twin(const Encoding& encoding, Character character) {
  if (character.is_multibyte() || encoding.is(Scheme::SingleByte)) return character;
  const Character twin =
      Character::written_by([&](u8* out) { return lxcss2m(&encoding.charset(), out, character[0]); });
  return twin.is_nul() ? character : twin;
}

Character single_byte_twin(const Encoding& encoding, Character character) {
  if (!character.is_multibyte()) return character;
  const u8 twin = lxcsm2s(&encoding.charset(), character.bytes(), character.width());
  return twin == 0 ? character : Character::byte(twin);
}

Character converted(const Encoding& encoding, Character character, u32 flags) {
  if ((flags & LXS_TO_MULTIBYTE) != 0) return multibyte_twin(encoding, character);
  if ((flags & LXS_TO_SINGLE_BYTE) != 0) return single_byte_twin(encoding, character);
  if ((flags & LXS_KEEP_SOURCE) != 0) return character;
  if ((flags & LXS_UPPER) != 0) return encoding.in_case(LetterCase::Upper, character);
  return (flags & LXS_LOWER) != 0 ? encoding.in_case(LetterCase::Lower, character) : character;
}

/** Writes what stands for the source's next character and, unless the flags keep it, moves the source past that. */
template <class Source>
u64 transfer(Character result, Writer out, lxmcur* dst, Source in, lxmcur* src, u32 flags, lxglo* glo) {
  const u64 written = write(out, result, dst, glo);
  if (written != 0 && (flags & LXS_KEEP_SOURCE) == 0) {
    in.next();
    in.commit(src);
    glo->consumed = in.consumed();
  }
  return written;
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" i64 lxoWriChar(lxmcur* cursor, i32 byte, u64, lxglo*) {
  Writer out = Writer::unchecked(cursor);
  out.put(Character::byte(static_cast<u8>(byte)));
  return static_cast<i64>(out.commit(cursor));
}

extern "C" u64 lxoWriWChar(lxmcur* cursor, i32 code, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  const Character character = cursor->single_byte != 0
                                  ? Character::byte(static_cast<u8>(code))
                                  : Character::of_code(static_cast<u32>(code), terminator_size(cursor->handle));
  return write(writer_at(cursor, kUnlimited, flags), character, cursor, glo);
}

extern "C" u64 lxoCpChar(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  if ((flags & kConvertingFlags) != 0) return lxoCvChar(dst, room, src, srclen, flags, glo);
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  return Encoding{src->handle, glo}.read(Text::with_slack_at(src, srclen, Nul::IsData), [&](auto in) -> u64 {
    const Character character = in.peek();
    if (!character) return in.left() == 0 ? 0 : fail(glo, LX_STATUS_INCOMPLETE);
    const u64 written = transfer(character, writer_at(dst, room, flags), dst, in, src, flags, glo);
    // Without shift bytes a character counts as consumed even where the source stays.
    if (dst->shift_sensitive == 0) glo->consumed = written;
    return written;
  });
}

extern "C" u64 lxoCvChar(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  if ((flags & kTwinFlags) != 0) flags &= ~u32{LXS_KEEP_SOURCE | LXS_UNCHECKED};
  const Encoding encoding{src->handle, glo};
  return encoding.read<PairWalker>(Text::with_slack_at(src, srclen, Nul::IsData), [&](auto in) -> u64 {
    const Character character = in.peek();
    if (!character) return 0;
    return transfer(converted(encoding, character, flags), writer_at(dst, room, flags), dst, in, src, flags, glo);
  });
}

extern "C" u32 lxoCnvCh2Wide(lxmcur* cursor, u32 kind, lxglo* glo) {
  if (kind != LXS_UPPER && kind != LXS_LOWER) return 0;
  if (cursor->single_byte == 0) return kind == LXS_UPPER ? lxm2wux(cursor, glo) : lxm2wlx(cursor, glo);
  if (bytes_left(cursor) == 0) return 0;
  return (kind == LXS_UPPER ? upper_table(cursor->handle, glo) : lower_table(cursor->handle, glo))[*cursor->current];
}
