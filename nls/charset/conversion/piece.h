// One piece of a longer text: the loop, with what the area carries from the piece before and to the piece after.
//
// Beyond what the loop asks, reader and writer have resume(area) and suspend(area), and the writer close(Output&).
#pragma once

#include "lxg.h"
#include "nls/charset/conversion/conversion.h"

namespace vornik::nls {

/** Where the roads differ. */
struct PieceRules {
  bool splits = true;                   // else a character that does not fit stays in the source
  bool loses = true;                    // in the final call it is consumed instead
  bool checks_final_room = true;        // a final call that cannot write all that waits writes nothing
  bool takes_trailing_controls = true;  // when the room ends
  bool writes_lone_half = false;        // of a pair that the end of the input cuts
  bool keeps_last_tail = false;         // a cut tail waits in LXG_PIECE_LAST too
  bool leaves_final_tail = false;       // in the final call it stays in the source
};

/** The most bytes that a reader takes as one character: the two halves of a pair in UTFE. */
inline constexpr u64 kLongestCharacter = utf_ebcdic::kPairBytes;

template <class Reader, class Writer>
class Piece {
 public:
  Piece(Conversion<Reader, Writer>& conversion, lxgpiecemode mode, PieceRules rules, lxglo& area)
      : conversion_(conversion),
        input_(conversion.input),
        output_(conversion.output),
        area_(area),
        rules_(rules),
        ends_input_(mode != LXG_PIECE_MORE),
        final_(mode >= LXG_PIECE_FINAL) {}

  /** Leaves the status and the carried state. False when the call has failed. */
  bool convert() {
    conversion_.reader.resume(area_);
    conversion_.writer.resume(area_);
    if (lacks_final_room()) return fail(&area_, LX_STATUS_NO_ROOM, false);
    if (!flush()) return fail(&area_, LX_STATUS_NO_ROOM, true);
    output_.on_overflow(overflow(), &area_);

    Stop stop = complete_pending();
    if (stop == Stop::SourceEnd) stop = convert_rest();
    if (stop == Stop::Unreadable) {  // for want of a set, or of the memory to load it
      return fail(&area_, area_.status == LX_STATUS_NO_MEMORY ? LX_STATUS_NO_MEMORY : LX_STATUS_NO_CHARSET, false);
    }
    // A character longer than the room and the area together: calling again with this room would never end.
    if (stop == Stop::Full && is_stuck()) return fail(&area_, LX_STATUS_NO_ROOM, false);
    const bool ends_text = final_ || (ends_input_ && input_.left() == 0 && area_.pending_output_count == 0);
    end_source(ends_text);
    const bool closed = !ends_text || close(stop);
    conversion_.writer.suspend(area_);
    if (!closed || stop == Stop::Overflowed || area_.pending_output_count != 0 || input_.is_unfinished()) {
      area_.status = LX_STATUS_NO_ROOM;
    }
    return true;
  }

 private:
  Overflow overflow() const {
    if (!rules_.splits) return Overflow::Stop;
    if (!final_) return Overflow::Split;
    return rules_.loses ? Overflow::Lose : Overflow::Stop;
  }

  /** Whether the call has neither written nor taken anything, though it had room, and no budget stopped it. */
  bool is_stuck() const {
    return output_.written() == 0 && input_.taken() == 0 && output_.room() > 0 && output_.allowance() > 0 &&
           input_.allowance() > 0;
  }

  bool lacks_final_room() const {
    return final_ && rules_.checks_final_room && area_.pending_output_count != 0 &&
           output_.room() < area_.pending_output_count + conversion_.writer.closing_room();
  }

  /** Writes the output that waits; false when some still does. */
  bool flush() {
    const u32 waiting = std::min<u32>(area_.pending_output_count, LX_PENDING_MAX);
    if (waiting == 0) return true;
    output_.on_overflow(Overflow::Split, &area_);
    output_.split(area_.pending_output, waiting, waiting);
    if (area_.pending_output_count != 0) return false;
    output_.advance(0, std::min<u64>(1, output_.allowance()));
    return true;
  }

