// Puts a sort object together from its fields and sub-tables.
#pragma once

#include <span>
#include <string>

#include "nls/records/sort_object.h"
#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

class SortBuilder {
 public:
  /** The fixed fields; `finish` fills in the header, the id and the offsets. */
  lxlingobj& fields() { return fields_; }

  void enable(nls::SortFeature feature) { fields_.features |= static_cast<u16>(feature); }

  /** Sets a SortKind, MultilingualOption or UcaOption. */
  void enable(auto option) { fields_.options |= static_cast<u32>(option); }

  /** Sets a sub-table from a range of entries or from Bytes. */
  void set(nls::SortTable table, const auto& entries) { slots_.at(static_cast<u32>(table)) = Bytes::of(entries); }

  /** Sets one of the sub-tables that have a count. */
  void set_counted(nls::SortTable table, const auto& entries, size_t count) {
    set(table, entries);
    fields_.counts[static_cast<u32>(table)] = narrow<u16>(count);
  }

  /** Sets one of the two tries from the values of all 65,536 units. Equal pages are stored once. */
  void set_trie(nls::SortTable table, std::span<const u32> values);

  DataObject finish(u16 id, const std::string& name) const;

 private:
  lxlingobj fields_{};
  Slots slots_;
};

}  // namespace vornik::nlsdata
