// Moving characters unchanged from a source to a writer.
#pragma once

#include "nls/text/source.h"
#include "nls/text/writer.h"

namespace vornik::nls::text {

/** Copies one character. Its shift byte is written even when the character itself then finds no room. */
template <class Source>
bool copy_character(Character character, Source& in, Writer& out) {
  out.shift_for(character);
  if (!out.put(character)) return false;
  in.advance(character);
  return true;
}

/** Copies the characters that fit, at most `count` of them, and stops before a NUL that ends the text. */
template <class Source>
void copy_characters(Source& in, Writer& out, u64 count = kUnlimited) {
  if constexpr (Source::kShifts) {
    for (; count != 0; --count) {
      const Character character = in.peek();
      if (!character || !copy_character(character, in, out)) break;
    }
  } else {
    const Source before = in;
    is_unlimited(count) ? in.skip_all(out.room()) : in.skip(count, out.room());
    out.append(before.position(), in.consumed() - before.consumed(), in.characters() - before.characters());
  }
}

/** Copies the NUL that ends the text, if the source stands at it and it fits. */
template <class Source>
bool copy_terminator(Source& in, Writer& out) {
  const Character terminator = in.terminator();
  if (!terminator || !out.put(terminator)) return false;
  in.pass(terminator.width(), 1);
  return true;
}

/** Moves both cursors and leaves the bytes consumed; returns the bytes written. */
template <class Source>
u64 commit(const Writer& out, lxmcur* dst, const Source& in, lxmcur* src, lxglo* glo) {
  in.commit(src);
  glo->consumed = in.consumed();
  return out.commit(dst);
}

}  // namespace vornik::nls::text
