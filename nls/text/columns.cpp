// Measuring, copying and padding text by display columns, and filling a field.

#include "lxo.h"
#include "nls/text/copy.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {
namespace {

// The functions for display columns walk a text by characters and weigh each by the columns that
// its encoding gives it. lxsCntDisp adds them up, lxoCpDisp copies until room or columns run out,
// and lxdprl measures its content first, since a left pad has to be written ahead of it. lxoPadStr
// reckons in bytes instead: it copies a text, if there is one, and fills the rest of the field
// with one repeated unit.
constexpr u32 kBlank = 0x20;

template <class Source>
u64 count_columns(Source& in, const Encoding& encoding, bool counts_shift_bytes) {
  u64 columns = 0;
  while (const Character character = in.peek()) {
    const bool shift_follows = in.advance(character) != 0;
    // A shift adds one column however many bytes it has: a character of two columns before a shift
    // counts as 3.
    columns += encoding.columns(character) + (counts_shift_bytes && shift_follows ? 1 : 0);
  }
  return columns;
}

/** Copies the characters that fit in the room and in `columns`; returns the columns left. */
template <class Source>
u64 copy_columns(Source& in, Writer& out, const Encoding& encoding, u64 columns, bool counts_shift_bytes = false) {
  while (const Character character = in.peek()) {
    const u32 needed = encoding.columns(character);
    // What is consumed beyond this point is shift bytes. A two-byte character taken at offset 4
    // ends at 6; if 7 bytes are consumed afterwards, one more column goes. The minimum below keeps
    // the unsigned count from wrapping.
    const u64 end = in.consumed() + character.width();
    if (needed > columns || !copy_character(character, in, out)) break;
    columns -= needed;
    if (counts_shift_bytes) columns -= std::min(columns, in.consumed() - end);
  }
  return columns;
}

/** Writes a text and its padding, each of which is a run of columns. */
class PaddedField {
 public:
  // The writer has no byte limit, so the caller's buffer must hold the bytes of all the columns
  // asked for, shifts included.
  PaddedField(u8* out, const lxhnd* handle, lxglo* glo)
      : encoding_{handle, glo}, out_{out, kUnlimited, handle}, glo_{glo} {
    const u32 code = encoding_.charset().pad_code;
    pad_character_ = encoding_.of_code(code != 0 ? code : kBlank);
  }

  [[nodiscard]] u64 columns_of(const Text& text) const {
    return encoding_.read(text, [&](auto in) { return count_columns(in, encoding_, false); });
  }

  /** Writes as much of the text as fits; returns the columns left. */
  u64 write(const Text& text, u64 columns) {
    return encoding_.read(text, [&](auto in) { return copy_columns(in, out_, encoding_, columns); });
  }

  /** Repeats the pad text, or else the pad character, until the next character of it is too wide. */
  void pad(const u8* pad_text, u64 columns) {
    const Text text{pad_text, pad_text != nullptr ? kUnlimited : 0, Nul::EndsText};
    // A null or empty pad text has period 0 and must not enter the loop, which would never end.
    // With 7 columns and a text of 3, the text is written twice and then as far as it fits in the
    // last column.
    if (const u64 period = columns_of(text); period != 0) {
      for (; columns >= period; columns -= period) write(text, period);
      columns = write(text, columns);
    } else {
      const u32 each = encoding_.columns(pad_character_);
      for (; columns >= each; columns -= each) out_.put(pad_character_);
    }
    fill_gap(columns);
  }

  /** Fills the column that a wide character left open. */
  void fill_gap(u64 columns) {
    // A pad character of more than one byte is not tried here: the column stays open and the
    // status reports it.
    if (columns != 0 && pad_character_.is_multibyte()) {
      glo_->status = LX_STATUS_PAD_TOO_WIDE;
      return;
    }
    for (; columns != 0; --columns) out_.put(pad_character_);
  }

  void close() {
    out_.shift_in();
    glo_->written = out_.written();
  }

