// The paged tables of the table-driven sorts: pages of 256 entries, found through a directory by their high byte.
#pragma once

#include <map>
#include <vector>

#include "tools/nlsdata/sort_writer.h"

namespace vornik::nlsdata {

/** The high bytes of the characters that have values, ascending. */
template <class Value>
std::vector<u8> high_bytes_of(const std::map<char16_t, Value>& values) {
  std::vector<u8> high_bytes;
  for (const auto& [character, value] : values) {
    if (high_bytes.empty() || high_bytes.back() != character >> 8) high_bytes.push_back(character >> 8);
  }
  return high_bytes;
}

/** A directory and its pages of weights. A page of weights that are all alike is its directory entry alone. */
void set_weights(SortBuilder& builder, nls::SortTable table, const std::map<char16_t, u8>& weights);

/**
 * A directory and its pages of base letters: 0 deletes a character. A character of a listed page that the map leaves
 * out is its own base letter, and so is one of any other page.
 */
void set_base_letters(SortBuilder& builder, const std::map<char16_t, u16>& base_letters);

}  // namespace vornik::nlsdata
