// Numbers in date text.
#pragma once

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/text_reader.h"

namespace vornik::date {

struct Number {
  i32 value = 0;
  u32 length = 0; /**< what an exact match compares with the element's width */
  Error error = LDX_OK;
};

/** Adds the digits at the start of `text` to a number, up to a length of `limit`, and returns how many there were. */
inline u32 add_digits(Number& number, Bytes text, u32 limit, u8 zero = '0') {
  const u64 room = std::min<u64>(text.size(), limit - number.length);
  u32 count = 0;
  for (; count < room && static_cast<u8>(text[count] - zero) <= 9; ++count) {
    number.value = number.value * 10 + (text[count] - zero);
  }
  number.length += count;
  return count;
}

/** The most digits and group separators that an element reads after its sign. */
constexpr u32 room_of(const Attributes& element) { return element.width() - (element.is_signed() ? 1 : 0); }

/**
 * Reads a decimal number that may have a sign, and separators if the element does; all count in its length. The end of
 * the text gives 0 without an error.
 */
Number read_number(const Locale& locale, const Attributes& element, TextReader& text);

/** Reads ASCII digits without separators, as is done with a parse context. Signs count in the length. */
Number read_ascii_number(const Attributes& element, TextReader& text);

/** Reads a month in roman numerals. */
Number read_roman_month(const Locale& locale, TextReader& text);

}  // namespace vornik::date
