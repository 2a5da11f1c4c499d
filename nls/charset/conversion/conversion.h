// The one loop of all conversions: a reader finds characters in an input, and a writer puts them into an output.
//
// A reader has
//   Item read(Input&, Character&)    consumes a control sequence, or describes the next character and leaves it there
//   bool rests(const Input&) const   whether all that is left waits for more input, and so needs no room
// A writer has
//   u32 least_room() const           below which it is not asked to write
//   Fit write(Output&, const Character&)
#pragma once

#include "nls/charset/conversion/buffers.h"
#include "nls/charset/conversion/encoding.h"

namespace vornik::nls {

enum class Item : u8 {
  Character,
  Control,     // a shift byte or an escape sequence
  Cut,         // the input ends inside it
  Unreadable,  // the tables for it are missing
};

/** Why the loop ended. */
enum class Stop : u8 {
  SourceEnd,
  Cut,           // before a character or a sequence that the input does not hold whole
  SourceBudget,  // before a character that the input's budget does not cover
  Full,          // before a character for which there is no room, or no budget
  Overflowed,    // after a character that was split or lost
  Unreadable,
};

/**
 * Converts ahead of the loop, and faster, what a pair of reader and writer has a shortcut for; the results are the
 * same. A pair without a specialisation has none.
 */
template <class Reader, class Writer>
struct Shortcut {
  Shortcut(const Reader&, const Writer&) {}
  void run(Reader&, Input&, Writer&, Output&) const {}
};

template <class Reader, class Writer>
struct Conversion {
  Reader reader;
  Input input;
  Writer writer;
  Output output;

  /** Converts the characters that begin before the last `keep` bytes of the input, at least. */
  Stop run(u64 keep = 0) {
    Shortcut<Reader, Writer> shortcut(reader, writer);
    for (;;) {
      shortcut.run(reader, input, writer, output);
      if (input.left() <= keep) return Stop::SourceEnd;
      if (input.allowance() == 0) return Stop::SourceBudget;
      if (output.room() < writer.least_room() || output.allowance() == 0) {
        return reader.rests(input) ? Stop::Cut : Stop::Full;
      }
      Character character;
      switch (reader.read(input, character)) {
        case Item::Character: break;
        case Item::Control: continue;
        case Item::Cut: return Stop::Cut;
        case Item::Unreadable: return Stop::Unreadable;
      }
      const u32 weight = character.encoding->weight(character.length);
      if (weight > input.allowance()) return Stop::SourceBudget;
      const Fit fit = writer.write(output, character);
      if (fit == Fit::Refused) return Stop::Full;
      input.take(character.source_bytes, weight);
      if (fit == Fit::Overflowed) return Stop::Overflowed;
    }
  }

  /** Consumes the control sequences that come next. */
  void take_controls() {
    Character ignored;
    while (input.left() > 0 && reader.read(input, ignored) == Item::Control) {
    }
  }

  /** Like run(), but a text whose characters just fill the room is done even when a control sequence closes it. */
  Stop run_whole() {
    const Stop stop = run();
    if (stop != Stop::Full) return stop;
    Conversion ahead = *this;
    ahead.take_controls();
    if (ahead.input.left() > 0) return stop;
    *this = ahead;
    return Stop::SourceEnd;
  }
};

template <class Reader, class Writer>
Conversion(Reader, Input, Writer, Output) -> Conversion<Reader, Writer>;

}  // namespace vornik::nls
