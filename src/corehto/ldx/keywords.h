// Finding keywords in text.
#pragma once

#include <array>

#include "ldxfmt.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** The longest keyword from `row` on that a text of bytes, or of big-endian 2-byte units, starts with; or null. */
const ldxkeyword* ldxmfncom(const Locale& locale, Bytes text, const ldxkeyword* row, u32 unit_size = 1);

/**
 * The element names as a trie over the capitals, digits, points and commas that they are made of. Walked over a text in
 * capitals, it finds in one pass the longest name that the text starts with: what ldxmfncom finds from the first name
 * of the text's initial.
 */
struct NameTrie {
  static constexpr u8 kNone = 0xFF; /**< no row */
  static constexpr u8 kOther = 31;  /**< the symbol of every character that no name has */
  static constexpr size_t kSymbols = 32;
  using Steps = std::array<u8, kSymbols>;

  const u8* symbol_of;    /**< of a byte of the family */
  const Steps* steps;     /**< by node and symbol: the next node, or 0 where no name goes on (always after kOther) */
  const u8* row_at;       /**< by node: the row of the name that ends there, or kNone */
  const ldxkeyword* rows; /**< ldxfda or ldxfde */

  /** The node after a symbol, or 0. */
  u8 step(u8 node, u8 symbol) const { return steps[node][symbol]; }
  u8 row(u8 node) const { return row_at[node]; }
};

/** The trie of the family of the locale's set. */
const NameTrie& element_names(const Locale& locale);

/** ldxmfncom from the first element name of the text's initial, in one pass over the text. */
const ldxkeyword* match_element_name(const Locale& locale, Bytes text, u32 unit_size = 1);

/** The first element name with that initial, in any case, or null. */
const ldxkeyword* first_element_name(const Locale& locale, u8 initial);

inline const ldxkeyword* suffixes(const Locale& locale) { return locale.is_ascii() ? ldxfdx : ldxfdy; }

/** The AMERICAN text of a dotted element: A.M. or A.D. for the value 0, P.M. or B.C. for 1. */
const ldxkeyword& dotted_indicator(const Locale& locale, u8 code, bool value);

/** The AMERICAN text of a dotted element that `text` starts with, or null. */
const ldxkeyword* match_dotted_indicator(const Locale& locale, Bytes text, u8 code);

}  // namespace vornik::date
