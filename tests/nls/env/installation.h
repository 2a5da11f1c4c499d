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

  std::map<void*, u64> blocks;
  long allocations_left = -1;
  lxldcbk_table callbacks{.allocate = allocate, .allocate_context = this, .free = release, .free_context = this};

 private:
  static void* allocate(void* context, u64 size) {
    constexpr u64 kMost = 64 << 20;
    auto& host = *static_cast<Host*>(context);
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
  void unload(u16 index) { lxldunl(&host.callbacks, &area.table[index]); }

  Host host;
  u32 status = 0;
  lxglo area{};
};

}  // namespace vornik::test