  void hold(const u8* bytes, u64 count) {
    if constexpr (requires { conversion_.reader.fold(bytes, count, area_.pending_source); }) {
      count = conversion_.reader.fold(bytes, count, area_.pending_source);
    } else {
      std::copy_n(bytes, count, area_.pending_source);
    }
    area_.pending_source_count = static_cast<u8>(count);
  }

  /** Writes the held bytes as the source spelled them and returns their count. */
  u64 held_bytes(u8* out) const {
    const u64 held = std::min<u64>(area_.pending_source_count, LX_PENDING_MAX);
    if constexpr (requires { conversion_.reader.unfold(area_.pending_source, held, out); }) {
      return conversion_.reader.unfold(area_.pending_source, held, out);
    }
    std::copy_n(area_.pending_source, held, out);
    return held;
  }

  /** Converts the source bytes that wait, joined with enough of the piece to complete any character or sequence. */
  Stop complete_pending() {
    if (area_.pending_source_count == 0) return Stop::SourceEnd;
    const Input piece = input_;
    const u64 borrowed = std::min<u64>(piece.left(), kLongestCharacter);
    u8 joined[2 * kLongestCharacter];
    const u64 held = held_bytes(joined);
    std::copy_n(piece.at(), borrowed, joined + held);

    input_ = Input(joined, held + borrowed, piece.allowance());
    const Stop stop = conversion_.run(borrowed);
    u64 taken = input_.taken();
    if (stop == Stop::Cut) {
      hold(input_.at(), borrowed > 0 && write_lone_half() ? 0 : input_.left());
      taken = held + borrowed;
    } else {
      hold(input_.at(), held - std::min(taken, held));
    }
    const u64 characters = input_.characters();
    input_ = piece;
    input_.take(std::max(taken, held) - held, characters);
    return stop;
  }

  Stop convert_rest() {
    const Stop stop = conversion_.run();
    if (stop == Stop::Full && rules_.takes_trailing_controls && output_.written() > 0) conversion_.take_controls();
    if (stop != Stop::Cut || (final_ && rules_.leaves_final_tail)) return stop;
    if (!ends_input_ || rules_.keeps_last_tail) hold(input_.at(), input_.left());
    write_lone_half();
    input_.take(input_.left());
    return stop;
  }

  bool write_lone_half() {
    Character half;
    if constexpr (requires { conversion_.reader.read_lone_half(input_, half); }) {
      if (ends_input_ && rules_.writes_lone_half && conversion_.reader.read_lone_half(input_, half)) {
        output_.on_overflow(Overflow::Stop, &area_);
        return conversion_.writer.write(output_, half) == Fit::Written;
      }
    }
    return false;
  }

  void end_source(bool ends_text) {
    if (final_) area_.pending_source_count = 0;
    conversion_.reader.suspend(area_);
    if (ends_text && area_.pending_source_count == 0) area_.source_state = area_.source_designated = 0;
  }

  /** What cannot be closed now is closed by the next call, unless a final call has already given up text. */
  bool close(Stop stop) {
    if (conversion_.writer.close(output_)) return true;
    if constexpr (requires { conversion_.writer.abandon(); }) {
      if (stop == Stop::Overflowed || input_.left() > 0) {
        conversion_.writer.abandon();
      } else if (output_.written() == 0 && output_.room() > 0) {
        conversion_.writer.close_in_parts(output_);  // no later call may have more room than this one
      }
    }
    return false;
  }

  Conversion<Reader, Writer>& conversion_;
  Input& input_;
  Output& output_;
  lxglo& area_;
  PieceRules rules_;
  bool ends_input_;
  bool final_;
};

/** Tells the caller how far a piece has come and returns the bytes written. */
inline i64 report_piece(const Input& input, const Output& output, const u8** src, u32* srclen, lxglo* glo) {
  *src = input.at();
  *srclen = static_cast<u32>(input.left());
  glo->chars_written = output.characters();
  return static_cast<i64>(output.written());
}

inline constexpr i64 kPieceFailed = -1;

}  // namespace vornik::nls
