// NUMBER to text under a compiled format model.

#include <cstring>

#include "lxs.h"
#include "src/corehto/lnx/batch.h"
#include "src/corehto/lnx/text/day_number_output.h"
#include "src/corehto/lnx/text/numeral.h"

namespace vornik::number {
namespace {

/** The text under construction. It holds whatever the fields of a model can ask for, so no writer tests its room. */
class Field {
 public:
  Field() { end = bytes_.data(); }
  // end points into this object's own bytes_, so a copy would go on writing into the original.
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  u8* end;

  std::span<u8> text() { return {bytes_.data(), end}; }
  void put(u8 character) { *end++ = character; }
  void put(std::span<const u8> characters) { end = std::ranges::copy(characters, end).out; }
  void repeat(u8 character, i32 count) { end = std::fill_n(end, count, character); }

  void align_right(size_t width, u8 blank) {
    const size_t length = text().size();
    if (length >= width) return;
    // The ranges may overlap, hence memmove, and the blanks must wait until the text has moved.
    // With width 8 and 5 characters, the text moves up by 3 and bytes 0 to 2 become blanks.
    std::memmove(&bytes_[width - length], bytes_.data(), length);
    std::fill_n(bytes_.data(), width - length, blank);
    end = &bytes_[width];
  }

 private:
  // Two counts of digits, the separators, three currency symbols, and a few signs.
  std::array<u8, 2 * UINT8_MAX + sizeof(lnxfmt::groups) + 3 * sizeof(Currency::bytes) + 16> bytes_;
};

/** Gives a TM model the digit counts and the width that this value needs. */
void fit_to(const Decimal& value, lnxfmt& format) {
  const Shape shape{value};
  const i32 sign = value.negative || has(format, LNX_FORMAT_SIGN_BEFORE) ? 1 : 0;
  if (sign + shape.positional_length() > LNX_FORMAT_MAX_WIDTH) format.flags |= LNX_FORMAT_SCIENTIFIC;
  const bool scientific = has(format, LNX_FORMAT_SCIENTIFIC);
  format.intdigits = scientific ? 1 : std::max(shape.integer_digits(), 0);
  format.fracdigits = scientific ? shape.digits - 1 : std::max(shape.fraction_digits(), 0);
  if (format.fracdigits == 0) format.flags |= LNX_FORMAT_NO_POINT;
  const i32 exponent_width = scientific ? 5 : 0;
  // The leading 1 is the place of the sign. 123.45 gets 3 + 2 digits and a width of 1 + 3 + 1 + 2
  // = 7; in scientific notation it gets 1 + 4 digits and a width of 12.
  format.width = 1 + format.intdigits + (format.fracdigits != 0 ? 1 + format.fracdigits : 0) + exponent_width;
}

/** Makes the digit at the last of so many places 0 or 5, whichever is nearer. */
Decimal rounded_to_five(const Decimal& value, i32 places) {
  if (value.is_zero_or_infinite() || Shape{value}.fraction_digits() != places) return value;
  const Decimal cut = truncated(value, places - 1);
  // The unit takes the value's sign, so the quotient below is positive and adding units moves away
  // from zero. With 2 places, 1.27 is cut to 1.2 and has last digit 7, giving 1.25; 1.28 gives 1.2
  // + 10 * 0.01 = 1.30, and -1.28 gives -1.30.
  const Decimal unit = integer_power(kTen, -places).negated_if(value.negative);
  const u64 last_digit = integer_magnitude((value - cut) / unit);
  if (last_digit <= 2) return cut;
  return cut + from_integer(last_digit <= 7 ? 5 : 10) * unit;
}

/** The value with the model's digits; nothing when it has too many before the point. */
std::optional<Decimal> rounded_for(const lnxfmt& format, Decimal value) {
  const bool scientific = has(format, LNX_FORMAT_SCIENTIFIC);
  value = scientific ? rounded_to_significant(value, format.intdigits + format.fracdigits)
                     : rounded(value, format.fracdigits);
  const auto fits = [&] {
    return !value.is_infinite() && (scientific || value.integer_decimals() <= format.intdigits);
  };
  // fits is asked twice because each rounding can carry into a new integer digit. Under the model
  // 99.95, the value 99.98 passes the first test but becomes 100.0, which has three digits before
  // the point and is refused.
  if (!scientific && has(format, LNX_FORMAT_FIVE) && fits()) value = rounded_to_five(value, format.fracdigits);
  return fits() ? std::optional{value} : std::nullopt;
}

/** Writes a rounded value as a decimal numeral. */
class NumeralWriter {
 public:
  NumeralWriter(const Decimal& value, const lnxfmt& format, const TextContext& context, const Currency& currency,
                Field& field)
      : format_(format),
        context_(context),
        alphabet_(context.alphabet()),
        currency_(currency),
        field_(field),
        numeral_(value, alphabet_),
        negative_(value.negative),
        fills_(has(format, LNX_FORMAT_FILL)) {
    // Under 9.99 zero is written as .00, since minfracdigits is 2; under FM9.99 minfracdigits is
    // 0, so the text is a 0 and the point.
    if (value.is_zero()) {
      // Zero gets a digit of its own only where the text would otherwise have none.
      integer_digits_ = format.intdigits != 0 && format.minfracdigits == 0 ? 1 : 0;
    } else {
      // In scientific notation one digit stands before the point whatever the magnitude. Otherwise
      // the count goes below zero for a value such as 0.05, whose zero after the point then
      // belongs to the fraction.
      integer_digits_ = has(format, LNX_FORMAT_SCIENTIFIC) ? 1 : numeral_.integer_digits();
      fraction_digits_ = numeral_.digits - integer_digits_;
    }
  }

