// Readers of the Unicode Character Database and of the default collation table. Each table is read once, on first
// use; a missing or malformed file throws std::runtime_error.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vortypes.h"

namespace vornik::nlsdata {

// ---- Any file of the database ----

/** The lines of a file such as "CaseFolding.txt", without comments, split at the semicolons, each field trimmed. */
std::vector<std::vector<std::string>> read_unicode_records(std::string_view file_name);

/** The code points of a field such as "0041 0301". */
std::u32string parse_code_points(std::string_view field);

struct PropertyRange {
  char32_t first;
  char32_t last;  // inclusive
  std::string value;
};

/** The "first..last; value" lines of a file such as "Blocks.txt" or "EastAsianWidth.txt", in the file's order. */
std::vector<PropertyRange> read_property_ranges(std::string_view file_name);

// ---- UnicodeData.txt ----

struct UnicodeCharacter {
  std::string category;  // "Lu", "Mn" ...
  u8 combining_class = 0;
  std::u32string decomposition;  // one step; empty when there is none, and for Hangul syllables
  bool compatibility = false;    // the decomposition is not a canonical one
  std::string numeric_value;     // "7", "1/2"; empty when there is none
  char32_t upper = 0;            // the simple case mappings; 0 when there is none
  char32_t lower = 0;
  char32_t title = 0;
};

/** Every assigned code point, the ranges (ideographs, syllables, surrogates, private use) spelled out. */
const std::map<char32_t, UnicodeCharacter>& unicode_characters();

/** The canonical combining class; 0 for an unassigned code point. */
u8 combining_class(char32_t code);

enum class Decomposition { Canonical, Compatibility };

/** NFD or NFKD of `text`, Hangul syllables included. */
std::u32string decomposed(std::u32string_view text, Decomposition kind = Decomposition::Canonical);

/** `text` as UTF-16; a surrogate code point stays one unit. */
std::u16string utf16_of(std::u32string_view text);

// ---- allkeys.txt ----

struct DucetElement {
  u16 primary;
  u16 secondary;
  u16 tertiary;
  bool variable;
};

struct DucetEntry {
  std::u32string text;  // one character, or a contraction
  std::vector<DucetElement> elements;
};

/** The Default Unicode Collation Element Table, in the file's order. */
const std::vector<DucetEntry>& ducet_entries();

}  // namespace vornik::nlsdata
