// The simple mapping of characters to a case or to base letters.
#pragma once

#include "lxcmp.h"
#include "nls/text/conversion.h"
#include "nls/text/encoding.h"

namespace vornik::nls::text {

enum class CaseKind : u8 { Upper, Lower, Initcap, BaseLetter };

/** The characters that initial capitals take for letters. All others but digits end a word. */
enum class Letters : u16 { Any = LXCS_CLASS_LETTER, Cased = LXCS_CLASS_UPPER | LXCS_CLASS_LOWER };

/** Maps the characters of one text, in their order. */
class SimpleCasing {
 public:
  /** `sort` supplies the base letters. */
  SimpleCasing(const Encoding& encoding, CaseKind kind, Letters letters = Letters::Cased,
               const lxlingobj* sort = nullptr)
      : encoding_{encoding}, sort_{sort}, letters_{letters}, kind_{kind} {}

  [[nodiscard]] const Encoding& encoding() const { return encoding_; }
  [[nodiscard]] const lxlingobj* sort() const { return sort_; }
  [[nodiscard]] CaseKind kind() const { return kind_; }

  /** The case that a letter takes at this point of the text. */
  [[nodiscard]] LetterCase letter_case() const {
    return kind_ == CaseKind::Upper || (kind_ == CaseKind::Initcap && at_word_start_) ? LetterCase::Upper
                                                                                      : LetterCase::Lower;
  }

  [[nodiscard]] bool is_letter(Character character) const {
    return (encoding_.class_of(character) & static_cast<u16>(letters_)) != 0;
  }

  /** The result of the next character; none when the sort gives it the base letter 0. */
  Character map(Character character) {
    if (kind_ == CaseKind::BaseLetter) return base_letter(character);
    if (kind_ != CaseKind::Initcap) return encoding_.in_case(letter_case(), character);
    const LetterCase wanted = letter_case();
    const u16 classes = encoding_.class_of(character);
    at_word_start_ = (classes & (static_cast<u16>(letters_) | LXCS_CLASS_DIGIT)) == 0;
    return (classes & static_cast<u16>(letters_)) != 0 ? encoding_.in_case(wanted, character) : character;
  }

  void convert_run(PlainBytes auto& in, Writer& out) const {
    if (kind_ != CaseKind::Upper && kind_ != CaseKind::Lower) return;
    map_single_bytes(in, out, [walker = in.walker(), table = encoding_.case_table(letter_case())](u8 byte) -> u8 {
      return walker.is_single_byte(byte) && byte != 0 ? table[byte] : 0;
    });
  }

  /**
   * Initial capitals of the one-byte characters ahead, by tables that answer 0 for a byte they leave to the caller.
   * `looks_up_all` asks them of every character, as multibyte text does, not only of letters.
   */
  void convert_initcap_run(PlainBytes auto& in, Writer& out, const u8* upper, const u8* lower, bool looks_up_all) {
    const auto& walker = in.walker();
    const u8* from = in.position();
    u8* to = out.position();
    const u64 limit = std::min(in.left(), out.room());
    u64 count = 0;
    for (; count < limit; ++count) {
      const u8 byte = from[count];
      if (byte == 0 || !walker.is_single_byte(byte)) break;
      const u8 known = (at_word_start_ ? upper : lower)[byte];
      const u16 classes = encoding_.class_of(Character::byte(byte));
      const bool is_letter = (classes & static_cast<u16>(letters_)) != 0;
      if (known == 0 && (is_letter || looks_up_all)) break;
      to[count] = is_letter ? known : byte;
      at_word_start_ = (classes & (static_cast<u16>(letters_) | LXCS_CLASS_DIGIT)) == 0;
    }
    in.pass(count, count);
    out.pass(count, count);
  }

  template <class Source>
  bool convert(Character character, Source& in, Writer& out) {
    const Character result = map(character);
    if (result) return write(character, result, in, out);
    // The base letter 0 is a NUL in most sets, but ends single-byte and shift-sensitive text.
    if (encoding_.is(Scheme::SingleByte) && !in.ends_at_nul()) in.advance(character);
    return !encoding_.is(Scheme::SingleByte) && !Source::kShifts && replace(character, encoding_.nul(), in, out);
  }

  /** Replaces a character by its result. Of a UTF-16 pair that does not fit, the first unit is copied. */
  template <class Source>
  static bool write(Character character, Character result, Source& in, Writer& out) {
    if (replace(character, result, in, out)) return true;
    if constexpr (Source::kUnit > 1) replace(character.first_unit(), character.first_unit(), in, out);
    return false;
  }

 private:
  [[nodiscard]] Character base_letter(Character character) const {
    const u32 unicode = encoding_.decode(character);
    if (unicode == 0 || is_supplementary(unicode)) return character;
    const u16 base = lxligbl(sort_, static_cast<u16>(unicode));
    return base != 0 ? encoding_.encode(base) : Character{};
  }

  const Encoding& encoding_;
  const lxlingobj* sort_;
  Letters letters_;
  CaseKind kind_;
  bool at_word_start_ = true;
};

}  // namespace vornik::nls::text
