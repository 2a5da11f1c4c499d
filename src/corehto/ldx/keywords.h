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
  static constexpr u8 kNone = 0xFF;
  static constexpr size_t kSymbols = 31;

  struct Node {
    std::array<u8, kSymbols> child{};  // 0 for none: the root is no child
    u8 row = kNone;                    // of the name that ends here
  };

  const u8* symbol_of; /**< of a byte of the family */
  const Node* nodes;
  const ldxkeyword* rows; /**< ldxfda or ldxfde */

  /** The node after a capital, or 0 when no name goes on with it. */
  u8 step(u8 node, u8 capital) const {
    const u8 symbol = symbol_of[capital];
    return symbol == kNone ? 0 : nodes[node].child[symbol];
  }
  /** The row of the name that ends at a node, or kNone. */
  u8 row(u8 node) const { return nodes[node].row; }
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
