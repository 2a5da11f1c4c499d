// For tests of the loader: tables whose memory is accounted for.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lxl.h"
#include "nls/records/boot_file.h"
#include "nls/records/file_names.h"
#include "tests/support/data_directory.h"
#include "tests/support/new_process.h"
#include "tests/support/nls.h"

namespace vornik::test {

template <class Record>
Record& record_in(std::string& bytes, size_t offset = 0) {
  return *reinterpret_cast<Record*>(bytes.data() + offset);
}

/** A host's memory callbacks, which must get back exactly what they gave. */
class Host {
 public:
  Host() { lxldini(&callbacks); }
  ~Host() { EXPECT_TRUE(blocks.empty()) << blocks.size() << " blocks were not given back"; }

  /** Counts from now on the loads of each slot, into `loads`. */
  void count_loads() {
    callbacks.load = [](void* table, const char* name, lxobjtab* objects, u16 index) {
      ++static_cast<Host*>(static_cast<lxldcbk_table*>(table)->allocate_context)->loads[index];
      return lxldlod(table, name, objects, index);
    };
  }

  std::map<void*, u64> blocks;
  std::map<u16, int> loads;
  u64 largest = 0;  // of the blocks asked for
  long allocations_left = -1;
  lxldcbk_table callbacks{.allocate = allocate, .allocate_context = this, .free = release, .free_context = this};

 private:
  static void* allocate(void* context, u64 size) {
    constexpr u64 kMost = 64 << 20;
    auto& host = *static_cast<Host*>(context);
    host.largest = std::max(host.largest, size);
    if (host.allocations_left-- == 0 || size > kMost) return nullptr;
    return host.blocks.emplace(std::malloc(size), size).first->first;
  }

  static u32 release(void* context, void* block) {
    EXPECT_EQ(static_cast<Host*>(context)->blocks.erase(block), 1U);
    std::free(block);
    return 1;
  }
};

/** An area over a table of its own. */
class PrivateTable {
 public:
  PrivateTable() { lxinitc(&area, lxlinit(&host.callbacks, 0, &status), &host.callbacks, 0); }
  ~PrivateTable() { lxlfterm(&area); }

  const lxboot& boot() const { return *static_cast<const lxboot*>(area.table[0]); }

  u16 index_of(lxobjtype type, std::string_view name) const {
    for (u16 index = boot().first(type); index < boot().end(type); ++index)
      if (boot().entry(index).name() == name) return index;
    throw std::runtime_error("no object " + std::string(name));
  }

  std::string file_of(u16 index) const {
    return nls::object_file_name(boot().entry(index).type, boot().entry(index)).data() + std::string(".nlb");
  }

  void* load(u16 index) { return lxdgetobj(index, boot().entry(index).type, &area); }
  /** Empties a slot and forgets a failed load of it, so that its next use reads its file again. */
  void unload(u16 index) {
    lxldunl(&host.callbacks, &area.table[index]);
    forget_failed_load(area.table, index);
  }

  Host host;
  u32 status = 0;
  lxglo area{};
};

}  // namespace vornik::test