  void write() {
    const i32 shown = std::max<i32>(format_.minintdigits, integer_digits_);
    // Only unused digit positions are blanked here. Under 9,999 the value 12 gets two blanks, a
    // blank for the sign and its digits, 5 characters; align_right in write_value adds the sixth,
    // for the comma left out.
    if (fills_) field_.repeat(alphabet_.blank, format_.intdigits - shown);
    write_opening_sign();
    if (has(format_, LNX_FORMAT_DOLLAR)) {
      field_.put(alphabet_.dollar);
    } else if (has(format_, LNX_FORMAT_CURRENCY_BEFORE)) {
      field_.put(currency_.text());
    }
    write_integer_part(shown);
    if (!has(format_, LNX_FORMAT_NO_POINT)) write_point();
    field_.end = numeral_.write(field_.end, integer_digits_,
                                integer_digits_ + std::max<i32>(fraction_digits_, format_.minfracdigits));
    if (has(format_, LNX_FORMAT_SCIENTIFIC)) field_.end = numeral_.write_exponent(field_.end, alphabet_);
    if (has(format_, LNX_FORMAT_CURRENCY_AFTER)) field_.put(currency_.text());
    write_closing_sign();
  }

 private:
  void write_opening_sign() {
    if (has(format_, LNX_FORMAT_MINUS_AFTER | LNX_FORMAT_SIGN_AFTER)) return;
    if (negative_) {
      field_.put(has(format_, LNX_FORMAT_ANGLES)        ? alphabet_.less
                 : has(format_, LNX_FORMAT_PARENTHESES) ? alphabet_.open
                                                        : alphabet_.minus);
    } else if (has(format_, LNX_FORMAT_SIGN_BEFORE)) {
      field_.put(alphabet_.plus);
    } else if (fills_) {
      field_.put(alphabet_.blank);
    }
  }

  void write_closing_sign() {
    // Any other model had its sign written in front. PR and PT write on both sides, so under fill
    // a value that is not negative gets a blank at each end and lines up with a bracketed one.
    if (!has(format_, LNX_FORMAT_SIGN_AFTER | LNX_FORMAT_MINUS_AFTER | LNX_FORMAT_ANGLES | LNX_FORMAT_PARENTHESES))
      return;
    if (negative_) {
      field_.put(has(format_, LNX_FORMAT_ANGLES)        ? alphabet_.greater
                 : has(format_, LNX_FORMAT_PARENTHESES) ? alphabet_.close
                                                        : alphabet_.minus);
    } else if (has(format_, LNX_FORMAT_SIGN_AFTER)) {
      field_.put(alphabet_.plus);
    } else if (fills_) {
      field_.put(alphabet_.blank);
    }
  }

  /** The last `shown` integer positions of the model, and the separators that have a shown digit to their left. */
  void write_integer_part(i32 shown) {
    // Model positions count from 1 at the left. Under 9,999,999 the value 12345 shows 5 of 7
    // digits, so first_position is 2: the comma after position 1 is skipped and the one after
    // position 4 is written, giving 12,345.
    const i32 first_position = format_.intdigits - shown;
    const std::span<const u8> groups = separators(format_);
    auto group = groups.begin();
    while (group != groups.end() && (*group & LNX_GROUP_POSITION) <= first_position) ++group;
    for (i32 i = 0; i < shown; ++i) {
      // When shown exceeds integer_digits_, the first indexes are negative and stand for leading
      // zeros: 12 under 0999 reads positions -2 to 1 and gives 0012.
      field_.put(numeral_[integer_digits_ - shown + i]);
      for (; group != groups.end() && (*group & LNX_GROUP_POSITION) == first_position + i + 1; ++group) {
        field_.put((*group & LNX_GROUP_LOCAL) != 0 ? context_.group_character() : alphabet_.comma);
      }
    }
  }

