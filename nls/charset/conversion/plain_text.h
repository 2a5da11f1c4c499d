// The reader and the writer of every set that needs no escape sequences.
#pragma once

#include "nls/charset/conversion/conversion.h"
#include "nls/charset/conversion/ordinary_runs.h"

namespace vornik::nls {

/** How a reader takes the halves of surrogate pairs. */
struct PairRules {
  bool together = false;  // a high and a low half are one character
  bool waits = false;     // a high half is cut unless the input reaches to where its low half would end
};

class TextReader {
 public:
  explicit TextReader(const Encoding& encoding, PairRules pairs = {})
      : encoding_(encoding),
        pairs_(pairs),
        shifts_(is_shift_sensitive(*encoding.set)),
        half_(!pairs.together && !pairs.waits ? 0
              : encoding.has_units()          ? 2
              : encoding.codec == Codec::Utf8 ? 3
              : encoding.codec == Codec::Utfe ? utf_ebcdic::kPairBytes / 2
                                              : 0) {}

  const Encoding& encoding() const { return encoding_; }
  bool joins_halves() const { return pairs_.together; }

  [[gnu::always_inline]] Item read(Input& input, Character& character) {
    const u8* s = input.at();
    const lxcsobj& set = *encoding_.set;
    if (shifts_ && (s[0] == set.shift_out || s[0] == set.shift_in)) {
      shifted_out_ = s[0] == set.shift_out;
      input.take(1);
      return Item::Control;
    }
    const u32 length = length_at(s, input.left());
    if (length > input.left()) return Item::Cut;
    character = {&encoding_, s, length, length};
    return Item::Character;
  }

  /** The first half of a cut pair, as a character of its own. */
  bool read_lone_half(const Input& input, Character& character) const {
    character = {&encoding_, input.at(), half_, half_};
    return half_ != 0 && input.left() >= half_;
  }

  bool rests(const Input& input) const {
    return is_native_utf16(*encoding_.set) && length_at(input.at(), input.left()) > input.left();
  }

  /**
   * Writes the bytes of a cut character for the area to hold, and returns their count. A UTFE pair cut three bytes
   * into its low half is seven bytes, one more than the area holds, so its high half goes without its first byte,
   * which is the same in every high half. No other held text begins with a trail byte.
   */
  u64 fold(const u8* bytes, u64 count, u8* held) const {
    const bool folds = encoding_.codec == Codec::Utfe && count > LX_PENDING_MAX;
    return std::copy(bytes + (folds ? 1 : 0), bytes + count, held) - held;
  }

  /** The bytes of fold() as the source spelled them. */
  u64 unfold(const u8* held, u64 count, u8* bytes) const {
    const bool folded = encoding_.codec == Codec::Utfe && count > 0 && held[0] == utf_ebcdic::kHighHalf[1];
    if (folded) *bytes++ = utf_ebcdic::kHighHalf[0];
    std::copy_n(held, count, bytes);
    return count + (folded ? 1 : 0);
  }

  void resume(const lxglo& area) { shifted_out_ = shifts_ && area.source_state != 0; }
  void suspend(lxglo& area) const {
    area.source_state = shifted_out_ ? 1 : 0;
    area.source_designated = 0;
  }

 private:
  u32 length_at(const u8* s, u64 available) const {
    if (shifts_) return shifted_out_ ? encoding_.set->width : 1;
    const bool two_bytes = encoding_.has_units() || encoding_.codec == Codec::None;
    const u32 length = two_bytes ? 2 : character_length(*encoding_.set, s, available);
    return length == half_ && length <= available ? length_from_half(s, available) : length;
  }

  u32 length_from_half(const u8* s, u64 available) const {
    if (encoding_.codec == Codec::Utfe) return utfe_length_from_half(s, available);
    const bool utf8 = encoding_.codec == Codec::Utf8;
    const u32 telling_byte = encoding_.codec == Codec::Utf16Be ? 0 : 1;
    if (!(utf8 ? starts_high_half(s) : utf16::starts_high(s[telling_byte]))) return half_;
    if (pairs_.waits && available < 2U * half_) return 2 * half_;
    if (!pairs_.together || available <= half_ + telling_byte) return half_;
    const u8* next = s + half_;
    return (utf8 ? starts_low_half(next) : utf16::starts_low(next[telling_byte])) ? 2 * half_ : half_;
  }

  /** A half is told by all its bytes, so the whole high half must be there. */
  u32 utfe_length_from_half(const u8* s, u64 available) const {
    if (!utf16::is_high(decode_utfe(s, half_))) return half_;
    if (available >= 2U * half_) {
      return pairs_.together && utf16::is_low(decode_utfe(s + half_, half_)) ? 2 * half_ : half_;
    }
    return pairs_.waits && utf_ebcdic::begins_low_half(s + half_, available - half_) ? 2 * half_ : half_;
  }

