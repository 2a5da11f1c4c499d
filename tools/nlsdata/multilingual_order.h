// What a multilingual sort gives each character, before that is packed into tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/nlsdata/sort_writer.h"

namespace vornik::nlsdata {

using Keys = std::vector<u32>;

constexpr u32 make_key(u16 primary, u8 secondary, u8 tertiary) {
  return u32{primary} << 16 | secondary << 8 | tertiary;
}

struct MultilingualOrder {
  std::map<char32_t, Keys> characters;  // the others are unmapped

  /** By first character. They are tried before that character's own key, of which it must have just one. */
  std::map<char16_t, std::map<std::u16string, u32>> contractions;

  /** The key of a character after a base character and, it may be, one mark. Elsewhere it has its own single key. */
  std::map<char16_t, std::map<std::u16string, u32>> contexts;
};

/** Sets the six key tables of a sort and the options that tell which of them are used. */
void write_key_tables(const MultilingualOrder& order, SortBuilder& builder);

}  // namespace vornik::nlsdata
