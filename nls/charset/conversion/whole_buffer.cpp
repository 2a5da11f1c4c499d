#include "nls/charset/conversion/whole_buffer.h"

#include "lxg.h"
#include "lxh.h"
#include "nls/charset/components.h"
#include "nls/charset/conversion/jis_text.h"
#include "nls/charset/conversion/roads.h"
#include "nls/charset/conversion/same_set.h"
#include "nls/charset/conversion/units.h"

namespace vornik::nls {
namespace {

/** What one character of a set may take with the sequences before it, and what the end of its text may add. */
struct StatefulWidth {
  u64 character;
  u64 closing;
};

StatefulWidth composite_width(const lxcsobj& cs) {
  const CompositeObject& set = as_composite(cs);
  StatefulWidth widest{0, 0};
  for (u8 index = 0; index < kMaxComponents; ++index) {
    const Component& component = set.components[index];
    if (index > 0 && component.charset == 0) break;
    const u64 own = index == 0 && doubled_byte(set) != 0 ? 2 : external_width(component);
    widest.character = std::max(widest.character, designation_of(component).size() + shift_of(component).size() + own);
  }
  const Component& first = set.components[0];
  widest.closing = (is_shift_sensitive(cs) ? shift_of(first) : designation_of(first)).size();
  return widest;
}

StatefulWidth stateful_width(const lxcsobj& cs) {
  constexpr u64 kJisCharacter = 2;
  if (is_composite(cs)) return composite_width(cs);
  if (is_jis(cs)) return {jis::kToSupplementaryKanji.size() + kJisCharacter, jis::kToRoman.size()};
  if (is_shift_sensitive(cs)) return {cs.width + u64{1}, 1};
  return {cs.width, 0};
}

u64 copy_within_set(const lxcsobj& cs, Input input, Output output, lxglo* glo) {
  const bool short_of_room = input.left() > output.room();
  const CopyEnd end = copy_whole_characters(cs, input, output);
  if (end.cut) glo->status = LX_STATUS_INCOMPLETE;
  // The closing shift-in byte can crowd a character out of a room that is as large as the source.
  if (short_of_room || (is_shift_sensitive(cs) && !end.cut && input.left() > 0)) glo->status = LX_STATUS_NO_ROOM;
  glo->consumed = input.taken();
  glo->chars_written = output.characters();
  if (is_native_utf16(cs)) glo->chars_consumed = output.characters();
  glo->source_state = end.shifted_out ? 1 : 0;
  glo->source_designated = 0;
  return output.written();
}

Stop convert_text(TextConversion& conversion, lxglo* glo) {
  const Stop stop = conversion.run_whole();
  conversion.writer.close(conversion.output);
  conversion.reader.suspend(*glo);
  report_loss(conversion.output, glo);
  glo->chars_written = conversion.output.characters();
  return stop;
}

u64 finish_run(const Run& done, const lxcsobj& to, lxglo* glo) {
  glo->consumed = done.read;
  glo->chars_written = done.pairs == 0 ? done.characters : characters_of(Encoding(to), done);
  return done.written;
}

/** Goes on with the general loop where a run of ordinary characters stopped, which its frame keeps from the run's. */
[[gnu::noinline]] u64 convert_after_run(const lxcsobj& from, Input input, const lxcsobj& to, Output output,
                                        const Run& done, lxglo* glo) {
  const Encoding source(from);
  const Encoding destination(to);
  take_run(done, source, input, destination, output);
  TextConversion conversion{TextReader(source, {.together = keeps_pairs(from, to)}), input, TextWriter(destination),
                            output};
  const Stop stop = convert_text(conversion, glo);
  if (stop != Stop::SourceEnd) glo->status = stop == Stop::Cut ? LX_STATUS_INCOMPLETE : LX_STATUS_NO_ROOM;
  glo->consumed = conversion.input.taken();
  return conversion.output.written();
}

/** Set 799 converts with single-byte sets only, without a consumed count. For any other set it is copied. */
u64 convert_repertoire_codes(const lxcsobj& from, Input input, const lxcsobj& to, Output output, lxglo* glo) {
  if (!is_single_byte(from) && !is_single_byte(to)) {
    const u64 count = copy_unconverted(output.at(), output.room(), input.at(), input.left(), glo);
    glo->chars_written = count / 2;
    return count;
  }
  if (is_repertoire_index(from)) input.drop_odd_byte();
  TextConversion conversion{TextReader(Encoding(from)), input, TextWriter(Encoding(to)), output};
  if (convert_text(conversion, glo) == Stop::Full) glo->status = LX_STATUS_NO_ROOM;
  return conversion.output.written();
}

u64 convert_with_tables(const lxcsobj& from, Input input, const lxcsobj& to, Output output, u32 flags, lxglo* glo) {
  if (!is_shift_sensitive(from)) glo->source_state = glo->source_designated = 0;
  if (&from == &to) return copy_within_set(from, input, output, glo);
  if (is_repertoire_index(from) || is_repertoire_index(to)) {
    return convert_repertoire_codes(from, input, to, output, glo);
  }
  if (is_native_utf16(from) || is_native_utf16(to)) return convert_native_buffer(from, input, to, output, flags, glo);
  input = without_odd_byte(from, input);
  Run done;
  // Most texts are ordinary characters only, which one run converts without the set-up of the general loop.
  if (const RunConverter run = ordinary_run_between(Encoding(from), Encoding(to), keeps_pairs(from, to))) {
    done = run(from, input.at(), input.left(), to, output.at(), output.room());
    if (done.read == input.left()) return finish_run(done, to, glo);
  }
  return convert_after_run(from, input, to, output, done, glo);
}

}  // namespace

u64 convert_native_buffer(const lxcsobj& from, Input input, const lxcsobj& to, Output output, u32 flags, lxglo* glo) {
  const bool decodes = is_native_utf16(to);
  if (is_odd_address(decodes ? output.at() : input.at())) return fail(glo, LX_STATUS_ODD_ADDRESS);
  if (output.room() == 0 && (flags & LXG_FLAG_CHECKED) == 0) output = Output::counting();
  u64 written = 0;
  if (decodes) {
    written = text_to_units(&from, input, output, glo);
    glo->chars_written = written / kUnitSize;
  } else {
    written = units_to_text(&to, input, output, flags, glo);
    glo->consumed *= kUnitSize;
  }
  if (glo->status == LX_STATUS_NO_CHARSET) glo->status = LX_STATUS_COPIED;
  return written;
}

/** lxgcnvb behind its first steps, for any pair of sets. */
[[gnu::noinline]] u64 convert_any_buffer(void* dst, const lxcsobj* dstcs, u64 dstsize, const void* src,
                                         const lxcsobj* srccs, u64 srclen, u16 flags, lxglo* glo) {
  if ((srclen == 0 || dstsize == 0) && !either_is(srccs, dstcs, is_native_utf16)) {
    return srclen == 0 ? 0 : fail(glo, LX_STATUS_NO_ROOM);
  }
  if (srccs == nullptr || dstcs == nullptr || (is_repertoire_index(*srccs) && is_repertoire_index(*dstcs))) {
    return copy_unconverted(dst, dstsize, src, srclen, glo);
  }

  auto* out = static_cast<u8*>(dst);
  const auto* text = static_cast<const u8*>(src);
  if (either_is(srccs, dstcs, is_composite)) return lxg2cnv(out, dstcs, dstsize, text, srccs, srclen, glo);
  if (either_is(srccs, dstcs, is_jis)) return lxg2olcnv(out, dstcs, dstsize, text, srccs, srclen, glo);
  if (either_is(srccs, dstcs, is_gb18030)) {
    return lxgbcnv(out, dstcs, &dstsize, nullptr, text, srccs, &srclen, nullptr, LXG_REPORT_IN_AREA, glo);
  }
  return convert_with_tables(*srccs, {src, srclen}, *dstcs, {dst, dstsize}, flags, glo);
}

/** lxgcnvb between two plain sets: a run, and where it stops the general loop or that of GB18030. */
[[gnu::always_inline]] inline u64 convert_plain_pair(const PlainRoad& road, void* dst, const lxcsobj& to, u64 dstsize,
                                                     const void* src, const lxcsobj& from, u64 srclen, lxglo* glo) {
  if (!is_shift_sensitive(from)) glo->source_state = glo->source_designated = 0;
  const auto* text = static_cast<const u8*>(src);
  auto* out = static_cast<u8*>(dst);
  const bool long_enough = road.flat != nullptr && srclen >= reverse_codes_from(to);
  const ReverseCodes* codes = long_enough ? reverse_codes(to, glo) : nullptr;
  const Run done = codes != nullptr ? road.flat(from, text, srclen, to, *codes, out, dstsize)
                                    : road.run(from, text, srclen, to, out, dstsize);
  if (done.read == srclen) [[likely]] {
    return finish_run(done, to, glo);
  }
  if (is_gb18030(from) || is_gb18030(to)) {
    return convert_gb18030_after_run(dst, to, dstsize, src, from, srclen, done, glo);
  }
  return convert_after_run(from, {src, srclen}, to, {dst, dstsize}, done, glo);
}

u64 take_runs(const Road& road, void* dst, u64 dstsize, const void* src, u64 srclen, u16, lxglo* glo) {
  glo->source_state = glo->source_designated = 0;
  Input input{src, srclen};
  if (road.drops_odd_byte) input.drop_odd_byte();
  const u64 size = input.left();
  const Run done = road.run(*road.from, static_cast<const u8*>(src), size, *road.to, static_cast<u8*>(dst), dstsize);
  if (done.read == size) [[likely]] {
    glo->consumed = done.read;
    glo->chars_written = done.characters + done.pairs * (road.characters_per_pair - 1);
    return done.written;
  }
  return convert_after_run(*road.from, input, *road.to, {dst, dstsize}, done, glo);
}

/** Where a run of a road stopped before the end of a text of `size` bytes, the general loop goes on. */
[[gnu::noinline]] u64 go_on_after_run(const Road& road, void* dst, u64 dstsize, const void* src, u64 size,
                                      const Run& done, lxglo* glo) {
  return convert_after_run(*road.from, {src, size}, *road.to, {dst, dstsize}, done, glo);
}

/**
 * A run between UTF-8 and units in the machine's order, the same kernels as take_runs but behind a plain loop for a
 * short text, which converts the same characters and stops where they stop. A pair is two of the units' characters.
 */
template <bool kDecodes>
u64 take_utf8_units(const Road& road, void* dst, u64 dstsize, const void* src, u64 srclen, u16, lxglo* glo) {
  glo->source_state = glo->source_designated = 0;
  const u64 size = kDecodes ? srclen : srclen & ~u64{1};
  const auto* text = static_cast<const u8*>(src);
  auto* out = static_cast<u8*>(dst);
  const Run done = kDecodes ? utf8_to_units(*road.from, text, size, out, dstsize)
                            : units_to_utf8(*road.to, text, size, out, dstsize);
  if (done.read == size) [[likely]] {
    glo->consumed = done.read;
    glo->chars_written = done.characters + (kDecodes ? done.pairs : 0);
    return done.written;
  }
  return go_on_after_run(road, dst, dstsize, src, size, done, glo);
}

/**
 * A short text between UTF-8 and set 1000 is tried as one run, and begun again on the general road when it is not one,
 * as lxgt2u and lxgu2t do; a long one, or a call with flags, takes the general road at once.
 */
template <bool kDecodes>
u64 take_native_units(const Road& road, void* dst, u64 dstsize, const void* src, u64 srclen, u16 flags, lxglo* glo) {
  constexpr u64 kShortText = 256;
  const bool tries_run = srclen <= kShortText && (flags & ~LXG_FLAG_CHECKED) == 0;
  if (tries_run && !is_odd_address(kDecodes ? dst : src)) [[likely]] {
    const auto* text = static_cast<const u8*>(src);
    auto* out = static_cast<u8*>(dst);
    const Run done = kDecodes ? utf8_to_units(*road.from, text, srclen, out, dstsize)
                              : units_to_utf8(*road.to, text, srclen, out, dstsize);
    if (done.read == srclen) [[likely]] {
      glo->source_state = glo->source_designated = 0;
      glo->consumed = done.read;
      glo->chars_written = done.characters + (kDecodes ? done.pairs : 0);
      return done.written;
    }
  }
  return convert_any_buffer(dst, road.to, dstsize, src, road.from, srclen, flags, glo);
}

u64 take_general_road(const Road& road, void* dst, u64 dstsize, const void* src, u64 srclen, u16 flags, lxglo* glo) {
  return convert_any_buffer(dst, road.to, dstsize, src, road.from, srclen, flags, glo);
}

RoadEntry entry_of(const Road& road) {
  switch (road.kind) {
    case RoadKind::Runs: return take_runs;
    case RoadKind::Utf8Units: return road.decodes ? take_utf8_units<true> : take_utf8_units<false>;
    case RoadKind::NativeUnits: return road.decodes ? take_native_units<true> : take_native_units<false>;
    case RoadKind::General: break;
  }
  return take_general_road;
}

/** The first conversion between two sets chooses their road and keeps it; a table that keeps none takes the general
 * road. */
[[gnu::noinline]] u64 convert_on_first_road(void* dst, const lxcsobj& to, u64 dstsize, const void* src,
                                            const lxcsobj& from, u64 srclen, u16 flags, lxglo* glo) {
  Road road = choose_road(from, to);
  road.enter = entry_of(road);
  if (!keep_road(road, glo)) return convert_any_buffer(dst, &to, dstsize, src, &from, srclen, flags, glo);
  return road.enter(road, dst, dstsize, src, srclen, flags, glo);
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" {

u64 lxgcnv(void* dst, const lxcsobj* dstcs, u64 dstsize, const void* src, const lxcsobj* srccs, u64 srclen,
           lxglo* glo) {
  return lxgcnvb(dst, dstcs, dstsize, src, srccs, srclen, 0, glo);
}

u64 lxgcnvb(void* dst, const lxcsobj* dstcs, u64 dstsize, const void* src, const lxcsobj* srccs, u64 srclen, u16 flags,
            lxglo* glo) {
  clear_verdict(glo);
  glo->consumed = glo->chars_consumed = glo->chars_written = 0;
  if (srccs != nullptr && dstcs != nullptr && srclen != 0 && dstsize != 0) [[likely]] {
    // Plain sets are told in a few tests of the two, which cost less than finding a kept road.
    if (const PlainRoad plain = plain_road(*srccs, *dstcs); plain.run != nullptr) [[likely]] {
      return convert_plain_pair(plain, dst, *dstcs, dstsize, src, *srccs, srclen, glo);
    }
    if (const Road* road = kept_road(*srccs, *dstcs, glo)) [[likely]] {
      return road->enter(*road, dst, dstsize, src, srclen, flags, glo);
    }
    return convert_on_first_road(dst, *dstcs, dstsize, src, *srccs, srclen, flags, glo);
  }
  return convert_any_buffer(dst, dstcs, dstsize, src, srccs, srclen, flags, glo);
}

u64 lxgratio(const lxcsobj* dstcs, const lxcsobj* srccs, lxglo* glo) {
  if (dstcs == nullptr || srccs == nullptr) return fail(glo, LX_STATUS_NO_CHARSET);
  glo->status = LX_STATUS_OK;
  if (dstcs->id == srccs->id || is_single_byte(*dstcs)) return 1;
  if (dstcs->id == LXCS_ID_AL32UTF8) return srccs->id == LXCS_ID_AL16UTF16 ? 2 : 3;
  const u64 shortest = is_composite(*srccs) ? 1 : std::max<u64>(lxhnsize(srccs), 1);
  // Every character may need its sequences, and the text one closing sequence: the shortest text needs the most.
  const StatefulWidth widest = stateful_width(*dstcs);
  return (widest.character + shortest - 1) / shortest + widest.closing;
}

}  // extern "C"
