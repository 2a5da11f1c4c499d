// Numbers with signs, separators or shifts, and what is wrong with a text that has no number.
#include "src/corehto/ldx/number_reader.h"

#include "lxo.h"
#include "src/corehto/ldx/calendar.h"

namespace vornik::date {
namespace {

/** A wildcard in the place of a number is taken for a literal that does not match. */
Error missing_number_error(const TextReader& text) {
  const bool wildcard = text.is(kAsciiSymbols.percent) || text.is(kAsciiSymbols.underscore);
  return wildcard ? LDX_ERROR_LITERAL_MISMATCH : LDX_ERROR_NOT_A_NUMBER;
}

/** A status without a date error of its own stands as the error number. */
Number read_by_nls(const Locale& locale, u64 length, u32 notation, TextReader& text) {
  if (text.is_shifted_out()) return {.error = LDX_ERROR_NOT_A_NUMBER};
  const u8* start = text.rest().data();
  const u64 value =
      text.through_nls([&](lxmcur* cursor, lxglo* area) { return lxoCnvNumStrToInt(cursor, length, notation, area); });
  const u32 status = locale.area()->status;
  const u32 shift_bytes = text.is_shifted_out() ? 1 : 0;
  return {static_cast<i32>(value), static_cast<u32>(text.rest().data() - start) - shift_bytes,
          status == LX_STATUS_NO_NUMBER ? LDX_ERROR_NOT_A_NUMBER : static_cast<Error>(status)};
}

/**
 * NLS takes a group separator after any digit. The printer puts one only before the last three of four digits, and
 * a separator anywhere else is the text that follows the number.
 */
Number read_grouped(const Locale& locale, u64 length, TextReader& text) {
  const Symbols& symbols = locale.symbols();
  const u32 sign = text.is(symbols.minus) || text.is(symbols.plus) ? 1 : 0;
  TextReader ungrouped = text;
  const Number digits = read_by_nls(locale, length, LXS_NUM_DECIMAL, ungrouped);
  const Number grouped = read_by_nls(locale, length, LXS_NUM_DECIMAL | LXS_NUM_GROUPED, text);
  if (grouped.error != LDX_OK || digits.error != LDX_OK || grouped.length == digits.length) return grouped;
  const u8* end = text.rest().data();
  const auto is_digit = [&](u8 byte) { return static_cast<u8>(byte - symbols.zero) <= 9; };
  const bool one_before = digits.length == sign + 1;
  const bool three_after = grouped.length >= digits.length + 4 && is_digit(end[-1]) && is_digit(end[-2]) &&
                           is_digit(end[-3]) && std::abs(grouped.value) / 1000 == std::abs(digits.value);
  if (one_before && three_after) return grouped;
  text = ungrouped;
  return digits;
}

}  // namespace

Number read_number(const Locale& locale, const Attributes& element, TextReader& text) {
  if (text.at_end()) return {};
  const Symbols& symbols = locale.symbols();
  if (!element.is_grouped() && !locale.has_shifts()) [[likely]] {
    Number number;
    text.skip_bytes(add_digits(number, text.rest(), room_of(element), symbols.zero));
    if (number.length != 0) return number;
  }
  const u32 sign = text.is(symbols.minus) || text.is(symbols.plus) ? 1 : 0;
  const u64 length = std::min<u64>(sign + room_of(element), text.rest().size());
  Number number =
      element.is_grouped() ? read_grouped(locale, length, text) : read_by_nls(locale, length, LXS_NUM_DECIMAL, text);
  if (number.length == 0) number.error = missing_number_error(text);
  if (number.error == LDX_ERROR_NOT_A_NUMBER) number.length = 0;  // a sign alone is no digit
  return number;
}

Number read_ascii_number(const Attributes& element, TextReader& text) {
  if (text.at_end()) return {};  // as read_number
  const TextReader start = text;
  const auto skip = [&](u8 sign) { return text.is(sign) && text.advance(1); };
  const bool minus = skip(kAsciiSymbols.minus);
  const bool plus = !minus && skip(kAsciiSymbols.plus);  // one sign, as NLS reads it
  Number number;
  text.skip_bytes(add_digits(number, text.rest(), room_of(element)));
  if (number.length == 0) {
    text = start;  // a sign alone is passed as NLS passes it: not at all
    number.error = missing_number_error(text);
  }
  if (minus) number.value = -number.value;
  if (number.length != 0) number.length += (minus ? 1 : 0) + (plus ? 1 : 0);  // as NLS counts a number's length
  return number;
}

Number read_roman_month(const Locale& locale, TextReader& text) {
  TextReader first_letter = text;
  Number month = read_by_nls(locale, text.rest().size(), LXS_NUM_ROMAN | LXS_NUM_ROMAN_MONTH, text);
  if (month.error == LX_STATUS_BAD_ROMAN_MONTH && !first_letter.at_end()) {
    const u64 size = TextReader{first_letter}.take().size();
    const bool is_numeral = read_by_nls(locale, size, LXS_NUM_ROMAN, first_letter).error == LDX_OK;
    if (is_numeral) month.error = LDX_ERROR_MONTH;
  }
  if (month.error == LDX_OK && (month.value < 1 || month.value > kMonthsPerYear)) month.error = LDX_ERROR_MONTH;
  return month;
}

}  // namespace vornik::date
