// Case conversion between plain buffers, with its shortcuts for single-byte and UTF-8 text.

#include "lxh.h"
#include "lxo.h"
#include "nls/charset/codecs.h"
#include "nls/collation/collation_id.h"
#include "nls/text/casing.h"

namespace vornik::nls::text {
namespace {

/** Converts by the tables of a single-byte set and returns the bytes written. */
u64 convert_single_bytes(u8* dst, const u8* src, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  const Nul nul = nul_unless_exact(flags);
  // Bytes are converted front to back, so a destination that starts inside the source would
  // overwrite text not yet read. With `src` at 100, `dst` at 102 and length 5, the text is first
  // moved to 102 and then converted in place.
  if (nul == Nul::IsData && src < dst && static_cast<u64>(dst - src) < length)
    src = static_cast<u8*>(std::memmove(dst, src, length));
  const Encoding encoding{handle, glo};
  const CaseKind kind = (flags & LXS_INITCAP) != 0 ? CaseKind::Initcap
                        : (flags & LXS_UPPER) != 0 ? CaseKind::Upper
                                                   : CaseKind::Lower;
  Source in{{src, length, nul}, SingleByteWalker{}};
  // The room equals the text length, so the destination must hold `length` bytes; lxpsCnvCase
  // ensures this by passing the shorter of its two sizes.
  Writer out{dst, length, handle};
  convert_text(in, out, SimpleCasing{encoding, kind});
  copy_terminator(in, out);
  return out.written();
}

/** One case for UTF8, by the tables of AL32UTF8: only those know the letters that UTF8 writes as two halves. */
class Utf8Casing {
 public:
  Utf8Casing(const SimpleCasing& simple, lxglo* glo) : simple_{simple}, glo_{glo} {}

  void convert_run(Source<ClassTableWalker>& in, Writer& out) const { simple_.convert_run(in, out); }

  bool convert(Character character, Source<ClassTableWalker>& in, Writer& out) {
    if (!character.is_multibyte()) return simple_.convert(character, in, out);
    if (!starts_high_half(character.bytes())) return replace(character, in_case(character), in, out);
    // The look ahead runs on a copy: `in` must stay before the high half until `replace` has
    // written the result, so that a character without room is left whole in the source.
    Source rest = in;
    rest.advance(character);
    const Character low = rest.peek();
    if (!starts_low_half(low.bytes())) return replace(character, character, in, out);
    const Character pair = character.followed_by(low);
    // The two halves become one code point for the lookup and two halves again for the output.
    // U+10428, in UTF8 ED A0 81 ED B0 A8, is looked up as F0 90 90 A8, and `in` then moves over
    // all six bytes at once.
    return replace(pair, recoded(in_case(recoded(pair, Codec::Utf8, Codec::Al32Utf8)), Codec::Al32Utf8, Codec::Utf8),
                   in, out);
  }

 private:
  /** Without AL32UTF8 the set's own tables serve. */
  Character in_case(Character character) {
    // The lookup waits for the first character that needs it, and its result is kept, the fallback
    // included, so a missing set is asked for once.
    if (tables_ == nullptr) tables_ = lxhci2h(LXCS_ID_AL32UTF8, glo_);
    if (tables_ == nullptr) {
      tables_ = &simple_.encoding().charset();
      // A missing AL32UTF8 is no failure of the conversion, so a status left by the lookup is
      // cleared.
      glo_->status = LX_STATUS_OK;
    }
    return multibyte_in_case(*tables_, simple_.letter_case(), character);
  }

  [[nodiscard]] Character recoded(Character character, Codec from, Codec to) const {
    const lxcsobj& charset = simple_.encoding().charset();
    const u32 unicode = decode_character(from, charset, character.bytes(), character.width());
    return Character::written_by(
        [&](u8* out) { return encode_character(to, charset, out, unicode, LXCS_REPLACE_MULTIBYTE).length; });
  }

