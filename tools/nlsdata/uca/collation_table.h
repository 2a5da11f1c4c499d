// The order of a UCA sort while it is being made: collation elements by text, before they are packed into tables.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vortypes.h"

namespace vornik::nlsdata {

struct Element {
  u32 primary = 0;
  u32 secondary = 0;
  u32 tertiary = 0;
};

using Elements = std::vector<Element>;

/** The weights that the default table gives a plain small letter. */
inline constexpr u32 kCommonSecondary = 0x20;
inline constexpr u32 kCommonTertiary = 0x02;

struct CollationTable {
  /** The default table, without the texts that the library only ever meets decomposed. */
  static CollationTable ducet();

  /** The elements of a text whose characters are all listed. */
  Elements weigh(std::u32string_view text) const;

  template <class Change>
  void change_elements(Change change) {
    for (auto& [text, elements] : entries) {
      for (Element& element : elements) change(element);
    }
  }

  std::map<std::u32string, Elements> entries;                     // characters and contractions
  std::map<char32_t, std::map<char32_t, Elements>> after_letter;  // by character, then by the letter before it
  u16 variable_end = 0;
};

}  // namespace vornik::nlsdata
