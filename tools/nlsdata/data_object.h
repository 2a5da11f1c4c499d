// A data object on its way into a file, and how one is put together from its record and its slots.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "nls/records/object_header.h"
#include "tools/nlsdata/bytes.h"

namespace vornik::nlsdata {

struct DataObject {
  lxobjtype type;
  u16 id;
  std::string name;
  Bytes bytes;      // empty for an object that is built into the library: it gets a boot entry and no file
  u8 language = 0;  // a territory's variant: the id of its language
};

using DataObjects = std::vector<DataObject>;

/** The slots before the name, for the objects that have 48 offsets. */
using Slots = std::array<Bytes, nls::kNameSlot>;

/**
 * Completes the `header` and `offsets` of a record and lays the slots and the name behind it, each padded to the size
 * of an offset. `first_offset` is sizeof(Record) for objects whose offsets count from the object's start.
 */
template <class Record>
DataObject build_object(lxobjtype type, u16 id, const std::string& name, Record record, std::span<const Bytes> slots,
                        size_t first_offset = 0) {
  using Offset = std::remove_reference_t<decltype(record.offsets[0])>;
  require(slots.size() + 2 == std::size(record.offsets), name + " has the wrong number of slots");

  Bytes data;
  size_t entry = 0;
  record.offsets[entry] = narrow<Offset>(first_offset);
  const auto add_slot = [&](const auto& slot) {
    data.append_all(slot);
    data.align(sizeof(Offset));
    record.offsets[++entry] = narrow<Offset>(first_offset + data.size());
  };
  for (const Bytes& slot : slots) add_slot(slot);
  add_slot(name + '\0');

  record.header = nls::file_header(type, narrow<u32>(sizeof record + data.size()), record.offsets[entry]);
  DataObject object{type, id, name, {}};
  object.bytes.append(record);
  object.bytes.append_all(data);
  return object;
}

}  // namespace vornik::nlsdata
