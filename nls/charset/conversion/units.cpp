#include "nls/charset/conversion/units.h"

#include "lxg.h"
#include "nls/charset/conversion/byte_units.h"
#include "nls/charset/conversion/iso2022.h"

namespace vornik::nls {
namespace {

/** Measures what the characters would take as units: four malformed bytes of AL32UTF8 are one replacement. */
struct UnitCounter {
  static u32 least_room() { return 0; }

  static Fit write(Output& output, const Character& character) {
    const Codec codec = character.encoding->codec;
    u32 units = 1;
    const bool may_pair = (codec == Codec::Al32Utf8 && character.length == 4) || codec == Codec::Gb18030 ||
                          codec == Codec::SupplementaryTable;
    if (may_pair) units = utf16::units_of(character.value());
    output.advance(units * kUnitSize, units);
    return Fit::Written;
  }
};

bool is_guaranteed(const lxglo& area) { return (area.options & LX_AREA_ROOM_GUARANTEED) != 0; }

/** Whether a lead among the few bytes before `at` reaches over it, so that no character begins there. */
bool is_inside_character(const lxcsobj& set, const u8* start, const u8* at) {
  constexpr i64 kLongest = 4;
  for (const u8* lead = at; lead != start && at - lead < kLongest;) {
    --lead;
    if (lead + class_length(set, *lead) > at) return true;
  }
  return false;
}

/**
 * The bytes up to the end of the last character that the text holds whole, in the sets whose tail tells. Characters
 * are taken by the lengths of their leads, as the reader takes them: continuation bytes with no lead before them, and
 * bytes that lead nothing, are characters of one byte, and a lead followed by bytes that do not continue it is a
 * malformed character of its full length. The walk begins at the last byte where a character must begin.
 */
u64 whole_bytes(const Encoding& from, const Input& input) {
  if (from.has_units()) return input.left() - input.left() % kUnitSize;
  const bool utf8 = from.codec == Codec::Al32Utf8 || from.codec == Codec::Utf8;
  if (!utf8 || input.left() == 0 || input.left() == kUnbounded) return input.left();
  const lxcsobj& set = *from.set;
  const u8* start = input.at();
  const u8* end = start + input.left();
  const u8* at = end;
  while (at != start && is_inside_character(set, start, at)) --at;
  for (u32 length = 0; at < end; at += length) {
    length = class_length(set, *at);
    if (length > static_cast<u64>(end - at)) return static_cast<u64>(at - start);
  }
  return input.left();
}

bool reports_decoding_loss(const Encoding& from, const Input& text, const Output& output, const lxglo& area) {
  if (from.codec == Codec::Utf8) {
    return !is_guaranteed(area) || std::min(output.room() / kUnitSize, output.allowance()) < text.left();
  }
  return from.codec != Codec::Al32Utf8 && !from.has_units();
}

Ending count_units(const Encoding& from, Input input, lxglo* glo) {
  Output output = Output::counting();
  if (from.has_units() || is_single_byte(*from.set)) {
    const u64 width = from.has_units() ? kUnitSize : 1;
    const u64 count = std::min(input.left() / width, input.allowance());
    input.take(count * width, count);
    output.advance(count * kUnitSize, count);
    return {Stop::SourceEnd, input, output};
  }
  if (from.codec == Codec::Al32Utf8) input.shorten(whole_bytes(from, input));
  Conversion count{TextReader(from), input, UnitCounter{}, output};
  // The tail of this text looked whole, so a cut character in it is a malformed one.
  if (count.run() == Stop::Cut && from.codec == Codec::Al32Utf8) glo->status = LX_STATUS_INCOMPLETE;
  return {Stop::SourceEnd, count.input, count.output};
}

bool has_no_converter(const lxcsobj* cs) { return cs == nullptr || is_native_utf16(*cs) || is_repertoire_index(*cs); }

u64 refuse_set(lxglo* glo) {
  glo->consumed = 0;
  return fail(glo, LX_STATUS_NO_CHARSET);
}

/** The bytes that units take in a set whose characters all have one length. */
u64 count_uniform(u64 units, u64 width, lxglo* glo) {
  glo->consumed = glo->chars_written = units;
  glo->chars_consumed = static_cast<u16>(units);
  return units * width;
}

/** With LXG_FLAG_PIECEWISE the output goes on in the state in which a split character left it. */
u64 encode_plain(const lxcsobj& cs, Input input, Output output, u32 flags, lxglo* glo) {
  const bool piecewise = (flags & LXG_FLAG_PIECEWISE) != 0;
  const bool carries_state = piecewise && !output.is_counting();
  const bool more_follows = is_shift_sensitive(cs) ? (flags & ~LXG_FLAG_CHECKED) == LXG_FLAG_PIECEWISE : piecewise;
  const bool reports_loss = cs.id != LXCS_ID_AL16UTF16LE && reports_encoding_loss(cs, input, output, *glo);
  if (piecewise && !is_ordered_utf16(cs)) {
    output.on_overflow((flags & LXG_FLAG_NO_SPLIT) != 0 ? Overflow::Lose : Overflow::Split, glo);
  }

  TextConversion conversion{units_reader(cs, more_follows), input, TextWriter(Encoding(cs)), output};
  if (carries_state) conversion.writer.resume(*glo);
  const Stop stop = conversion.run();
  if (stop != Stop::Overflowed || output.overflow() != Overflow::Split) conversion.writer.close(conversion.output);
  if (carries_state) conversion.writer.suspend(*glo);

  if (stop == Stop::Full || stop == Stop::Overflowed) glo->status = LX_STATUS_NO_ROOM;
  if (reports_loss) report_loss(conversion.output, glo);
  glo->consumed = conversion.input.taken() / kUnitSize;
  glo->chars_written = conversion.output.characters();
  return conversion.output.written();
}

/**
 * Setting up the general loop takes longer than converting a short text. So a short UTF-8 text is first tried as one
 * ordinary run, and begun again when it is not.
 */
bool is_short_utf8(const lxcsobj* cs, u64 bytes) {
  constexpr u64 kShortText = 256;
  return bytes <= kShortText && cs != nullptr && (cs->id == LXCS_ID_AL32UTF8 || cs->id == LXCS_ID_UTF8);
}

/**
 * A set of one-byte characters converts in one table read a character, which no general loop matches on short texts.
 * Over longer ones the general loop copies the ASCII of a set that keeps it faster still. Counting, as a caller asks
 * for with no room, takes the general way.
 */
[[gnu::always_inline]] inline bool converts_by_byte(const lxcsobj* cs, u32 length, u32 room, u32 flags) {
  constexpr u32 kLongestByByte = 32;
  return cs != nullptr && (length <= kLongestByByte || !has(*cs, LXCS_FLAG_ASCII_COMPATIBLE)) &&
         (room != 0 || (flags & LXG_FLAG_CHECKED) != 0) && has_byte_tables(*cs);
}

/** What the conversion by byte leaves in the area: a text longer than the room is cut at the room. */
u32 finish_by_byte(u32 count, u32 length, bool lossy, lxglo* glo) {
  if (lossy) glo->lossy = LX_LOSSY;
  if (length > count) glo->status = LX_STATUS_NO_ROOM;
  glo->consumed = count;
  return count;
}

Output output_or_count(void* dst, u64 room, u32 flags) {
  return room == 0 && (flags & LXG_FLAG_CHECKED) == 0 ? Output::counting() : Output(dst, room);
}

// The general ways, apart: their frames are larger than a short text's whole conversion.

[[gnu::noinline]] u32 convert_to_units(u16* dst, u32 dstunits, const u8* src, const lxcsobj* srccs, u32 srclen,
                                       u32 flags, lxglo* glo) {
  return static_cast<u32>(text_to_units(srccs, {src, srclen}, output_or_count(dst, dstunits * kUnitSize, flags), glo) /
                          kUnitSize);
}

[[gnu::noinline]] u32 convert_from_units(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u16* src, u32 srcunits,
                                         u32 flags, lxglo* glo) {
  return static_cast<u32>(units_to_text(dstcs, {src, srcunits * kUnitSize}, output_or_count(dst, dstsize, flags),
                                        static_cast<u16>(flags), glo));
}

}  // namespace

bool reports_encoding_loss(const lxcsobj& to, const Input& units, const Output& output, const lxglo& area) {
  if (!is_guaranteed(area) || output.is_counting() || (to.id != LXCS_ID_AL32UTF8 && to.id != LXCS_ID_UTF8)) return true;
  const u64 count = units.left() / kUnitSize;
  return output.room() / (to.id == LXCS_ID_UTF8 ? 3 : 4) < count || output.allowance() < count;
}

Ending decode_plain(const Encoding& from, Input input, Output output, lxglo* glo) {
  if (output.is_counting()) return count_units(from, input, glo);
  const u64 size = input.left();
  input.shorten(whole_bytes(from, input));
  TextConversion conversion{TextReader(from), input, TextWriter(Encoding::native(), {.whole_units = true}), output};
  Stop stop = conversion.run_whole();
  if (stop == Stop::SourceEnd && input.left() < size && conversion.input.allowance() > 0) stop = Stop::Cut;
  if (conversion.output.lossy && reports_decoding_loss(from, input, output, *glo)) glo->lossy = LX_LOSSY;
  return {stop, conversion.input, conversion.output};
}

u64 text_to_units(const lxcsobj* cs, Input input, Output output, lxglo* glo) {
  if (has_no_converter(cs)) return refuse_set(glo);
  glo->consumed = 0;
  if (input.left() == 0) return 0;
  if (is_composite(*cs)) return composite_to_units(*cs, input, output, glo);
  if (is_jis(*cs)) return jis_to_units(*cs, input, output, &glo->consumed, glo);

  const Ending ending = decode_plain(Encoding(*cs), input, output, glo);
  if (ending.stop == Stop::Cut) glo->status = LX_STATUS_INCOMPLETE;
  if (ending.stop == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  glo->consumed = output.is_counting() && is_ordered_utf16(*cs) ? input.left() : ending.input.taken();
  return ending.output.written();
}

u64 units_to_text(const lxcsobj* cs, Input input, Output output, u32 flags, lxglo* glo) {
  if (has_no_converter(cs)) return refuse_set(glo);
  glo->consumed = 0;
  const u64 units = input.left() / kUnitSize;
  if (units == 0) return 0;
  input.drop_odd_byte();
  if (is_composite(*cs)) return units_to_composite(*cs, input, output, glo);
  if (is_jis(*cs)) return units_to_jis(*cs, input, output, &glo->consumed, glo);
  if (output.is_counting() && is_single_byte(*cs)) return count_uniform(units, 1, glo);
  if (output.is_counting() && is_ordered_utf16(*cs)) return count_uniform(units, kUnitSize, glo);
  return encode_plain(*cs, input, output, flags, glo);
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxgt2u(u16* dst, u32 dstunits, const u8* src, const lxcsobj* srccs, u32 srclen, u32 flags, lxglo* glo) {
  if ((flags & LXG_FLAG_CHECKED) == 0) clear_verdict(glo);
  if (is_short_utf8(srccs, srclen)) {
    const Run run = utf8_to_units(*srccs, src, srclen, reinterpret_cast<u8*>(dst), dstunits * kUnitSize);
    glo->consumed = run.read;
    if (run.read == srclen) return static_cast<u32>(run.written / kUnitSize);
  }
  if (converts_by_byte(srccs, srclen, dstunits, flags)) {
    const u32 count = std::min(srclen, dstunits);
    return finish_by_byte(count, srclen, bytes_to_units(*srccs, src, count, dst), glo);
  }
  return convert_to_units(dst, dstunits, src, srccs, srclen, flags, glo);
}

extern "C" u32 lxgu2t(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u16* src, u32 srcunits, u32 flags, lxglo* glo) {
  if ((flags & LXG_FLAG_CHECKED) == 0) {
    clear_verdict(glo);
    glo->chars_consumed = glo->chars_written = 0;
  }
  if (is_short_utf8(dstcs, srcunits)) {
    const Run run = units_to_utf8(*dstcs, reinterpret_cast<const u8*>(src), srcunits * kUnitSize, dst, dstsize);
    glo->consumed = run.read / kUnitSize;
    glo->chars_written = run.characters;
    if (run.read == u64{srcunits} * kUnitSize) return run.written;
  }
  if (converts_by_byte(dstcs, srcunits, dstsize, flags)) {
    const u32 count = std::min(srcunits, dstsize);
    glo->chars_written = count;
    return finish_by_byte(count, srcunits, units_to_bytes(*dstcs, src, count, dst), glo);
  }
  return convert_from_units(dst, dstcs, dstsize, src, srcunits, flags, glo);
}
