// Recognising the names of months, days and indicators in a text.
#pragma once

#include <optional>

#include "ldxx.h"
#include "src/corehto/ldx/text_reader.h"

namespace vornik::date {

/** The longest cached name of an element (MONTH to A.D.) that `text` starts with, in any case; or null. */
const ldxx_name_record* match_cached_name(const ldxx_parse_context& cache, u8 code, Bytes text, lxglo* area);

/**
 * Passes the longest name of an element (MONTH to A.D., E or EE) and returns its value. The names are those of `cache`,
 * if there is one, else of the handle's language or calendar.
 */
std::optional<i32> read_name(const Locale& locale, const ldxx_parse_context* cache, u8 code, TextReader& text);

/** The value of an element's name number `index`, from 0, in the handle's language. */
i32 value_of_name(const Locale& locale, u8 code, i32 index);

}  // namespace vornik::date
