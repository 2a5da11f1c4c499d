// Finding keywords in text.
#pragma once

#include "ldxfmt.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** The longest keyword from `row` on that a text of bytes, or of big-endian 2-byte units, starts with; or null. */
const ldxkeyword* ldxmfncom(const Locale& locale, Bytes text, const ldxkeyword* row, u32 unit_size = 1);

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
