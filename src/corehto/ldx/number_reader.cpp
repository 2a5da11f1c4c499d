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
  Number number = read_by_nls(locale, length, LXS_NUM_DECIMAL | (element.is_grouped() ? LXS_NUM_GROUPED : 0), text);
  if (number.length == 0) number.error = missing_number_error(text);
  if (number.error == LDX_ERROR_NOT_A_NUMBER) number.length = 0;  // a sign alone is no digit
  return number;
}

Number read_ascii_number(const Attributes& element, TextReader& text) {
  const auto skip = [&](u8 sign) { return text.is(sign) && text.advance(1); };
  const bool minus = skip(kAsciiSymbols.minus);
  const bool plus = skip(kAsciiSymbols.plus);
  Number number;
  text.skip_bytes(add_digits(number, text.rest(), room_of(element)));
  if (number.length == 0) number.error = missing_number_error(text);
  if (minus && !plus) number.value = -number.value;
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