  Encoding encoding_;
  PairRules pairs_;
  bool shifts_;
  u8 half_;  // the bytes of half a pair; 0 when halves are characters like any other
  bool shifted_out_ = false;
};

struct WriteRules {
  bool reserves_shift_in = true;  // a shifted-out character needs room for the byte that will close the text
  bool whole_units = false;       // a character is begun only with room for one unit
  bool spares_real_fffd = false;  // U+FFFD that the source itself spells is no loss
};

class TextWriter {
 public:
  explicit TextWriter(const Encoding& encoding, WriteRules rules = {})
      : encoding_(encoding), rules_(rules), shifts_(is_shift_sensitive(*encoding.set)) {}

  const Encoding& encoding() const { return encoding_; }
  u32 least_room() const { return rules_.whole_units ? 2 : 1; }

  [[gnu::always_inline]] Fit write(Output& output, const Character& character) {
    u8 buffer[1 + std::max<u32>(LXCS_MAX_CHAR_BYTES, utf_ebcdic::kPairBytes)];
    u8* bytes = buffer + 1;
    const Encoded encoded = encode(bytes, character);
    const bool shifted_out = shifts_ && encoded.length > 1;
    u32 length = encoded.length;
    if (shifted_out != shifted_out_) {
      *--bytes = shifted_out ? encoding_.set->shift_out : encoding_.set->shift_in;
      ++length;
    }
    const u32 weight = encoding_.weight(encoded.length);
    const u32 reserve = shifted_out && rules_.reserves_shift_in ? 1 : 0;
    Fit fit = Fit::Written;
    if (length + reserve <= output.room() && weight <= output.allowance()) [[likely]] {
      output.write(bytes, length, weight);
    } else {
      fit = spill(output, bytes, length, weight > output.allowance() ? length - encoded.length / 2 : length);
      if (output.overflow() != Overflow::Split) return fit;
    }
    shifted_out_ = shifted_out;
    if (encoded.replaced && !(rules_.spares_real_fffd && spells_fffd(character))) output.lossy = true;
    return fit;
  }

  /** Returns to the shift-in state; false when there is no room for that. */
  bool close(Output& output) {
    if (shifted_out_ && !output.write_if_fits(&encoding_.set->shift_in, 1)) return false;
    shifted_out_ = false;
    return true;
  }

  u32 closing_room() const { return shifts_ ? 1 : 0; }

  void resume(const lxglo& area) { shifted_out_ = shifts_ && area.dest_state != 0; }
  void suspend(lxglo& area) const {
    area.dest_state = shifted_out_ ? 1 : 0;
    area.dest_designated = 0;
  }

 private:
  [[gnu::always_inline]] Encoded encode(u8* out, const Character& character) const {
    const lxcsobj& set = *encoding_.set;
    if (character.encoding->set == &set && character.encoding->codec == encoding_.codec) {
      std::copy_n(character.bytes, character.length, out);
      return {character.length, false};
    }
    if (encoding_.codec == Codec::None) {
      return {write_code(out, character.encoding->set->repertoire_codes[character.bytes[0]], 2), false};
    }
    const u32 value = character.value();
    if (set.width == 1 && encoding_.codec == Codec::Table) {
      const SingleByteEncoder encoder(set);
      out[0] = encoder.byte_of(value);
      return {1, encoder.is_replacement(out[0], value)};
    }
    if (encoding_.codec == Codec::Utfe) return encode_utfe_halves(out, value);
    return encode_character(encoding_.codec, set, out, value, character.replacement_mode());
  }

  Fit spill(Output& output, const u8* bytes, u32 length, u32 most) const;
  static bool spells_fffd(const Character& character);

  Encoding encoding_;
  WriteRules rules_;
  bool shifts_;
  bool shifted_out_ = false;
};

/** A supplementary character costs a side of units two characters of its budget, and one elsewhere. */
inline u64 characters_of(const Encoding& side, const Run& done) {
  return done.characters + done.pairs * (side.weight(4) - 1);
}

/** Accounts for a run converted ahead of a conversion. */
inline void take_run(const Run& done, const Encoding& from, Input& input, const Encoding& to, Output& output) {
  input.take(done.read, characters_of(from, done));
  output.advance(done.written, characters_of(to, done));
}

template <>
struct Shortcut<TextReader, TextWriter> {
  Shortcut(const TextReader& reader, const TextWriter& writer)
      : convert_(ordinary_run_between(reader.encoding(), writer.encoding(), reader.joins_halves())) {}

  void run(const TextReader& reader, Input& input, const TextWriter& writer, Output& output) const {
    if (convert_ == nullptr || output.is_counting()) return;
    // No character is shorter than a byte, so the budgets cover at least as many bytes as they have characters.
    const u64 size = std::min({input.left(), input.allowance(), output.allowance()});
    const Run done =
        convert_(*reader.encoding().set, input.at(), size, *writer.encoding().set, output.at(), output.room());
    take_run(done, reader.encoding(), input, writer.encoding(), output);
  }

 private:
  RunConverter convert_;
};

using TextConversion = Conversion<TextReader, TextWriter>;

extern template struct Conversion<TextReader, TextWriter>;

}  // namespace vornik::nls
