/*
 * Stores a trie's 65,536 values as pages behind a table of their starts, and at the end turns the
 * collected fields and sub-tables into an object.
 */
#include "tools/nlsdata/sort_writer.h"

#include <map>

namespace vornik::nlsdata {

void SortBuilder::set_trie(nls::SortTable table, std::span<const u32> values) {
  constexpr size_t kPageSize = 256;
  nls::UnitTrie trie{};
  require(values.size() == std::size(trie.page_starts) * kPageSize, "a trie needs a value for every unit");

  std::vector<u32> stored;
  std::map<std::vector<u32>, u16> starts;
  for (size_t high_byte = 0; high_byte < std::size(trie.page_starts); ++high_byte) {
    const auto page = values.subspan(high_byte * kPageSize, kPageSize);
    // A page seen before yields its earlier start; a new one starts where stored now ends.
    const auto [known, is_new] = starts.try_emplace({page.begin(), page.end()}, narrow<u16>(stored.size()));
    if (is_new) stored.insert(stored.end(), page.begin(), page.end());
    trie.page_starts[high_byte] = known->second;
  }
  // Bytes for Keys, entries for the other trie.
  trie.size = narrow<u32>(table == nls::SortTable::Keys ? stored.size() * sizeof(u32) : stored.size());

  Bytes bytes;
  bytes.append(trie);
  bytes.append_all(stored);
  set(table, bytes);
}

DataObject SortBuilder::finish(u16 id, const std::string& name) const {
  lxlingobj record = fields_;
  record.id = id;
  return build_object(LX_OBJECT_SORT, id, name, record, slots_);
}

}  // namespace vornik::nlsdata
