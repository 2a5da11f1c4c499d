// The loop that every conversion of case or letters runs.
#pragma once

#include "nls/text/copy.h"

namespace vornik::nls::text {

/** A text in which a run of one-byte characters is just a run of bytes. */
template <class Source>
concept PlainBytes = Source::kUnit == 1 && !Source::kShifts;

/** Maps the one-byte characters ahead for as long as `map` knows them; it answers 0 for a byte that it does not. */
void map_single_bytes(PlainBytes auto& in, Writer& out, auto map) {
  const u8* from = in.position();
  u8* to = out.position();
  const u64 limit = std::min(in.left(), out.room());
  u64 count = 0;
  for (; count < limit; ++count) {
    const u8 mapped = map(from[count]);
    if (mapped == 0) break;
    to[count] = mapped;
  }
  in.pass(count, count);
  out.pass(count, count);
}

/**
 * Converts characters until the text or the room ends. `converter.convert(character, in, out)` takes one and says
 * whether to go on; a converter may also have a `convert_run(in, out)` that takes the easy ones in bulk.
 */
template <class Source, class Converter>
void convert_text(Source& in, Writer& out, Converter&& converter) {
  for (;;) {
    if constexpr (requires { converter.convert_run(in, out); }) converter.convert_run(in, out);
    if (out.room() < Source::kUnit) return;
    const Character character = in.peek();
    if (!character || !converter.convert(character, in, out)) return;
  }
}

/** Writes the result of a character and moves past that, unless it does not fit. */
template <class Source>
bool replace(Character character, Character result, Source& in, Writer& out) {
  if (!out.put(result)) return false;
  in.advance(character);
  return true;
}

/** Whether the room ran out before the text did. */
template <class Source>
bool lacks_room(const Source& in, const Writer& out) {
  return out.room() == 0 ? in.left() != 0 : out.room() < Source::kUnit && in.left() >= Source::kUnit;
}

/** Moves both cursors and leaves the status and the counts; returns the bytes written. UTF-16 counts units. */
template <class Source>
u64 finish_conversion(const Writer& out, lxmcur* dst, const Source& in, lxmcur* src, lxglo* glo) {
  out.report_cut(glo);
  if constexpr (Source::kUnit > 1) {
    report_characters(glo, in.consumed() / Source::kUnit, out.written() / Source::kUnit);
  } else {
    report_characters(glo, in.characters(), out.characters());
  }
  return glo->written = commit(out, dst, in, src, glo);
}

}  // namespace vornik::nls::text
