// Integers to and from decimal, hexadecimal and roman digit strings.

#include <cstdint>

#include "lxo.h"
#include "lxstab.h"
#include "nls/text/roman_numerals.h"

namespace vornik::nls::text {
namespace {

// Writes and reads 32-bit numbers in the character set of a handle, positional digits here and
// roman numerals through write_roman and read_roman. The writing entry points share write_integer,
// where a Numeral fills a field whose size was worked out beforehand. The cursor form of reading
// wraps the plain one and adds the handling of shift bytes. Both directions take digits and signs
// from one Alphabet, and status and counts travel in the lxglo area, reset before a conversion
// starts.
constexpr u32 kPositional = LXS_NUM_DECIMAL | LXS_NUM_HEX;
constexpr u32 kDecimalBase = 10;
constexpr u32 kHexBase = 16;
constexpr u32 kGroupDigits = 3;

// Decimal wins when both flags are set and anything else counts as hexadecimal, so callers check
// kPositional first.
constexpr u32 base_of(u32 flags) { return (flags & LXS_NUM_DECIMAL) != 0 ? kDecimalBase : kHexBase; }

/** The bytes of digits and signs in a family of character sets. */
struct Alphabet {
  const lxsdigits& small_digits;
  const lxsdigits& capital_digits;
  const lxsdigitvalues& decimal_values;
  const lxsdigitvalues& hex_values;
  u8 minus;
  u8 plus;
};

// UTF-16 shares the ASCII tables because its units for digits, signs and a to f have the ASCII
// values; symbol() then widens the byte to a unit.
Alphabet alphabet_of(const Encoding& encoding) {
  constexpr u8 kEbcdicMinus = 0x60;
  constexpr u8 kEbcdicPlus = 0x4E;
  if (encoding.has(LXCS_FLAG_ASCII_BASED) || encoding.is(Scheme::Utf16))
    return {lxscnvinIntToASCIITbl, lxscnvinIntToASCIITbu, lxppCodeDecToIntASCIITbl, lxppCodeHexToIntASCIITbl, '-', '+'};
  const bool is_katakana = encoding.charset().id == LXCS_ID_CP930;
  return {is_katakana ? lxscnvinIntToEBCDICTbls : lxscnvinIntToEBCDICTbl,
          lxscnvinIntToEBCDICTbu,
          lxppCodeDecToIntEBCDICTbl,
          is_katakana ? lxppCodeHexToIntEBCDICTblSpec : lxppCodeHexToIntEBCDICTbl,
          kEbcdicMinus,
          kEbcdicPlus};
}

/** The character for a byte of the alphabet. */
Character symbol(u8 byte, u32 unit) { return unit == 1 ? Character::byte(byte) : Character::unit(byte); }

// Takes the second character of numeric_chars: byte 1, or bytes 2 and 3 in UTF-16.
Character group_separator(const Encoding& encoding) {
  return Character::at(encoding.handle()->numeric_chars + encoding.unit(), encoding.unit());
}

/** An integer on its way to a field of digits. */
class Numeral {
 public:
  // The subtraction is unsigned, so the lowest i32 works too: 0x80000000 has the magnitude
  // 2147483648. Without LXS_NUM_UNSIGNED hexadecimal is signed as well, and 0xFFFFFFFF becomes -1.
  Numeral(u32 value, u32 flags)
      : flags_{flags},
        is_negative_{(flags & LXS_NUM_UNSIGNED) == 0 && static_cast<i32>(value) < 0},
        magnitude_{is_negative_ ? 0 - value : value} {}

  /** Its characters without any zero fill. */
  [[nodiscard]] u32 length() const {
    // Starts at one so that 0 still has a digit. Grouped, -1234567 takes 7 digits, 6 / 3 = 2
    // separators and a sign, 10 characters.
    u32 digits = 1;
    for (u32 rest = higher_digits(magnitude_); rest != 0; rest = higher_digits(rest)) ++digits;
    return digits + (is_grouped() ? (digits - 1) / kGroupDigits : 0) + (is_negative_ ? 1 : 0);
  }

  /** Fills `length` characters from the right. Zeros continue the groups, but no separator comes first. */
  void write(u8* field, u64 length, const Encoding& encoding) const {
    const Alphabet alphabet = alphabet_of(encoding);
    const lxsdigits& digits = (flags_ & LXS_NUM_UPPER_HEX) != 0 ? alphabet.capital_digits : alphabet.small_digits;
    const u32 unit = encoding.unit();
    if (is_negative_) symbol(alphabet.minus, unit).store(field);
    const u64 places = length - (is_negative_ ? 1 : 0);
    u32 rest = magnitude_;
    for (u64 place = 1; place <= places; ++place) {
      u8* at = field + (length - place) * unit;
      // Places count from 1 at the right, so each fourth is a separator: 1234 in five characters
      // has it at place 4. When such a place is also the leftmost, a digit goes there instead, and
      // 123 in four characters is 0123.
      if (is_grouped() && place % (kGroupDigits + 1) == 0 && place != places) {
        group_separator(encoding).store(at);
      } else {
        const u32 higher = higher_digits(rest);
        // Gets the remainder without a second division: 1234 - 123 * 10 = 4. Once rest is 0, this
        // yields the zero fill.
        symbol(digits.of_value[rest - higher * base_of(flags_)], unit).store(at);
        rest = higher;
      }
    }
  }

