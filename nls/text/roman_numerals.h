// Integers as roman numerals, in letters or in the numeral characters of Unicode.
#pragma once

#include "nls/text/encoding.h"
#include "nls/text/writer.h"

namespace vornik::nls::text {

inline constexpr u16 kFirstNumeral = u'Ⅰ';

/** The one character for a number from 1 to 12. */
constexpr char16_t small_numeral(u32 value) { return static_cast<char16_t>(u'ⅰ' + value - 1); }

/** Writes a numeral whole or leaves a status; `prefers_numerals` has no effect outside Unicode. */
bool write_roman(Writer& out, u32 value, bool prefers_numerals, const Encoding& encoding, lxglo* glo);

/** Reads a text that is one numeral, or the month at the start of a text. Leaves the bytes consumed and a failure. */
u32 read_roman(const u8* text, u64 length, bool is_month, const Encoding& encoding, lxglo* glo);

}  // namespace vornik::nls::text
