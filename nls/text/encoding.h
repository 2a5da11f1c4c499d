// What the string operations ask of a handle's character set.
#pragma once

#include "nls/charset/mapping_tables.h"
#include "nls/charset/utf8.h"
#include "nls/env/objects.h"
#include "nls/text/source.h"

namespace vornik::nls::text {

enum class Scheme : u8 { SingleByte, Shifting, Utf16, Gb18030, ClassTable };

constexpr bool is_supplementary(u32 unicode) { return utf16::units_of(unicode) > 1; }

/** A multibyte character by the case sub-tables of a set. */
Character multibyte_in_case(const lxcsobj& charset, LetterCase wanted, Character character);

class Encoding {
 public:
  Encoding(const lxhnd* handle, lxglo* glo)
      : handle_{handle}, charset_{tables_of(handle, glo)}, glo_{glo}, scheme_{scheme_of(handle)} {}

  [[nodiscard]] const lxhnd* handle() const { return handle_; }
  [[nodiscard]] const lxcsobj& charset() const { return *charset_; }
  [[nodiscard]] bool is(Scheme scheme) const { return scheme_ == scheme; }
  [[nodiscard]] bool has(lxcsflags flags) const { return nls::has(*charset_, flags); }
  [[nodiscard]] bool is_utf8() const { return has(LXCS_FLAG_UTF8_FAMILY) || charset_->id == LXCS_ID_AL32UTF8; }

  /** AL16UTF16, UTF-8 in either form, or UTF-EBCDIC. */
  [[nodiscard]] bool is_unicode() const { return has(LXCS_FLAG_WIDE_TABLES) || is_unicode_in_bytes(*charset_); }

  /** The bytes of the shortest character. */
  [[nodiscard]] u32 unit() const { return is(Scheme::Utf16) ? kUtf16UnitBytes : 1; }
  [[nodiscard]] Character nul() const { return Character::nul(unit()); }

  /** Calls `visit` with a Source over the text, whose walker is chosen here, once. */
  template <class Utf16Walker = UnitWalker, class Visitor>
  auto read(const Text& text, Visitor visit) const {
    if (is(Scheme::SingleByte)) return visit(Source{text, SingleByteWalker{}});
    if (is(Scheme::ClassTable)) return visit(Source{text, ClassTableWalker{*charset_}});
    if (is(Scheme::Utf16)) return visit(Source{text, Utf16Walker{}});
    if (is(Scheme::Gb18030)) return visit(Source{text, Gb18030Walker{*charset_}});
    return visit(Source{text, ShiftWalker{handle_, text.shifted_out}});
  }

  /** The character of a code such as the set's pad code. */
  [[nodiscard]] Character of_code(u32 code) const {
    return is(Scheme::SingleByte) ? Character::byte(static_cast<u8>(code)) : Character::of_code(code, unit());
  }

  /** A UTF-16 unit or a packed surrogate pair; U+FFFD for what the set does not map. */
  [[nodiscard]] u32 decode(Character character) const {
    if (!character.is_multibyte()) return charset_->to_unicode[character[0]];
    return is(Scheme::Utf16) ? character.code() : decode_multibyte(character);
  }

  /** The way back; `replacement` (LXCS_REPLACE_...) chooses what stands for a value that a multibyte set lacks. */
  [[nodiscard]] Character encode(u32 unicode, u32 replacement = LXCS_REPLACE_MULTIBYTE) const {
    if (is(Scheme::SingleByte)) return Character::byte(SingleByteEncoder{*charset_}.byte_of(unicode));
    return is(Scheme::Utf16) ? of_code(unicode) : encode_multibyte(unicode, replacement);
  }

  /** The unit of a character that is half a surrogate pair, in any form of Unicode; 0 for every other character. */
  [[nodiscard]] u32 surrogate_in(Character character) const {
    if (!character.is_multibyte()) return 0;
    const bool is_utf8_unit = is_utf8() && character.width() == 3;
    if (is_utf8() && !is_utf8_unit) return 0;
    const u32 unit = is_utf8_unit ? utf8::three_byte_bits(character.bytes()) : decode(character);
    return utf16::is_surrogate(unit) ? unit : 0;
  }

  /** Its LXCS_CLASS_... bits. */
  [[nodiscard]] u16 class_of(Character character) const {
    return character_type(*charset_, character.bytes(), character.width());
  }

  /** The case of each one-byte character. */
  [[nodiscard]] const u8* case_table(LetterCase wanted) const {
    return wanted == LetterCase::Upper ? charset_->upper : charset_->lower;
  }

  [[nodiscard]] Character in_case(LetterCase wanted, Character character) const {
    if (!character.is_multibyte()) return Character::byte(case_table(wanted)[character[0]]);
    if (is(Scheme::Utf16) && character[0] == 0) return Character::unit(byte_case(*charset_, wanted, character[1]));
    return multibyte_in_case(*charset_, wanted, character);
  }

  /** Its display columns, 1 or 2. */
  [[nodiscard]] u32 columns(Character character) const {
    return std::max(columns_of_width(display_width(*charset_, character.bytes(), character.width()), handle_), 1U);
  }

 private:
  static Scheme scheme_of(const lxhnd* handle) {
    if (is_set_by_number(handle->charset)) return Scheme::Utf16;
    if (nls::has(handle, LX_HANDLE_SINGLE_BYTE)) return Scheme::SingleByte;
    if (nls::has(handle, LX_HANDLE_WIDE_TABLES | LX_HANDLE_AL16UTF16)) return Scheme::Utf16;
    if (nls::has(handle, LX_HANDLE_SHIFT_SENSITIVE)) return Scheme::Shifting;
    return nls::has(handle, LX_HANDLE_GB18030) ? Scheme::Gb18030 : Scheme::ClassTable;
  }

  [[nodiscard]] u32 decode_multibyte(Character character) const;
  [[nodiscard]] Character encode_multibyte(u32 unicode, u32 replacement) const;

  const lxhnd* handle_;
  const lxcsobj* charset_;
  lxglo* glo_;
  Scheme scheme_;
};

}  // namespace vornik::nls::text
