// A character-set object while its tables are being filled.
#pragma once

#include "nls/records/charset_object.h"
#include "tools/nlsdata/charsets/repertoire.h"
#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

struct CharsetDraft {
  Repertoire repertoire;
  lxcsobj record{};  // its id and flags say which form each table takes
  Slots slots;

  bool has(lxcsflags flags) const { return nls::has(record, flags); }
};

// ---- What a character is ----

/** The width, the special characters, and the class words of first bytes and type words of longer characters. */
void add_classes(CharsetDraft& draft);

/** The case tables: of the characters whose partner the set holds. */
void add_case(CharsetDraft& draft);

/** The full-width shapes of the printable ASCII characters. */
void add_twins(CharsetDraft& draft);

/** The values of decimal digits and roman numerals. */
void add_digit_values(CharsetDraft& draft);

/** The display widths of AL16UTF16. */
void add_properties(CharsetDraft& draft);

// ---- What it maps to. The width and the special characters must be there. ----

/** The values of the one-byte characters. */
void add_single_byte_values(CharsetDraft& draft);

/** The tables of a single-byte set: from Unicode, and into set 799. */
void add_single_byte_tables(CharsetDraft& draft);

/** The tables of a multibyte set in both directions, for its characters of at most `max_length` bytes. */
void add_multibyte_tables(CharsetDraft& draft, u32 max_length = nls::kMaxCodeBytes);

/** What ISO-2022-JP needs beside those: a matrix of all 7-bit pairs, and the preferred mappings. */
void add_jis_tables(CharsetDraft& draft);

}  // namespace vornik::nlsdata
