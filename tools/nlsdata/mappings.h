// What BINARY_AI makes of a character, which the sorts' own base letters start from.
#pragma once

#include <string>

namespace vornik::nlsdata {

/** The character's small letters without their accents and marks: none for a mark. */
std::u32string base_letters_of(char32_t code);

}  // namespace vornik::nlsdata
