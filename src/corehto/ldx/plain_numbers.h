// The start of a text on which every parser and pass agrees: numbers of full width and in range, each directly after
// the last or after the format's own separator of one byte. Both parsers take it in one stride.
#pragma once

#include "src/corehto/ldx/fields.h"
#include "src/corehto/ldx/format_item.h"

namespace vornik::date {

struct PlainNumbers {
  Item next;      /**< the first item that was not read */
  const u8* rest; /**< where its text starts: a pointer, since a span would leave the loop through memory */
  u8 last_code = LDX_ITEM_END;
};

constexpr bool is_plain_number(u8 code) {
  return code == LDX_ITEM_YYYY || code == LDX_ITEM_MM || (code >= LDX_ITEM_D && code <= LDX_ITEM_J);
}

/** The value of exactly `count` digits, or -1. */
inline i32 value_of_digits(const u8* text, u32 count, u8 zero) {
  const auto digit = [&](u32 i) -> u32 { return text[i] - zero; };
  const auto pair = [&](u32 i) {
    return digit(i) <= 9 && digit(i + 1) <= 9 ? static_cast<i32>(10 * digit(i) + digit(i + 1)) : -1;
  };
  if (count == 2) [[likely]]
    return pair(0);
  if (count == 4) return pair(0) < 0 || pair(2) < 0 ? -1 : 100 * pair(0) + pair(2);
  u32 value = 0;
  for (u32 i = 0; i < count; ++i) {
    if (digit(i) > 9) return -1;
    value = 10 * value + digit(i);
  }
  return static_cast<i32>(value);
}

[[gnu::always_inline]] inline PlainNumbers read_plain_numbers(Item first, Bytes text, u8 zero, DateFields& fields) {
  const u8* const end = text.data() + text.size();
  for (PlainNumbers read{first, text.data()};;) {
    Item item = read.next;
    const u8* digits = read.rest;
    if (item.code() == LDX_ITEM_LITERAL + 1) {
      if (digits == end || *digits != item.text()[0] || item.kind() == LDX_LITERAL_QUOTED) return read;
      item = item.next();
      ++digits;
    }
    const u8 code = item.code();
    if (!is_plain_number(code)) return read;
    const Attributes& element = kAttributes[code];
    const i32 value = end - digits < element.width() ? -1 : value_of_digits(digits, element.width(), zero);
    if (value < element.minimum || value > element.maximum) return read;
    read = {item.next(), digits + element.width(), code};
    fields.set(code, value);
  }
}

}  // namespace vornik::date