 private:
  [[nodiscard]] bool is_grouped() const { return (flags_ & LXS_NUM_GROUPED) != 0; }

  /** Two divisions by constants are faster than one by the base. */
  [[nodiscard]] u32 higher_digits(u32 value) const {
    return base_of(flags_) == kDecimalBase ? value / kDecimalBase : value / kHexBase;
  }

  u32 flags_;
  bool is_negative_;
  u32 magnitude_;
};

/** A shift-in byte, like a byte reserved for the caller, is part of the field and of its count of characters. */
bool write_digits(Writer& out, u32 value, u64 width, u32 flags, const Encoding& encoding, lxglo* glo) {
  const Numeral numeral{value, flags};
  const u32 unit = encoding.unit();
  const bool is_unchecked = (flags & LXS_NUM_RESERVE_BYTE) != 0 && !out.shifted_out();
  const u32 lead = is_unchecked || out.shifted_out() ? 1 : 0;
  const u64 natural = lead + numeral.length() * unit;
  // Only whole units count: in UTF-16 a width of 7 becomes 6, and 1 becomes 0, which asks for no
  // fixed width.
  width -= width % unit;
  // In the checked case a number longer than a nonzero width fails instead of losing digits.
  if (!is_unchecked && (std::max(natural, width) > out.room() || (width != 0 && natural > width)))
    return fail<bool>(glo, LX_STATUS_NO_ROOM);

  const u64 field = std::max(natural, width);
  // The lead byte uses up part of the width: while shifted out, a width of 6 leaves a short number
  // 5 characters.
  const u64 length = (field - lead) / unit;
  if (out.shifted_out()) {
    out.shift_in();
    out.pass(0, 1);
  } else {
    out.pass(lead, lead);
  }
  numeral.write(out.position(), length, encoding);
  out.pass(length * unit, length);
  return true;
}

bool write_integer(Writer& out, u32 value, u64 width, u32 flags, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->chars_written = 0;
  const Encoding encoding{handle, glo};
  bool is_written = false;
  if ((flags & kPositional) != 0) {
    is_written = write_digits(out, value, width, flags, encoding, glo);
  } else if ((flags & LXS_NUM_ROMAN) != 0 || flags == LXS_NUM_UNICODE_ROMAN) {
    is_written = write_roman(out, value, flags == LXS_NUM_UNICODE_ROMAN, encoding, glo);
  } else {
    glo->status = LX_STATUS_NO_NUMBER_KIND;
  }
  if (is_written) glo->chars_written = out.characters();
  return is_written;
}

/** Reads digits, signs and separators, which are all one unit long. */
class DigitReader {
 public:
  DigitReader(const u8* text, u64 length, u32 flags, const Encoding& encoding)
      : in_{{text, length, Nul::IsData}, SingleByteWalker{}},
        encoding_{encoding},
        alphabet_{alphabet_of(encoding)},
        flags_{flags} {}

  [[nodiscard]] u64 consumed() const { return in_.consumed(); }

  u32 read(lxglo* glo) {
    const u32 unit = encoding_.unit();
    // Text shorter than a unit reads as 0 and leaves the status alone, while a lone sign is an
    // error.
    if (in_.left() < unit) return 0;
    const u32 base = base_of(flags_);
    const bool is_negative = base == kDecimalBase && take(symbol(alphabet_.minus, unit));
    if (base == kDecimalBase && !is_negative) take(symbol(alphabet_.plus, unit));
    u32 digit = next_digit();
    if (digit >= base) return fail(glo, LX_STATUS_NO_NUMBER);

    u64 magnitude = 0;
    // next_digit() only looks; a digit is taken after it has passed the range check. The 64 bits
    // cannot overflow, as magnitude is at most 4294967295 before it is multiplied by 10 or 16.
    for (; digit < base; digit = take_digit() ? next_digit() : base) {
      magnitude = magnitude * base + digit;
      if (magnitude > limit()) return fail(glo, LX_STATUS_OUT_OF_RANGE);
    }
    // A negative result is its 32-bit two's complement: -5 comes back as 0xFFFFFFFB.
    return static_cast<u32>(is_negative ? 0 - magnitude : magnitude);
  }