  SimpleCasing simple_;
  lxglo* glo_;
  const lxcsobj* tables_ = nullptr;
};

/** Converts UTF-8 text of exact length by the set's own tables. `flag` must name one case. */
u64 convert_utf8(Writer out, const u8* src, u64 srclen, u32 flag, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->written = 0;
  if (srclen == 0) return 0;
  if (out.room() == 0) return fail(glo, LX_STATUS_NO_ROOM);
  // Two cases together, such as upper and lower, are refused here, whereas the route through
  // cursors picks one of them.
  if (!std::has_single_bit(flag)) return fail(glo, LX_STATUS_NO_MAPPING);

  const Encoding encoding{handle, glo};
  const CaseKind kind = flag == LXS_UPPER ? CaseKind::Upper : flag == LXS_LOWER ? CaseKind::Lower : CaseKind::Initcap;
  SimpleCasing casing{encoding, kind};
  Source in{{src, srclen, Nul::IsData}, ClassTableWalker{encoding.charset()}};
  if (encoding.charset().id == LXCS_ID_UTF8 && kind != CaseKind::Initcap) {
    convert_text(in, out, Utf8Casing{casing, glo});
  } else {
    convert_text(in, out, casing);
  }
  if (lacks_room(in, out)) out.mark_cut();
  out.report_cut(glo);
  return glo->written = out.written();
}

/** Makes room to close the run of a full buffer: takes back its last character, and a shift-out byte left alone. */
void take_back_last(lxmcur* dst, const lxmcur* src, lxglo* glo) {
  const u64 width = std::min<u64>(dst->handle->width, bytes_passed(dst));
  dst->current -= width;
  // With its only character gone, the run would be an empty pair of shift bytes, so its shift-out
  // goes as well and no closing byte is needed.
  if (dst->current != dst->start && dst->current[-1] == dst->handle->shift_out) {
    --dst->current;
    dst->shift_state = LX_SHIFTED_IN;
  }
  // A source that is no longer shifted out has also passed its shift-in, which must be given back
  // with the character. After a shift-out and three double-byte characters, 7 bytes consumed
  // become 5; with the shift-in passed as well, 8 become 5.
  glo->consumed -= std::min(glo->consumed, width + (is_shifted_out(src) ? 0 : 1));
  report_characters(glo, glo->chars_consumed - 1, glo->chars_written - 1);
  glo->status = LX_STATUS_NO_ROOM;
}

/** Closes a shifted-out run and terminates the output where the flags ask for it and it fits. */
void close_output(lxmcur* dst, u32 flags, lxglo* glo) {
  const Character nul = Character::nul(terminator_size(dst->handle));
  const bool is_terminated =
      bytes_passed(dst) >= nul.width() && Character::at(dst->current - nul.width(), nul.width()) == nul;
  Writer out{dst, kUnlimited};
  // The closing shift-in has to precede the NUL, which belongs outside the run.
  out.shift_in();
  const bool adds_nul = (flags & LXS_NUL_TERMINATED) != 0 && !is_terminated && out.put(nul);
  if (adds_nul && dst->shift_sensitive == 0) ++glo->chars_written;
  out.commit(dst);
}

u64 convert_through_cursors(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle,
                            lxcollid collation, lxglo* glo) {
  lxmcur in;
  lxmcur out;
  const u64 leading_shifts = lxmcpen(src, srclen, &in, handle, glo);
  lxmopen(dst, dstsize, &out, handle, glo, LX_CURSOR_WRITE);
  lxpoCnvCase(&out, dstsize, &in, srclen - leading_shifts, flags, collation, glo);
  // The conversion counted from behind the leading shift bytes; with them added back, `consumed`
  // counts from `src`.
  glo->consumed += leading_shifts;
  // A full buffer has no byte left for the shift-in, so the last character must go before
  // `close_output` runs.
  if (is_shifted_out(&out) && bytes_left(&out) == 0) take_back_last(&out, &in, glo);
  close_output(&out, flags, glo);
  return glo->written = bytes_passed(&out);
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxpsCnvCase(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle,
                           u32 collation, lxglo* glo) {
  // The shortcuts use no sort data, so they are open only to a binary conversion that names a
  // case.
  if ((flags & LXS_CASE_MASK) != 0 && (flags & LXS_BINARY) != 0) {
    if (has(handle, LX_HANDLE_SINGLE_BYTE))
      return convert_single_bytes(dst, src, std::min(srclen, dstsize), flags, handle, glo);
    // convert_utf8 takes a NUL as data, so only text of exact length may go there.
    if (has(handle, LX_HANDLE_UTF8_FAMILY) && (flags & LXS_EXACT_LENGTH) != 0)
      return convert_utf8({dst, dstsize, handle}, src, srclen, flags & LXS_CASE_MASK, handle, glo);
  }
  return convert_through_cursors(dst, dstsize, src, srclen, flags, handle, collation, glo);
}

extern "C" u64 lxsCnvCase(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle, lxglo* glo) {
  return lxpsCnvCase(dst, dstsize, src, srclen, flags, handle, collation_of(handle), glo);
}

extern "C" u64 lxsCnvCase2(u8* dst, u64 dstsize, const u8* src, u64 srclen, u32 flags, const lxhnd* handle,
                           u32 collation, lxglo* glo) {
  const lxcollid id = resolve_collation(handle, collation, glo);
  return id == LX_COLLATION_ERROR ? 0 : lxpsCnvCase(dst, dstsize, src, srclen, flags, handle, id, glo);
}

extern "C" u8* lxsCnvSimple(u8* dst, const u8* src, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  convert_single_bytes(dst, src, length, flags, handle, glo);
  return dst;
}

extern "C" u64 lxsbcpu(u8* dst, const u8* src, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  const Encoding encoding{handle, glo};
  Writer out{dst, kUnlimited, handle};
  // Nothing bounds either side: the source must end in a NUL, and the destination must have room
  // for the whole result with that NUL.
  encoding.read<PairWalker>({src, kUnlimited, Nul::EndsText}, [&](auto in) {
    convert_text(in, out, SimpleCasing{encoding, CaseKind::Upper});
    copy_terminator(in, out);
    glo->consumed = in.consumed();
  });
  return out.written();
}