 private:
  Encoding encoding_;
  Writer out_;
  lxglo* glo_;
  Character pad_character_;
};

i64 refuse_field(lxglo* glo) {
  glo->consumed = 0;
  glo->written = 0;
  return fail<i64>(glo, LX_STATUS_NO_ROOM);
}

/** Fills the rest of the writer's room with the pad byte, or with whole pad units. */
i64 fill_field(Writer& out, lxmcur* dst, u32 pad, const Encoding& encoding, lxglo* glo) {
  const Character filler =
      encoding.is(Scheme::Utf16) ? Character::unit(static_cast<u16>(pad)) : Character::byte(static_cast<u8>(pad));
  // Stops when no whole filler fits: 5 bytes take two UTF-16 units and leave the last byte as it
  // was.
  while (out.put(filler)) {
  }
  glo->written = out.commit(dst);
  return static_cast<i64>(glo->written);
}

/** The bytes that a text claims of its field. The closing shift-in of a terminated text is not among them. */
u64 claimed_length(const Text& text, const Encoding& encoding) {
  if (text.nul == Nul::IsData) return text.length - text.length % encoding.unit();
  const u64 length = length_before_nul(text.bytes, text.length, encoding.unit());
  const bool ends_shifting_in =
      encoding.is(Scheme::Shifting) && length != 0 && text.bytes[length - 1] == encoding.handle()->shift_in;
  return length - (ends_shifting_in ? 1 : 0);
}

i64 pad_text(lxmcur* dst, lxmcur* src, i64 srclen, u32 pad, u64 field_width, const Encoding& encoding, lxglo* glo) {
  const Nul nul = srclen == LXO_PAD_TERMINATED ? Nul::EndsText : Nul::IsData;
  const Text text = Text::at(src, static_cast<u64>(srclen), nul);
  Writer out{dst, field_width};
  const u64 width = out.room();
  const u64 length =
      claimed_length(nul == Nul::IsData ? Text{text.bytes, static_cast<u64>(srclen), nul} : text, encoding);
  const bool needs_shift = dst->shift_sensitive != 0 && text.shifted_out != out.shifted_out();
  // A shift at the start costs one byte, so a width of 10 then takes at most 9 bytes of text.
  // Width 0 is tested first, as 0 - 1 would wrap to a huge number.
  if (width == 0 || length > width - (needs_shift ? 1 : 0)) return refuse_field(glo);

  encoding.read(text, [&](auto in) {
    copy_characters(in, out);
    // Passes the terminator without copying it, before commit records how far the source was read.
    in.take_nul();
    commit(out, dst, in, src, glo);
  });
  // With separate cursors, a text that stays shifted out and leaves at most one byte of the width
  // gets neither shift-in nor padding. For a width of 10 this holds from 9 bytes on.
  if (src != dst && out.shifted_out() && length + 1 >= width) {
    glo->written = out.written();
    return static_cast<i64>(length);
  }
  out.shift_in();
  return fill_field(out, dst, pad, encoding, glo);
}

// The mode decides what the width means: bytes from the current position, or bytes from the start
// of dst. All refusals come before dst is changed.
i64 pad_alone(lxmcur* dst, i64 mode, u32 pad, u64 width, const Encoding& encoding, lxglo* glo) {
  if (mode == LXO_PAD_FROM_HERE && width > bytes_left(dst)) return refuse_field(glo);
  if (mode == LXO_PAD_FROM_START && width < bytes_passed(dst)) return refuse_field(glo);
  if (mode == LXO_PAD_FROM_HERE && width == 0 && is_shifted_out(dst)) return refuse_field(glo);
  glo->consumed = 0;
  if (dst->shift_sensitive != 0 && width != 0) lxmr2w(dst, glo);
  // With a width of 10, 4 bytes passed and 3 left, min(6, 3) gives 3. The refusal above keeps the
  // subtraction from wrapping.
  if (mode == LXO_PAD_FROM_START) width = std::min(width - bytes_passed(dst), bytes_left(dst));
  Writer out = Writer::unchecked(dst, width);
  out.shift_in();
  return fill_field(out, dst, pad, encoding, glo);
}

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxsCntDisp(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  const Encoding encoding{handle, glo};
  const bool counts_shift_bytes = (flags & LXS_SHIFT_COLUMNS) != 0;
  return encoding.read({text, length, nul_unless_exact(flags)}, [&](auto in) -> u32 {
    u64 columns = counts_shift_bytes ? in.consumed() : 0;
    if (encoding.is(Scheme::SingleByte)) {
      in.skip_all();
      columns = in.characters();
    } else {
      // In a text of exact length only the leading shift bytes count.
      columns += count_columns(in, encoding, counts_shift_bytes && in.ends_at_nul());
    }
    in.take_nul();
    glo->consumed = in.consumed();
    return static_cast<u32>(columns);
  });
}

extern "C" u64 lxoCpDisp(lxmcur* dst, u64 room, lxmcur* src, u64 srclen, u64 columns, u64 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  Writer out{dst, room};
  if (out.room() == 0) return 0;
  const Encoding encoding{src->handle, glo};
  const bool counts_shift_bytes = (flags & LXS_SHIFT_COLUMNS) != 0;
  return encoding.read(Text::at(src, srclen, nul_unless_exact(flags)), [&](auto in) {
    const bool has_columns = copy_columns(in, out, encoding, columns, counts_shift_bytes) != 0;
    // A NUL takes no column, except in AL16UTF16, at the start of shift-sensitive text, or through its shift-in.
    const bool nul_takes_column =
        encoding.is(Scheme::Utf16) || (in.kShifts && (in.consumed() == 0 || (counts_shift_bytes && out.shifted_out())));
    // A UTF-16 text that uses up all the columns therefore ends without its NUL.
    if (has_columns || !nul_takes_column) copy_terminator(in, out);
    return commit(out, dst, in, src, glo);
  });
}

// Returns where the padding begins: for the single-byte text abc in 5 columns, out for a left pad
// and out + 3 for a right one. Null means that the content filled or overran the columns;
// glo->written then still tells how much was written.
extern "C" u8* lxdprl(const u8* text, u64 length, u8* out, u64 columns, const u8* pad, u32 side, const lxhnd* handle,
                      lxglo* glo) {
  glo->status = LX_STATUS_OK;
  const Text content{text, length, has(handle, LX_HANDLE_SINGLE_BYTE) ? Nul::IsData : Nul::EndsText};
  PaddedField field{out, handle, glo};
  const u64 used = field.columns_of(content);
  if (used >= columns) {
    field.fill_gap(field.write(content, columns));
    field.close();
    return nullptr;
  }
  if (side != LXS_PAD_RIGHT) field.pad(pad, columns - used);
  field.write(content, used);
  if (side == LXS_PAD_RIGHT) field.pad(pad, columns - used);
  field.close();
  if (side != LXS_PAD_RIGHT) return out;
  return out + (is_unlimited(length) ? length_before_nul(text, length, terminator_size(handle)) : length);
}

// Without src, srclen is not a length but the mode for pad_alone. With src, the value
// LXO_PAD_TERMINATED means that a NUL ends the text.
extern "C" i64 lxoPadStr(lxmcur* dst, lxmcur* src, i64 srclen, u32 pad, u64 width, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  const Encoding encoding{dst->handle, glo};
  // A width of 10 characters in UTF-16 becomes 20 bytes. An unlimited width is left alone, since
  // the product would wrap.
  if ((flags & LXS_IN_CHARACTERS) != 0 && !is_unlimited(width)) width *= encoding.unit();
  return src != nullptr ? pad_text(dst, src, srclen, pad, width, encoding, glo)
                        : pad_alone(dst, srclen, pad, width, encoding, glo);
}
