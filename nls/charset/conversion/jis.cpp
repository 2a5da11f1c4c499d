// Conversion from and to the ISO-2022-JP sets 9994 and 9995, by way of UTF-16 units.

#include "lxg.h"
#include "nls/charset/conversion/iso2022.h"
#include "nls/charset/conversion/jis_text.h"
#include "nls/charset/conversion/piece.h"
#include "nls/charset/conversion/same_set.h"
#include "nls/charset/conversion/units.h"
#include "src/support/exported_table.h"
#include "src/support/heap.h"

namespace vornik::nls {
namespace {

/** Stores the units that a reader has decoded. None of the tables holds U+FFFD, so that is a replacement. */
struct UnitWriter {
  // One unit is all that a character needs here. The loop checks this before it calls write(),
  // which can therefore store without a test and never refuses.
  static u32 least_room() { return kUnitSize; }

  static Fit write(Output& output, const Character& character) {
    output.write(character.bytes, kUnitSize, 1);
    output.lossy |= load<u16>(character.bytes) == kReplacementCharacter;
    return Fit::Written;
  }

  // Units carry no shift state, so there is nothing to close, resume or suspend.
  static bool close(Output&) { return true; }
  static u32 closing_room() { return 0; }
  static void resume(const lxglo&) {}
  static void suspend(lxglo&) {}
};

}  // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses its primary template, and ahead of every use of Decoding::run(), which would
// otherwise instantiate the empty Shortcut.
template <>
struct Shortcut<jis::Reader, UnitWriter> {
  Shortcut(const jis::Reader&, const UnitWriter&) {}
  static void run(const jis::Reader& reader, Input& input, UnitWriter, Output& output) {
    reader.read_run(input, output);
  }
};

namespace {

using Decoding = Conversion<jis::Reader, UnitWriter>;
using Encoder = Conversion<TextReader, jis::Writer>;

u64 finish(const Decoding& decoding, lxglo* glo) {
  // A bad escape replaces LX_STATUS_INCOMPLETE but not LX_STATUS_NO_ROOM, which tells the caller
  // to come back with a larger buffer.
  if (decoding.reader.met_invalid_escape() && glo->status != LX_STATUS_NO_ROOM) glo->status = LX_STATUS_BAD_ESCAPE;
  report_loss(decoding.output, glo);
  glo->chars_written = decoding.output.characters();
  return decoding.output.written();
}

Encoder encoder_of(const lxcsobj& cs, Input units, Output output) {
  return {TextReader(Encoding::native()), units, jis::Writer(cs), output};
}

u64 finish(Encoder& encoder, bool all_fit, lxglo* glo) {
  // When the text did not fit, close() is not even called, and the output ends after the last
  // character written. A text that fits but leaves no room for closing gets the same status.
  if (!all_fit || !encoder.writer.close(encoder.output)) glo->status = LX_STATUS_NO_ROOM;
  report_loss(encoder.output, glo);
  return encoder.output.written();
}

/** Room for the units of a text and of the bytes that wait before it: no byte gives more than one. */
class Pivot {
 public:
  // Sized in units, while size() gives bytes: a source of 100 bytes gets 100 + LX_PENDING_MAX
  // units and twice as many bytes. The allocation can fail, so test the object before using
  // data().
  explicit Pivot(u64 source_bytes) : units_(source_bytes + LX_PENDING_MAX), block_(units_) {}

  explicit operator bool() const { return static_cast<bool>(block_); }
  u16* data() const { return block_.data(); }
  u64 size() const { return units_ * kUnitSize; }
  // Limits the size for interfaces that take 32 bits; a plain cast would wrap a very large pivot
  // to a small number.
  u32 size32() const { return static_cast<u32>(std::min<u64>(size(), ~u32{0})); }

