// Conversion from and to the composite sets.

#include "lxg.h"
#include "nls/charset/conversion/composite_text.h"
#include "nls/charset/conversion/iso2022.h"
#include "nls/charset/conversion/piece.h"
#include "nls/charset/conversion/units.h"
#include "src/support/heap.h"

namespace vornik::nls {
namespace {

/** Collects internal-form text for as long as it is in one set. */
struct InternalText {
  // Null until write() has taken the first character, whose set then holds for the whole run.
  const lxcsobj* set = nullptr;

  static u32 least_room() { return 0; }

  // A character of another set is refused just like one that finds no room. Either way read_text()
  // converts what has been collected and starts again with an empty collector, so that the refused
  // character opens the next run.
  Fit write(Output& output, const Character& character) {
    if (set == nullptr) set = character.encoding->set;
    const bool written = set == character.encoding->set && output.write_if_fits(character.bytes, character.length);
    return written ? Fit::Written : Fit::Refused;
  }
};

}  // namespace

template <>
struct Shortcut<CompositeReader, InternalText> {
  Shortcut(const CompositeReader&, const InternalText&) {}

  // Does nothing until one character has gone through write(): before that text.set is null and
  // matches no component. From then on whole stretches of the same set are collected at once.
  static void run(CompositeReader& reader, Input& input, InternalText& text, Output& output) {
    const Encoding* encoding = reader.current_set();
    if (encoding == nullptr || encoding->set != text.set) return;
    // In such a run the internal form is as long as the source, so one length moves both the input
    // and the output.
    const u64 length = reader.peek_run(input, output.at(), output.room());
    input.take(length);
    output.advance(length);
  }
};

template <>
struct Shortcut<CompositeReader, TextWriter> {
  Shortcut(const CompositeReader&, const TextWriter&) {}

  void run(CompositeReader& reader, Input& input, const TextWriter& writer, Output& output) {
    // A counting output gets no bulk conversion; its characters go through one by one.
    const Encoding* encoding = output.is_counting() ? nullptr : reader.current_set();
    if (encoding == nullptr) return;
    // The converter is looked up only when the set changes. A null result is kept too, so a set
    // without a converter is not looked up again for each run.
    if (std::exchange(set_, encoding->set) != encoding->set) {
      convert_ = ordinary_run_between(*encoding, writer.encoding());
    }
    if (convert_ == nullptr) return;
    u8 internal[128];
    const u64 length = reader.peek_run(input, internal, std::min<u64>(sizeof internal, output.room()));
    if (length == 0) return;
    const Run done = convert_(*set_, internal, length, *writer.encoding().set, output.at(), output.room());
    // Only what the converter has read is taken. Bytes behind that were merely peeked at and are
    // found again in the input.
    input.take(done.read, done.characters);
    output.advance(done.written, done.characters);
  }

