/*
 * Builds the default table from parsed entries and weighs text by repeated longest match; keys and
 * texts are both decomposed, so they meet in one form.
 */
#include "tools/nlsdata/uca/collation_table.h"

#include <algorithm>

#include "tools/nlsdata/bytes.h"
#include "tools/nlsdata/unicode_data.h"

namespace vornik::nlsdata {

CollationTable CollationTable::ducet() {
  CollationTable table;
  for (const DucetEntry& entry : ducet_entries()) {
    if (decomposed(entry.text) != entry.text) continue;
    Elements& elements = table.entries[entry.text];
    for (const DucetElement& element : entry.elements) {
      elements.push_back({element.primary, element.secondary, element.tertiary});
      // Kept one past the highest variable primary, as an exclusive end.
      if (element.variable) table.variable_end = std::max<u16>(table.variable_end, element.primary + 1);
    }
  }
  return table;
}

Elements CollationTable::weigh(std::u32string_view text) const {
  Elements elements;
  for (std::u32string rest = decomposed(text); !rest.empty();) {
    // Shortened from the end until it is listed, so a contraction wins over its first character
    // alone.
    std::u32string head = rest;
    while (!head.empty() && !entries.contains(head)) head.pop_back();
    require(!head.empty(), "a character without collation elements");
    std::ranges::copy(entries.at(head), std::back_inserter(elements));
    rest.erase(0, head.size());
  }
  return elements;
}

}  // namespace vornik::nlsdata