  void write_point() {
    if (has(format_, LNX_FORMAT_PERIOD)) {
      field_.put(alphabet_.period);
    } else if (has(format_, LNX_FORMAT_CURRENCY_BETWEEN)) {
      field_.put(currency_.text());
    } else {
      field_.put(context_.decimal_character());
    }
  }

  const lnxfmt& format_;
  const TextContext& context_;
  const Alphabet& alphabet_;
  const Currency& currency_;
  Field& field_;
  // Declared after alphabet_, because members are initialized in declaration order and the numeral
  // is built with it.
  Numeral numeral_;
  bool negative_;
  bool fills_;
  i32 integer_digits_ = 0;  // as in Shape, but 1 in scientific notation
  i32 fraction_digits_ = 0;
};

bool write_decimal(const Decimal& value, const lnxfmt& format, const TextContext& context, Field& field) {
  const std::optional<Decimal> shown = rounded_for(format, value);
  if (!shown) return false;
  // Tested after rounding, so 0.004 under B9.99 counts as zero. The field stays empty: under fill
  // it becomes blanks over the whole width, and under FM the text has no length.
  if (shown->is_zero() && has(format, LNX_FORMAT_BLANK_ZERO)) return true;
  const std::optional<Currency> currency = context.currency(format);
  if (currency) NumeralWriter{*shown, format, context, *currency, field}.write();
  return currency.has_value();
}

bool write_roman(const Decimal& value, const lnxfmt& format, const TextContext& context, Field& field) {
  i32 integer = 0;
  lnxsni(Number{rounded(value, 0)}.buffer(), 0, &integer, sizeof integer, LNX_SIGNED);
  u8 small[sizeof "mmmdccclxxxviii"];
  const u64 length =
      lxsCnvIntToNumStr(small, sizeof small, integer, 0, LXS_NUM_ROMAN, context.handle(), context.area());
  if (has(format, LNX_FORMAT_LOWER_CASE)) {
    field.put({small, length});
  } else {
    // By the set's table, not by the language: a Turkish sort would give the capital I a dot.
    constexpr lxsflags kCapitals = LXS_UPPER | LXS_BINARY | LXS_EXACT_LENGTH;
    field.end += lxsCnvCase(field.end, sizeof small, small, length, kCapitals, context.handle(), context.area());
  }
  return length != 0;
}

bool write_hexadecimal(const Decimal& value, const lnxfmt& format, const TextContext& context, Field& field) {
  const Alphabet& alphabet = context.alphabet();
  field.end += lnxqn2h(Number{rounded(value, 0)}.buffer(), 0, field.end, format.intdigits, format.minintdigits,
                       alphabet.table());
  if (!has(format, LNX_FORMAT_LOWER_CASE)) {
    // capital shifts whatever is not a digit by the distance between the cases, so this must run
    // while the field holds hexadecimal digits alone, before align_right adds blanks.
    for (u8& digit : field.text()) digit = alphabet.capital(digit);
  }
  return !field.text().empty();
}

/** The caller's room: the model's width in characters of the caller's set. */
std::span<u8> room_for(const lnxfmt& format, const TextContext& context, u8* out) {
  return {out, size_t{format.width} * (context.is_two_byte() ? 2 : 1)};
}

/** The bytes written, or nothing when the model cannot show the value. */
std::optional<size_t> write_value(const Decimal& value, const lnxfmt& format, const TextContext& context, u8* out) {
  if (value.is_infinite()) return std::nullopt;
  const std::span<u8> room = room_for(format, context, out);
  if (has(format, LNX_FORMAT_DATE | LNX_FORMAT_DAY_FIRST)) {
    if (!write_day_number(value, has(format, LNX_FORMAT_DAY_FIRST), context, room)) return std::nullopt;
    return room.size();
  }
  Field field;
  const auto write = has(format, LNX_FORMAT_ROMAN)         ? write_roman
                     : has(format, LNX_FORMAT_HEXADECIMAL) ? write_hexadecimal
                                                           : write_decimal;
  // The length is tested before anything goes to the caller, since the writers do not check it
  // against format.width. Under FM the width is only this upper limit, and the text keeps its own
  // length.
  if (!write(value, format, context, field) || field.text().size() > format.width) return std::nullopt;
  if (has(format, LNX_FORMAT_FILL)) field.align_right(format.width, context.alphabet().blank);
  return context.hand_out(field.text(), room);
}

size_t write_failure(const lnxfmt& format, const TextContext& context, u8* out) {
  const std::span<u8> room = room_for(format, context, out);
  std::ranges::fill(room, context.alphabet().hash);
  // The first format.width hashes are spread into two-byte units, from the back so that none is
  // overwritten unread. A model that failed to compile has width 10, so its result is ten hashes.
  if (context.is_two_byte() && context.is_usable()) widen_ascii(out, format.width);
  return room.size();
}

/**
 * TM for an ordinary value that fits its width without a sign: the plain numeral, which has the same characters. 0 for
 * any other, which takes the general road.
 */
size_t write_minimal(const u8* n, u64 nlen, const lnxfmt& format, const TextContext& context, u8* out) {
  constexpr u32 kPlainMinimal = LNX_FORMAT_MINIMAL | LNX_FORMAT_VALID;
  // Equality rather than has: TME and a leading S add a flag and need the general road. Two-byte
  // text is left out because the numeral goes straight into out, without hand_out.
  if (format.flags != kPlainMinimal || n == nullptr || !context.is_usable() || context.is_two_byte()) return 0;
  const Decimal value = ordinary_value(n, nlen);
  if (value.is_zero()) return 0;
  return write_in_full(value, LNX_FORMAT_MAX_WIDTH, false, context.alphabet(), context.decimal_character(), out);
}

// The model comes by value because fit_to rewrites its counts, width and flags for one number, and
// the caller's compiled model must stay fit for the next.
size_t write_formatted(const u8* n, u64 nlen, lnxfmt format, const TextContext& context, u8* out) {
  if (const size_t length = write_minimal(n, nlen, format, context, out)) return length;
  const bool can_write = context.is_usable() && has(format, LNX_FORMAT_VALID);
  if (const std::optional<Decimal> value = can_write ? valid_value(n, nlen) : std::nullopt) {
    if (has(format, LNX_FORMAT_MINIMAL)) fit_to(*value, format);
    if (const std::optional<size_t> length = write_value(*value, format, context, out)) return *length;
  }
  return write_failure(format, context, out);
}

u64 terminated_length(const u8* model, const lxhnd* handle) {
  const bool has_units = handle != nullptr && (handle->flags & LX_HANDLE_WIDE_TABLES) != 0;
  return has_units ? lxsulen(model) : std::strlen(reinterpret_cast<const char*>(model));
}

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" i64 lnxnftg_int(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle, lxglo* area) {
  return static_cast<i64>(write_formatted(n, nlen, *fmt, TextContext{handle, area}, out));
}

extern "C" i64 lnxnftg(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle, lxglo* area) {
  return lnxnftg_int(n, nlen, fmt, out, handle, area);
}

extern "C" i64 lnxnft(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle) {
  return lnxnftg_int(n, nlen, fmt, out, handle, TemporaryNls{}.area());
}

extern "C" i64 lnxnfng(const u8* n, u64 nlen, const u8* model, u8* out, const lxhnd* handle, lxglo* area) {
  // Without an area such a handle gets no text at all, not even hashes.
  if (area == nullptr && is_two_byte(handle)) return 0;
  // Declared out here so that the area outlives the if below and serves both the compiler and the
  // writer.
  std::optional<TemporaryNls> nls;
  if (area == nullptr && handle == nullptr) area = nls.emplace().area();
  lnxfmt format{};
  // The result is not needed: a bad model leaves format without LNX_FORMAT_VALID and with width
  // 10, which lnxnftg_int turns into hashes.
  lnxpflg(model, terminated_length(model, handle), &format, handle, area);
  return lnxnftg_int(n, nlen, &format, out, handle, area);
}

extern "C" i64 lnxnfn(const u8* n, u64 nlen, const u8* model, u8* out, const lxhnd* handle) {
  return lnxnfng(n, nlen, model, out, handle, PrivateArea{handle}.get());
}

extern "C" void lnxnftgarr(const u8* const* n, const u16* nlens, const lnxfmt* const* fmts, u8* const* outs,
                           u16* outlens, const lxhnd* handle, lxglo* area, u32 count, const u8* nulls) {
  // One context serves the whole batch, since handle and area are shared, while each row brings
  // its own model.
  const TextContext context{handle, area};
  Rows{count, nulls}.for_each(
      [&](u32 row) { outlens[row] = write_formatted(n[row], nlens[row], *fmts[row], context, outs[row]); });
}