 private:
  [[nodiscard]] u32 limit() const {
    const bool is_unsigned = (flags_ & LXS_NUM_UNSIGNED) != 0 ||
                             (flags_ & (LXS_NUM_DEFAULT_UNSIGNED | LXS_NUM_SIGNED)) == LXS_NUM_DEFAULT_UNSIGNED;
    return is_unsigned ? UINT32_MAX : INT32_MAX;
  }

  bool take(Character expected) {
    if (in_.left() < expected.width() || Character::at(in_.position(), expected.width()) != expected) return false;
    in_.advance(expected);
    return true;
  }

  /** The value of the next character; no less than the base when it is no digit. */
  [[nodiscard]] u32 next_digit() const {
    if (in_.left() < encoding_.unit()) return LXS_NO_DIGIT;
    const u8* next = in_.position();
    const lxsdigitvalues& values = base_of(flags_) == kDecimalBase ? alphabet_.decimal_values : alphabet_.hex_values;
    if (!encoding_.is(Scheme::Utf16)) {
      const bool is_lead_byte = encoding_.is(Scheme::ClassTable) && class_length(encoding_.charset(), *next) > 1;
      return is_lead_byte ? u32{LXS_NO_DIGIT} : values.of_byte[*next];
    }
    const i32 value = lxcsugnv(&encoding_.charset(), next, kUtf16UnitBytes);
    // A unit below 0x100 without a numeric value is retried by its low byte, which finds a to f in
    // hexadecimal.
    return value == LXCS_NO_DIGIT_VALUE && next[0] == 0 ? values.of_byte[next[1]] : static_cast<u32>(value);
  }

  /** Moves over a digit and what belongs to it; false when that was a shift-out byte, which ends the number. */
  bool take_digit() {
    in_.pass(encoding_.unit(), 1);
    if (encoding_.is(Scheme::Shifting)) {
      take(Character::byte(encoding_.handle()->shift_in));
      // The shift-out byte ends up as the last one consumed, where lxoCnvNumStrToInt looks for it.
      if (take(Character::byte(encoding_.handle()->shift_out))) return false;
    }
    // One separator may follow any digit, whatever the size of the group: with a comma, 1,2,34
    // reads as 1234.
    if ((flags_ & LXS_NUM_GROUPED) != 0) take(group_separator(encoding_));
    return true;
  }

  Source<SingleByteWalker> in_;
  // Borrowed, so the caller's Encoding must outlive the reader.
  const Encoding& encoding_;
  Alphabet alphabet_;
  u32 flags_;
};

}  // namespace
}  // namespace vornik::nls::text

using namespace vornik::nls;
using namespace vornik::nls::text;

extern "C" u64 lxsCnvIntToNumStr(u8* out, u64 size, u32 value, u64 width, u64 flags, const lxhnd* handle, lxglo* glo) {
  Writer writer{out, size, handle};
  return write_integer(writer, value, width, static_cast<u32>(flags), handle, glo) ? writer.written() : 0;
}

extern "C" u64 lxoCnvIntToNumStr(lxmcur* cursor, u64 room, u32 value, u64 width, i64 flags, lxglo* glo) {
  glo->chars_consumed = 0;
  Writer out{cursor, room};
  if (!write_integer(out, value, width, static_cast<u32>(flags), cursor->handle, glo)) return 0;
  cursor->counter += out.characters();
  return out.commit(cursor);
}

extern "C" u64 lxsCnvNumStrToInt(const u8* text, u64 length, u32 flags, const lxhnd* handle, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  const Encoding encoding{handle, glo};
  if ((flags & kPositional) == 0) {
    if ((flags & LXS_NUM_ROMAN) == 0) return 0;
    return read_roman(text, length, (flags & LXS_NUM_ROMAN_MONTH) != 0, encoding, glo);
  }
  DigitReader reader{text, length, flags, encoding};
  const u32 value = reader.read(glo);
  glo->consumed = reader.consumed();
  return value;
}

extern "C" u64 lxoCnvNumStrToInt(lxmcur* cursor, u64 length, u32 flags, lxglo* glo) {
  glo->status = LX_STATUS_OK;
  glo->consumed = 0;
  if (is_shifted_out(cursor)) return 0;
  const u64 value =
      lxsCnvNumStrToInt(cursor->current, std::min(length, bytes_left(cursor)), flags, cursor->handle, glo);
  cursor->current += glo->consumed;
  if (cursor->shift_sensitive == 0) return value;

  const u8 shift_out = cursor->handle->shift_out;
  if (glo->status == LX_STATUS_OK && bytes_left(cursor) != 0 && *cursor->current == shift_out) {
    ++cursor->current;
    ++glo->consumed;
  }
  // Covers a shift-out taken just above or by take_digit(). The test of consumed comes first, so
  // that current[-1] is a byte this call has passed.
  if (glo->consumed != 0 && cursor->current[-1] == shift_out) cursor->shift_state = LX_SHIFTED_OUT;
  return value;
}