 private:
  u64 units_;
  HeapBlock<u16> block_;
};

/** Writes the units of a pivot. The verdict on the way into the pivot stays unless this half has one too. */
u64 write_units(const lxcsobj& to, Input units, Output output, lxglo* glo) {
  // The second half overwrites both fields, so the verdict of the first is set aside and the
  // status starts afresh.
  const u64 consumed = glo->consumed;
  const u32 status = std::exchange(glo->status, LX_STATUS_OK);
  u64 written = 0;
  if (is_native_utf16(to)) {
    copy_whole_characters(to, units, output);
    if (units.left() > 0) glo->status = LX_STATUS_NO_ROOM;
    glo->chars_written = output.characters();
    written = output.written();
  } else {
    written = units_to_text(&to, units, output, 0, glo);
  }
  // If this half fails, its count is of pivot units, which says nothing about bytes of the source,
  // so 0 is reported instead.
  glo->consumed = glo->status == LX_STATUS_OK ? consumed : 0;
  if (glo->status == LX_STATUS_OK) glo->status = status;
  return written;
}

bool has_jis_side(const lxcsobj* a, const lxcsobj* b) {
  return a != nullptr && b != nullptr && either_is(a, b, is_jis);
}

}  // namespace

// Any stop but the end of the source or a cut is reported as a lack of room. `consumed` receives
// bytes here, and units in units_to_jis().
u64 jis_to_units(const lxcsobj& cs, Input input, Output output, u64* consumed, lxglo* glo) {
  Decoding decoding{jis::Reader(cs, jis::Reader::Skips::ToNextEscape, glo), input, {}, output};
  const Stop stop = decoding.run_whole();
  if (stop != Stop::SourceEnd) glo->status = stop == Stop::Cut ? LX_STATUS_INCOMPLETE : LX_STATUS_NO_ROOM;
  report_count(consumed, decoding.input.taken());
  return finish(decoding, glo);
}

u64 units_to_jis(const lxcsobj& cs, Input input, Output output, u64* consumed, lxglo* glo) {
  Encoder encoder = encoder_of(cs, input, output);
  const bool all_fit = encoder.run() != Stop::Full;
  // The character count equals the units taken, because Encoding::native() gives a pair, 4 bytes
  // long, the weight 2 and any other unit 1.
  report_count(consumed, encoder.input.characters());
  // Read before finish() closes the writer, so it covers the characters of the text and nothing
  // that closing adds.
  glo->chars_written = encoder.output.characters();
  return finish(encoder, all_fit, glo);
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

VORNIK_DEFINE_TABLE(JISROMAN_ESCSEQ, jis::kToRoman);
VORNIK_DEFINE_TABLE(JISX0208_ESCSEQ, jis::kToKanji);
VORNIK_DEFINE_TABLE(JISX0212_ESCSEQ, jis::kToSupplementaryKanji);
VORNIK_DEFINE_TABLE(HALF_WIDTH_KATAKANA_ESCSEQ, jis::kToKatakana);
VORNIK_DEFINE_TABLE(lxcs2olHWMapping, tabulate<jis::kGraphicCount>(jis::katakana_value));

extern "C" {

const u8 LXCS2_ASCII_JISROMAN = jis::kRoman;
const u8 LXCS2_JISX0208 = jis::kKanji;
const u8 LXCS2_JISX0212 = jis::kSupplementaryKanji;
const u8 LXCS2_HALF_WIDTH_KATAKANA = jis::kKatakana;
const u8 LXCS2_SEQUENCE_INCOMPLETE = jis::kIncomplete;
const u8 LXCS2_INVALID_SEQUENCE = jis::kInvalid;

// Converts in two halves, source to units in a pivot and units to target, and skips the first when
// the source is units already. Sets are compared by id, so two objects of the same set are copied
// too.
u64 lxg2olcnv(void* dst, const lxcsobj* dstcs, u64 dstsize, const u8* src, const lxcsobj* srccs, u64 srclen,
              lxglo* glo) {
  clear_verdict(glo);
  glo->chars_written = 0;
  if (!has_jis_side(srccs, dstcs)) return fail(glo, LX_STATUS_NO_CHARSET);
  if (srccs->id == dstcs->id) return copy_unconverted(dst, dstsize, src, srclen, glo);
  if (is_native_utf16(*srccs)) {
    // Whole units only, so 7 bytes count as 6. write_units() keeps this value if all goes well and
    // puts 0 in its place if not.
    glo->consumed = srclen - srclen % kUnitSize;
    return write_units(*dstcs, {src, srclen}, {dst, dstsize}, glo);
  }
  const Pivot pivot(srclen);
  if (!pivot) return fail(glo, LX_STATUS_NO_MEMORY);
  const u64 length = text_to_units(srccs, {src, srclen}, {pivot.data(), pivot.size()}, glo);
  // With no units there is nothing to write, and the status of the first half stands.
  return length == 0 ? 0 : write_units(*dstcs, {pivot.data(), length}, {dst, dstsize}, glo);
}

// The variant for a text in pieces: src and srclen are passed on by address, so the functions
// below can report how far they got. One side is a JIS set, and which one decides the path.
u64 lxg2olcvp(void* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen, u64,
              lxglo* glo) {
  clear_verdict(glo);
  glo->chars_written = 0;
  if (!has_jis_side(srccs, dstcs)) return fail(glo, LX_STATUS_NO_CHARSET);
  if (srccs->id == dstcs->id) return copy_unconverted(dst, dstsize, *src, *srclen, glo);
  if (*srclen == 0) return 0;
  const Pivot pivot(*srclen);
  if (!pivot) return fail(glo, LX_STATUS_NO_MEMORY);
  if (!is_jis(*srccs)) {
    return lxg2olcvpu2t(src, srccs, srclen, static_cast<u8*>(dst), dstcs, dstsize, pivot.data(), pivot.size32(), 0,
                        glo);
  }
  const u64 length = lxg2olcvpt2u(pivot.data(), pivot.size32(), src, srccs, srclen, 0, glo);
  return length == 0 ? 0 : write_units(*dstcs, {pivot.data(), length}, {dst, dstsize}, glo);
}

u32 lxg2olt2u(u16* dst, u32 dstbytes, const u8* src, const lxcsobj* cs, u32 srclen, u64, lxglo* glo) {
  clear_verdict(glo);
  if (cs == nullptr || !is_jis(*cs)) return fail(glo, LX_STATUS_NO_CHARSET);
  // Set ahead of the conversion, so that even an empty text gets this status when there is no
  // destination. finish() does not replace it with LX_STATUS_BAD_ESCAPE.
  if (dstbytes == 0) glo->status = LX_STATUS_NO_ROOM;
  return jis_to_units(*cs, {src, srclen}, {dst, dstbytes}, nullptr, glo);
}

u32 lxg2olu2t(u8* dst, const lxcsobj* cs, u32 dstsize, const u16* src, u32 srcunits, u64, lxglo* glo) {
  clear_verdict(glo);
  if (cs == nullptr || !is_jis(*cs)) return fail(glo, LX_STATUS_NO_CHARSET);
  // kUnitSize is 64 bits wide, so the product cannot overflow for any u32 count.
  return units_to_jis(*cs, {src, srcunits * kUnitSize}, {dst, dstsize}, nullptr, glo);
}

u32 lxg2olcvpt2u(u16* dst, u32 dstbytes, const u8** src, const lxcsobj* cs, u32* srclen, u64, lxglo* glo) {
  // Returns before the verdict is cleared, so the area still holds what the previous call left.
  if (*srclen == 0 || dstbytes == 0) return 0;
  clear_verdict(glo);
  if (cs == nullptr || !is_jis(*cs)) return fail(glo, LX_STATUS_NO_CHARSET);
  Decoding decoding{jis::Reader(*cs, jis::Reader::Skips::Everything, glo), {*src, *srclen}, {}, {dst, dstbytes}};
  Piece(decoding, LXG_PIECE_MORE, {}, *glo).convert();
  report_piece(decoding.input, decoding.output, src, srclen, glo);
  return finish(decoding, glo);
}

// Fills the caller's pivot over and over through lxgcvp() and encodes each filling. One encoder
// serves all rounds, so its escape state and its output run on from one to the next.
u32 lxg2olcvpu2t(const u8** src, const lxcsobj* srccs, u32* srclen, u8* dst, const lxcsobj* dstcs, u32 dstsize,
                 u16* pivot, u32 pivotsize, u64, lxglo* glo) {
  clear_verdict(glo);
  if (dstcs == nullptr || !is_jis(*dstcs) || either_is(srccs, nullptr, is_jis)) return fail(glo, LX_STATUS_NO_CHARSET);
  // A pivot that cannot hold one unit would never let the loop advance.
  if (pivotsize < kUnitSize) return fail(glo, LX_STATUS_NO_ROOM);
  Encoder encoder = encoder_of(*dstcs, {pivot, 0}, {dst, dstsize});
  bool all_fit = true;
  // Once the room has ended the rest is still read, so that the next piece starts in the right state.
  do {
    // An odd pivot size is rounded down to whole units: 1001 bytes are used as 1000.
    const i64 length = lxgcvp(reinterpret_cast<u8*>(pivot), built_in_charset(lxdlucs),
                              pivotsize - pivotsize % kUnitSize, src, srccs, srclen, LXG_PIECE_MORE, glo);
    if (length == kPieceFailed) return 0;
    encoder.input = Input(pivot, static_cast<u64>(length));
    // After the first lack of room the encoder is not run again, since a shorter character later
    // on might still fit and leave a gap in the text.
    all_fit = all_fit && encoder.run() != Stop::Full;
  } while (glo->status == LX_STATUS_NO_ROOM);
  glo->chars_written = 0;
  return finish(encoder, all_fit, glo);
}

}  // extern "C"
