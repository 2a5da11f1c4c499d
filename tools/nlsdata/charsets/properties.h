// What Unicode's data say about a code point, in the terms of a character-set object.
#pragma once

#include "nls/charset/characters.h"

namespace vornik::nlsdata {

/** The LXCS_CLASS_ bits. */
u16 type_word(char32_t value);

/** 1, 2 or LXCS_WIDTH_AMBIGUOUS. */
u16 display_columns(char32_t value);

/** The simple case mapping; `value` itself when there is none. */
char32_t simple_case(char32_t value, nls::LetterCase wanted);

}  // namespace vornik::nlsdata
