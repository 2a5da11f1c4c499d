// Conversion of whole buffers that is bounded by bytes and by characters on both sides.

#include "lxg.h"
#include "nls/charset/conversion/counts.h"
#include "nls/charset/conversion/same_set.h"
#include "nls/charset/conversion/units.h"
#include "nls/charset/conversion/whole_buffer.h"

namespace vornik::nls {
namespace {

// ---- To and from units ----

template <class Count>
u64 refuse(const Counts<Count>& counts, lxgstatus status, lxglo* glo) {
  // Each non-null count is overwritten with zero, so a caller who wants to try again must set its
  // bounds anew.
  counts.report_nothing();
  glo->consumed = 0;
  return fail(glo, status);
}

// The other side is already native units, so the set must be given and must not be native UTF-16
// itself. ISO-2022 sets and the repertoire index fail is_plain(), and a family that names native
// UTF-16 is turned down whatever the set.
bool converts_with_units(const lxcsobj* cs, lxgfamily family) {
  return cs != nullptr && is_plain(*cs) && !is_native_utf16(*cs) && family != LXG_FAMILY_NATIVE_UTF16;
}

/** A family that names a byte order holds over the set; every other family is what the set itself says. */
Encoding encoding_of(const lxcsobj& cs, lxgfamily family) {
  Encoding encoding(cs);
  // The codec alone changes: pair_length and replaces_by_value stay as the constructor derived
  // them from the set, while has_units() answers for the new codec.
  if (family == LXG_FAMILY_AL16UTF16) encoding.codec = Codec::Utf16Be;
  if (family == LXG_FAMILY_AL16UTF16LE) encoding.codec = Codec::Utf16Le;
  return encoding;
}

// Returns units, not bytes. When both destination counts are null or zero the text is measured and
// not stored. When both source counts are null nothing says where the text ends, so the call
// reports zeros with LX_STATUS_OK.
template <class Count>
u64 counted_to_units(void* dst, const u8* src, const lxcsobj* cs, lxgfamily family, const Counts<Count>& counts,
                     lxglo* glo) {
  clear_verdict(glo);
  if (!converts_with_units(cs, family)) return refuse(counts, LX_STATUS_NO_CHARSET, glo);
  if (!counts.bounds_source()) return refuse(counts, LX_STATUS_OK, glo);

  const Encoding from = encoding_of(*cs, family);
  const auto [stop, input, output] = decode_plain(from, counts.input(src), counts.output_or_count(dst), glo);
  if (stop == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  // A character cut off at the end gets a status of its own for these two codecs; for the others
  // the caller can tell it from the consumed count.
  if (stop == Stop::Cut && (from.codec == Codec::Al32Utf8 || from.codec == Codec::Utf8)) {
    glo->status = LX_STATUS_INCOMPLETE;
  }
  glo->consumed = input.taken();
  // While measuring a set of this codec, the source's character count receives the characters of
  // the output, not those of the input.
  const bool reports_units = output.is_counting() && from.codec == Codec::SupplementaryTable;
  counts.report_source(input.taken(), reports_units ? output.characters() : input.characters());
  // After a mere measurement the destination counts keep their null or zero, and the size is in
  // the return value alone.
  if (!output.is_counting()) counts.report_destination(output);
  return output.written() / kUnitSize;
}

// The reverse of counted_to_units(): returns bytes, and glo->consumed is in units. The family may
// carry LXG_FAMILY_MORE_FOLLOWS on top of its value.
template <class Count>
u64 counted_from_units(u8* dst, const void* src, const lxcsobj* cs, u32 family, const Counts<Count>& counts,
                       lxglo* glo) {
  const bool more_follows = (family & LXG_FAMILY_MORE_FOLLOWS) != 0;
  // The flag has to go before the family is compared, because the checks below test for equality
  // and would not recognise a family with an extra bit.
  family &= ~LXG_FAMILY_MORE_FOLLOWS;
  clear_verdict(glo);
  if (!converts_with_units(cs, family)) return refuse(counts, LX_STATUS_NO_CHARSET, glo);
  if (!counts.bounds_source()) return refuse(counts, LX_STATUS_OK, glo);

  const Encoding to = encoding_of(*cs, family);
  // Both source bounds become one number of whole units. With 7 bytes and no character bound that
  // is 3 units; with 7 bytes and 2 characters it is 2. The input below therefore needs no
  // character budget.
  const u64 units = std::min(bound_of(counts.source_bytes) / kUnitSize, bound_of(counts.source_characters));
  const PairRules pairs{.together = joins_pairs(*cs),
                        .waits = more_follows && (joins_pairs(*cs) || is_shift_sensitive(*cs))};
  TextConversion conversion{
      TextReader(Encoding::native(), pairs), {src, units * kUnitSize}, TextWriter(to), counts.output_or_count(dst)};
  Output& output = conversion.output;
  // Decided before the run, while input and output still stand at their start. The cheap
  // conditions come first, so reports_encoding_loss() is not called for a target in units, nor
  // when a single-byte set is merely measured.
  const bool reports_loss = !to.has_units() && !(output.is_counting() && is_single_byte(*cs)) &&
                            reports_encoding_loss(*cs, conversion.input, output, *glo);
  if (conversion.run() == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  // Must precede the reports below, so that whatever the writer adds at the end is part of
  // output.written().
  conversion.writer.close(output);

  if (reports_loss) report_loss(output, glo);
  // Units here, bytes in the source's byte count: after 6 bytes, consumed and the character count
  // are 3 and the byte count is 6.
  glo->consumed = conversion.input.taken() / kUnitSize;
  counts.report_source(conversion.input.taken(), glo->consumed);
  if (!output.is_counting()) counts.report_destination(output);
  return output.written();
}

// ---- Between any two sets ----

/** Runs a conversion to its end and closes the output. */
Stop finish(TextConversion& conversion, lxglo* glo) {
  // run_whole() rather than run(), so that a text which exactly fills the room is not called too
  // long because of a closing control sequence.
  const Stop stop = conversion.run_whole();
  conversion.writer.close(conversion.output);
  report_loss(conversion.output, glo);
  // Input left over for any reason but a cut means that room or a budget ran out. What a cut means
  // is left to the caller, which gets the stop back for that.
  if (stop != Stop::Cut && conversion.input.is_unfinished()) glo->status = LX_STATUS_NO_ROOM;
  return stop;
}

// For one and the same set on both sides: whole characters are copied within all four bounds, and
// nothing is decoded into another set.
u64 copy_counted(const lxcsobj& cs, u8* dst, const u8* src, const Counts<u64>& counts, lxglo* glo) {
  Input input = counts.input(src);
  Output output = counts.output(dst);
  const CopyEnd end = copy_whole_characters(cs, input, output);
  // Leftover input has two causes, and end.cut tells them apart: the source ends inside a
  // character, or a bound was reached.
  if (input.is_unfinished()) glo->status = end.cut ? LX_STATUS_INCOMPLETE : LX_STATUS_NO_ROOM;
  if (Encoding(cs).has_units()) glo->consumed = input.taken();
  counts.report(input, output);
  return output.written();
}

// Reached when either set is null. Without a set every byte counts as one character on both sides,
// so the smallest of the four bounds decides: 10 bytes of source with room for 6 and no character
// bounds copy 6.
u64 copy_without_set(u8* dst, const u8* src, const Counts<u64>& counts, lxglo* glo) {
  Input input = counts.input(src);
  Output output = counts.output(dst);
  const u64 count = std::min({input.left(), input.allowance(), output.room(), output.allowance()});
  // The test keeps null buffers of size zero away from memmove, for which they are undefined.
  // memmove, not memcpy, allows source and destination to overlap.
  if (count != 0) std::memmove(dst, src, count);
  input.take(count, count);
  output.advance(count, count);
  counts.report(input, output);
  return fail(glo, LX_STATUS_COPIED, count);
}

// Exactly one side is native UTF-16 here, since lxgcnvc() has already dealt with equal sets. The
// side in units is read or written as u16 and so must lie at an even address.
u64 convert_counted_native(u8* dst, const lxcsobj& to, const u8* src, const lxcsobj& from, const Counts<u64>& counts,
                           lxglo* glo) {
  const bool encodes = is_native_utf16(from);
  if (is_odd_address(encodes ? src : dst)) return fail(glo, LX_STATUS_ODD_ADDRESS);
  // counted_to_units() returns units and this function bytes: 5 units become 10. In the other
  // direction it is glo->consumed that comes back in units and is scaled below.
  const u64 written = encodes ? counted_from_units(dst, src, &to, LXG_FAMILY_OF_SET, counts, glo)
                              : counted_to_units(dst, src, &from, LXG_FAMILY_OF_SET, counts, glo) * kUnitSize;
  if (encodes) glo->consumed *= kUnitSize;
  if (glo->status == LX_STATUS_NO_CHARSET) glo->status = LX_STATUS_COPIED;
  return written;
}

u64 convert_counted(u8* dst, const lxcsobj& to, const u8* src, const lxcsobj& from, const Counts<u64>& counts,
                    lxglo* glo) {
  // Into AL16UTF16LE, and from one byte order into the other, a bound may fall between the halves of a pair.
  const bool swaps = is_ordered_utf16(from) && is_ordered_utf16(to);
  const bool together = keeps_pairs(from, to) && !swaps && to.id != LXCS_ID_AL16UTF16LE;
  TextConversion conversion{TextReader(Encoding(from), {.together = together}),
                            without_odd_byte(from, counts.input(src)), TextWriter(Encoding(to)), counts.output(dst)};
  // A reference into the conversion, so that what is taken below shows in the counts reported at
  // the end.
  Input& input = conversion.input;
  if (finish(conversion, glo) == Stop::Cut) {
    glo->status = LX_STATUS_INCOMPLETE;
    // The cut tail is taken as well, so the reported source bytes include it; LX_STATUS_INCOMPLETE
    // is what tells the caller about it.
    input.take(input.left());
  }
  // A budget or the room may end just before a shift byte. Taking it now counts it with the
  // characters before it, so the next call does not begin with it.
  conversion.take_controls();
  // Changing the byte order reports no loss, and this is the one case in which this function
  // itself sets glo->consumed.
  if (swaps) {
    glo->lossy = 0;
    glo->consumed = input.taken();
  }
  counts.report(input, conversion.output);
  return conversion.output.written();
}

/** `done`, when given, is what a run converted before the call. */
u64 convert_gb18030(u8* dst, const lxcsobj& to, const u8* src, const lxcsobj& from, const Counts<u64>& counts,
                    u8 report, lxglo* glo, const Run* done = nullptr) {
  const Encoding source = gb18030_side(from, to);
  const Encoding destination = gb18030_side(to, from);
  Input text = without_odd_byte(from, counts.input(src));
  Output out = counts.output(dst);
  // Without budgets most texts are one run of ordinary characters, which needs none of the loop's set-up.
  const bool unbudgeted = counts.source_characters == nullptr && counts.destination_characters == nullptr;
  if (done != nullptr) {
    // Moves both sides past what the caller's run has done, so the loop below starts where that
    // run stopped.
    take_run(*done, source, text, destination, out);
  } else if (report == LXG_REPORT_IN_AREA && unbudgeted) {
    if (const PlainRoad road = road_between(source, destination, true); road.run != nullptr) {
      // The flat road needs the reverse codes of the target, which are asked for from a certain
      // length of text on. If there are none, the ordinary run of the same road does the work.
      const bool long_enough = road.flat != nullptr && text.left() >= reverse_codes_from(to);
      const ReverseCodes* codes = long_enough ? reverse_codes(to, glo) : nullptr;
      take_run(codes != nullptr ? road.flat(from, text.at(), text.left(), to, *codes, out.at(), out.room())
                                : road.run(from, text.at(), text.left(), to, out.at(), out.room()),
               source, text, destination, out);
      // The run took the whole text, so no reader or writer is needed and no shift state remains.
      // Otherwise the loop carries on from the advanced text and out.
      if (text.left() == 0) {
        glo->source_state = glo->source_designated = 0;
        glo->consumed = text.taken();
        glo->chars_written = out.characters();
        return out.written();
      }
    }
  }
  TextConversion conversion{TextReader(source, {.together = true}), text, TextWriter(destination), out};
  Input& input = conversion.input;
  const Stop stop = finish(conversion, glo);
  conversion.reader.suspend(*glo);
  // Recorded before the cut tail is taken. If 7 bytes end in 2 bytes of an unfinished character,
  // consumed is 5 while a report in the counts gives 7 source bytes.
  glo->consumed = input.taken();
  if (stop == Stop::Cut) input.take(input.left());
  if (report == LXG_REPORT_IN_AREA) glo->chars_written = conversion.output.characters();
  if (report == LXG_REPORT_IN_COUNTS) counts.report(input, conversion.output);
  return conversion.output.written();
}

// Input and output come by value, so the caller's counts stay as they are; the results go into the
// area. Room is judged in bytes before copying: 10 bytes into 8 give LX_STATUS_NO_ROOM, yet the
// whole characters that fit are copied.
u64 copy_gb18030(const lxcsobj& cs, Input input, Output output, lxglo* glo) {
  if (output.room() < input.left()) glo->status = LX_STATUS_NO_ROOM;
  copy_whole_characters(cs, input, output);
  glo->consumed = input.taken();
  glo->chars_written = output.characters();
  return output.written();
}

}  // namespace

// The counts point at this function's own parameters, which live until the conversion returns. The
// null character counts mean no budgets. The buffers and sizes must be those of the whole text,
// not of what `done` left over.
u64 convert_gb18030_after_run(void* dst, const lxcsobj& to, u64 dstsize, const void* src, const lxcsobj& from,
                              u64 srclen, const Run& done, lxglo* glo) {
  const Counts<u64> counts{&dstsize, nullptr, &srclen, nullptr};
  return convert_gb18030(static_cast<u8*>(dst), to, static_cast<const u8*>(src), from, counts, LXG_REPORT_IN_AREA, glo,
                         &done);
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" {

// Returns units while *dstlen receives bytes: three units written give 3 and 6.
u32 lxgt2uc(u16* dst, u32* dstlen, u32* dstchars, const u8* src, const lxcsobj* srccs, u32* srclen, u32* srcchars,
            u32 family, lxglo* glo) {
  return counted_to_units(dst, src, srccs, family, Counts<u32>{dstlen, dstchars, srclen, srcchars}, glo);
}

u32 lxgu2tc(u8* dst, const lxcsobj* dstcs, u32* dstlen, u32* dstchars, const u16* src, u32* srclen, u32* srcchars,
            u32 family, lxglo* glo) {
  return counted_from_units(dst, src, dstcs, family, Counts<u32>{dstlen, dstchars, srclen, srcchars}, glo);
}

// srclen and dstlen must not be null, unlike the two character counts. The tests run from the
// special cases to the general one, and their order decides which function gets a pair of sets.
u64 lxgcnvc(u8* dst, const lxcsobj* dstcs, u64* dstlen, u64* dstchars, const u8* src, const lxcsobj* srccs, u64* srclen,
            u64* srcchars, u64, u64, lxglo* glo) {
  clear_verdict(glo);
  const Counts<u64> counts{dstlen, dstchars, srclen, srcchars};
  const u64 wanted = std::min(*srclen, bound_of(srcchars));
  const u64 offered = std::min(*dstlen, bound_of(dstchars));
  // Lowers the character counts to the byte bounds. `counts` holds pointers and so sees the new
  // values: with *srclen 10 and *srcchars 50, the budget becomes 10.
  report_count(srcchars, wanted);
  report_count(dstchars, offered);

  const bool native = either_is(srccs, dstcs, is_native_utf16);
  // An empty source is a success even when there is no room either. Native UTF-16 passes by,
  // because counted_to_units() and counted_from_units() take a zero destination as a request to
  // measure.
  if (!native && (wanted == 0 || offered == 0)) {
    counts.report_nothing();
    return wanted == 0 ? 0 : fail(glo, LX_STATUS_NO_ROOM);
  }
  if (srccs == nullptr || dstcs == nullptr) return copy_without_set(dst, src, counts, glo);
  // Stands before the test for equal sets, so an ISO-2022 set is not even copied to itself. The
  // repertoire index is tested after it and can be copied.
  if (either_is(srccs, dstcs, is_iso2022)) return refuse(counts, LX_STATUS_NO_CHARSET, glo);
  if (srccs == dstcs) return copy_counted(*srccs, dst, src, counts, glo);
  if (native) return convert_counted_native(dst, *dstcs, src, *srccs, counts, glo);
  if (either_is(srccs, dstcs, is_repertoire_index)) return refuse(counts, LX_STATUS_NO_CHARSET, glo);
  if (either_is(srccs, dstcs, is_gb18030)) {
    return lxgbcnv(dst, dstcs, dstlen, dstchars, src, srccs, srclen, srcchars, LXG_REPORT_IN_COUNTS, glo);
  }
  return convert_counted(dst, *dstcs, src, *srccs, counts, glo);
}

u64 lxgbcnv(u8* dst, const lxcsobj* dstcs, u64* dstlen, u64* dstchars, const u8* src, const lxcsobj* srccs, u64* srclen,
            u64* srcchars, u8 report, lxglo* glo) {
  clear_verdict(glo);
  const Counts<u64> counts{dstlen, dstchars, srclen, srcchars};
  if (srccs == nullptr || dstcs == nullptr || !is_plain(*srccs) || !is_plain(*dstcs)) {
    if (report == LXG_REPORT_IN_COUNTS) counts.report_nothing();
    return fail(glo, LX_STATUS_NO_CHARSET);
  }
  // A shift-sensitive source may continue in the state that an earlier call left in the area; any
  // other must not inherit one.
  if (!is_shift_sensitive(*srccs)) glo->source_state = glo->source_designated = 0;
  // These two cases are needed for direct callers alone: lxgcnvc() asks for a report in the counts
  // and has handled equal sets and native UTF-16 itself.
  if (report == LXG_REPORT_IN_AREA) {
    if (srccs == dstcs) return copy_gb18030(*srccs, counts.input(src), counts.output(dst), glo);
    if (either_is(srccs, dstcs, is_native_utf16)) {
      return convert_native_buffer(*srccs, {src, *srclen}, *dstcs, {dst, *dstlen}, 0, glo);
    }
  }
  return convert_gb18030(dst, *dstcs, src, *srccs, counts, report, glo);
}

}  // extern "C"