 private:
  const lxcsobj* set_ = nullptr;
  RunConverter convert_ = nullptr;
};

namespace {

// ---- Reading a whole text ----

/** Converts one run of internal-form text behind the runs before it; false when that leaves a status. */
bool append_run(const lxcsobj& from, std::span<const u8> run, const lxcsobj& to, Output& output, lxglo* glo) {
  // Called with runs that are not empty, so an output without room is a failure here.
  if (output.room() == 0) return fail(glo, LX_STATUS_NO_ROOM, false);
  const u64 written = lxgcnv(output.at(), &to, output.room(), run.data(), &from, run.size(), glo);
  output.advance(written, glo->chars_written);
  // Loss is gathered over all runs, because read_text() reports it once, after the last of them.
  output.lossy |= glo->lossy != 0;
  return glo->status == LX_STATUS_OK;
}

// Cuts the source into runs of one component set, collects each in scratch in internal form and
// has lxgcnv() convert it. A text that goes from component 0 to component 1 and back takes three
// calls when the two have different sets.
u64 read_text(const lxcsobj& from, Input input, const lxcsobj& to, Output output, lxglo* glo) {
  const u64 size = 2 * input.left();
  const HeapBlock<u8> scratch(size);
  if (!scratch) return fail(glo, LX_STATUS_NO_MEMORY);

  Conversion reading{CompositeReader(from, glo), input, InternalText{}, Output(scratch.data(), size)};
  // Full means that a run has ended, at a character of another set or at the end of scratch, and
  // that more may follow. Any other stop ends the loop once its run is converted.
  for (Stop stop = Stop::Full; stop == Stop::Full;) {
    // Without this the old set would stay, and the character that was refused for its set would be
    // refused again.
    reading.writer = {};
    reading.output = Output(scratch.data(), size);
    stop = reading.run();
    const std::span<const u8> run(scratch.data(), reading.output.written());
    // A run with bytes in it had a first character, so writer.set is not null here.
    if (!run.empty() && !append_run(*reading.writer.set, run, to, output, glo)) break;
    // Comes after the run has been converted, so the text before an unreadable character still
    // reaches the output.
    if (stop == Stop::Unreadable) glo->status = missing_component(glo);
    // Nothing was collected, so another round could not be relied on to get any further.
    if (run.empty()) break;
  }
  report_loss(output, glo);
  // All or nothing: after a failure the count is 0, even if some runs have been written.
  glo->consumed = glo->status == LX_STATUS_OK ? reading.input.taken() : 0;
  glo->chars_written = output.characters();
  return output.written();
}

// ---- Writing a whole text ----

/** How text of several component sets is written. */
enum class Runs { Joined, ClosedOneByOne };

// Takes internal-form bytes character by character, tells the component from the bytes themselves
// and lets the writer add the sequences. Bytes that fit no component are written as single bytes
// of component 0.
u64 write_external(const lxcsobj& cs, Input internal, Output output, Runs runs, lxglo* glo) {
  const CompositeObject& composite = as_composite(cs);
  ComponentWriter writer(cs);
  u16 run_set = composite.components[0].charset;
  bool fits = true;
  while (fits && internal.left() > 0) {
    const u8 index = find_component(composite, internal.at(), internal.left()).value_or(0);
    const Component& component = composite.components[index];
    // At least 1, since a width of 0 would never move the input on.
    const u32 width = index == 0 ? 1 : std::max<u32>(internal_width(component), 1);
    // A cut last character is dropped without a status, and the text is still closed below.
    if (width > internal.left()) break;
    // Characters of component 0 leave run_set alone. With three different sets, the components 1,
    // 0, 1 cause no close() at the second 1, but 1, 0, 2 cause one at the 2. It writes nothing
    // there, as component 0 is current already, yet it forgets the designations.
    if (runs == Runs::ClosedOneByOne && index != 0 && std::exchange(run_set, component.charset) != component.charset) {
      fits = writer.close(output);
    }
    fits = fits && writer.write_whole(output, index, internal.at());
    internal.take(width);
  }
  if (!fits) glo->status = LX_STATUS_NO_ROOM;
  if (fits && !writer.close(output)) glo->status = LX_STATUS_NO_ROOM_TO_CLOSE;
  glo->chars_written = output.characters();
  return output.written();
}

/** The internal form of a text that needs several component sets. A cut last character is passed over. */
u64 search_components(const Encoding& from, Input input, const lxcsobj& to, Output internal, lxglo* glo) {
  Conversion search{TextReader(from), input, ComponentEncoder(to, glo), internal};
  // The encoder needs a working set before its first character, so the first component's set must
  // exist even if no character turns out to use it.
  if (!search.writer.start(0)) return fail(glo, missing_component(glo));
  if (search.run() == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  report_loss(search.output, glo);
  glo->consumed = search.input.taken();
  return search.output.written();
}

/** Units are replaced by their value on their way into one base set, but as the two bytes they are in a search. */
Encoding source_of(const lxcsobj& from, const lxcsobj& composite) {
  Encoding encoding(from);
  // Can only switch the replacement off; an encoding that does not replace by value stays that way
  // for every composite set.
  encoding.replaces_by_value &= as_composite(composite).single_base != 0;
  return encoding;
}

// First brings the text into internal form in scratch, then lets write_external() add the
// sequences. With one common base lxgcnv() converts straight into the set of component 0;
// otherwise each character is searched for in the components. A JIS source without a common base
// takes neither way and goes to lxg2olcnv().
u64 write_text(const lxcsobj& from, Input input, const lxcsobj& to, Output output, lxglo* glo) {
  u16 base_id = 0;
  const bool one_base = lxmatch(&from, &to, &base_id) != 0;
  if (!one_base && is_jis(from)) {
    return lxg2olcnv(output.at(), &to, output.room(), input.at(), &from, input.left(), glo);
  }

  const u64 size = lxgratio(&to, &from, glo) * input.left();
  const HeapBlock<u8> scratch(size);
  if (!scratch) return fail(glo, LX_STATUS_NO_MEMORY);
  u64 length = 0;
  if (one_base) {
    ComponentSets sets(as_composite(to), glo);
    const Encoding* base = sets.of(0);
    if (base == nullptr) return fail(glo, missing_component(glo));
    length = lxgcnv(scratch.data(), base->set, size, input.at(), &from, input.left(), glo);
  } else {
    length = search_components(source_of(from, to), input, to, {scratch.data(), size}, glo);
  }
  const u64 written = write_external(to, {scratch.data(), length}, output, Runs::ClosedOneByOne, glo);
  // The first step counted what it read into scratch, which says nothing about how much of it
  // reached the output. With LX_STATUS_NO_ROOM_TO_CLOSE the count stays, since all characters are
  // written by then.
  if (glo->status == LX_STATUS_NO_ROOM) glo->consumed = 0;
  return written;
}

// ---- Pieces ----

template <class Reader, class Writer>
i64 convert_piece(Conversion<Reader, Writer> conversion, const u8** src, u32* srclen, lxgpiecemode mode,
                  PieceRules rules, lxglo* glo) {
  // On failure this returns before report_piece(), so *src and *srclen keep their values.
  if (!Piece(conversion, mode, rules, *glo).convert()) return kPieceFailed;
  report_loss(conversion.output, glo);
  return report_piece(conversion.input, conversion.output, src, srclen, glo);
}

}  // namespace

u64 composite_to_units(const lxcsobj& cs, Input input, Output output, lxglo* glo) {
  Conversion conversion{CompositeReader(cs, glo), input, TextWriter(Encoding::native(), {.whole_units = true}), output};
  const Stop stop = conversion.run_whole();
  if (stop == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  if (stop == Stop::Unreadable) glo->status = missing_component(glo);
  return conversion.output.written();
}

u64 units_to_composite(const lxcsobj& cs, Input input, Output output, lxglo* glo) {
  // An odd last byte adds nothing: with units of two bytes and a widest_external of 8, eleven
  // bytes are five units and get 40 bytes.
  const u64 size = as_composite(cs).widest_external * (input.left() / kUnitSize);
  const HeapBlock<u8> scratch(size);
  if (!scratch) return fail(glo, LX_STATUS_NO_MEMORY);
  const Output internal(scratch.data(), size);
  ComponentSets sets(as_composite(cs), glo);
  const Encoding* base = sets.of(0);
  if (base == nullptr) return fail(glo, missing_component(glo));
  const u64 length = as_composite(cs).single_base != 0
                         ? units_to_text(base->set, input, internal, 0, glo)
                         : search_components(Encoding::native(), input, cs, internal, glo);
  // Unlike write_text(), gives up here on any status, before a byte is written to the output.
  if (glo->status != LX_STATUS_OK) return 0;
  const u64 written = write_external(cs, {scratch.data(), length}, output, Runs::Joined, glo);
  glo->consumed = glo->chars_written;  // every unit is a character
  return written;
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" {

u64 lxg2cnv(u8* dst, const lxcsobj* dstcs, u64 dstsize, const u8* src, const lxcsobj* srccs, u64 srclen, lxglo* glo) {
  clear_verdict(glo);
  glo->chars_written = 0;
  // Comes before the other checks, so an empty text succeeds even without room or sets.
  if (srclen == 0) return 0;
  if (dstsize == 0) return fail(glo, LX_STATUS_NO_ROOM);
  if (srccs == nullptr || dstcs == nullptr) return fail(glo, LX_STATUS_NO_CHARSET);
  if (is_composite(*srccs)) return read_text(*srccs, {src, srclen}, *dstcs, {dst, dstsize}, glo);
  if (!is_composite(*dstcs) || is_repertoire_index(*srccs)) return fail(glo, LX_STATUS_NO_CHARSET);
  return write_text(*srccs, {src, srclen}, *dstcs, {dst, dstsize}, glo);
}

u32 lxg2t2u(u16* dst, u32 dstunits, const u8* src, const lxcsobj* srccs, u32 srclen, u32, lxglo* glo) {
  return lxgt2u(dst, dstunits, src, srccs != nullptr && is_composite(*srccs) ? srccs : nullptr, srclen, 0, glo);
}

u32 lxg2u2t(u8* dst, const lxcsobj* dstcs, u32 dstbytes, const u16* src, u32 srcunits, u32, lxglo* glo) {
  return lxgu2t(dst, dstcs != nullptr && is_composite(*dstcs) ? dstcs : nullptr, dstbytes, src, srcunits, 0, glo);
}

u64 lxg2o2i(u8* dst, const lxcsobj* cs, u64 dstsize, const u8* src, const lxcsobj* compcs, u64 srclen, lxglo* glo) {
  glo->chars_written = 0;
  if (srclen == 0 || dstsize == 0) return 0;
  if (cs == nullptr || compcs == nullptr || !is_composite(*cs)) return fail(glo, LX_STATUS_NO_CHARSET);
  // The component is found from the bytes of each character; compcs merely has to be given.
  return write_external(*cs, {src, srclen}, {dst, dstsize}, Runs::Joined, glo);
}

i32 lxg2cvp(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen,
            u16 piecemode, lxglo* glo) {
  clear_verdict(glo);
  glo->chars_written = 0;
  // One test asks for a composite set and the other for a plain one, so a pair of the same kind is
  // turned away.
  if (srccs == nullptr || dstcs == nullptr || !either_is(srccs, dstcs, is_composite) ||
      !either_is(srccs, dstcs, is_plain)) {
    return fail<i32>(glo, LX_STATUS_NO_CHARSET, kPieceFailed);
  }
  const Input input(*src, *srclen);
  const Output output(dst, dstsize);
  if (is_composite(*srccs)) {
    const TextWriter writer(Encoding(*dstcs), {.reserves_shift_in = piecemode >= LXG_PIECE_FINAL});
    return convert_piece(Conversion{CompositeReader(*srccs, glo), input, writer, output}, src, srclen, piecemode,
                         {.keeps_last_tail = true}, glo);
  }
  ComponentEncoder encoder(*dstcs, glo);
  // Goes on with the component in which the piece before ended. This has to come before the writer
  // is made, because CompositeWriter keeps its own copy of the encoder.
  if (!encoder.start(carried_component(as_composite(*dstcs), glo->dest_state))) {
    return fail<i32>(glo, LX_STATUS_NO_CHARSET, kPieceFailed);
  }
  return convert_piece(
      Conversion{TextReader(source_of(*srccs, *dstcs)), input, CompositeWriter(*dstcs, encoder), output}, src, srclen,
      piecemode, {}, glo);
}

}  // extern "C"
