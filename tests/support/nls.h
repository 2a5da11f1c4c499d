// NLS for tests and benchmarks: an area over the data of VORNIK_HOME, and handles, sets and texts made through it.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lx.h"
#include "lxh.h"
#include "lxm.h"
#include "nls/env/derived.h"
#include "nls/records/boot_file.h"

namespace vornik::test {

/** An area that holds a reference of the published object table. It converts to lxglo*, and `nls->status` reads it. */
class Nls {
 public:
  Nls() {
    u32 status = 0;
    lxobjtab* table = lxlinit(nullptr, 1, &status);
    if (table == nullptr) throw std::runtime_error("NLS did not start: status " + std::to_string(status));
    lxinitc(&area_, table, nullptr, 0);
  }
  ~Nls() { lxlterm(&area_); }
  Nls(const Nls&) = delete;
  Nls& operator=(const Nls&) = delete;

  lxglo* area() { return &area_; }
  lxglo* operator->() { return &area_; }
  operator lxglo*() { return &area_; }

  /** The handle of a specification such as "GERMAN_GERMANY.AL32UTF8" or ".CP930", every name of which must exist. */
  lxhnd handle(std::string_view specification) {
    lxhnd handle;
    if (lxhLaToId(specification.data(), specification.size(), &handle, LX_BUILD_STRICT, &area_) == nullptr)
      refuse(specification);
    return handle;
  }

  /** The same under a sort such as "FRENCH_CI". */
  lxhnd handle(std::string_view specification, std::string_view sort) {
    lxhnd sorted = handle(specification);
    set(sorted, LX_ITEM_SORT, sort);
    return sorted;
  }

  /** Sets an item to a value that must be accepted. */
  void set(lxhnd& handle, u32 item, std::string_view value) {
    if (lxhlmod(&handle, value.data(), value.size(), item, 0, 0, &area_) == 0) refuse(value);
  }

  /** A character set that must exist. */
  const lxcsobj* charset(std::string_view name) {
    const lxcsobj* charset = lxhchtoid(name.data(), static_cast<i64>(name.size()), &area_);
    if (charset == nullptr) refuse(name);
    return charset;
  }

  /** The names of all objects of an lxobjtype, each once. */
  std::set<std::string> names(u32 type) const {
    const auto* boot = static_cast<const lxboot*>(area_.table[0]);
    std::set<std::string> found;
    for (u32 index = boot->first(type); index < boot->end(type); ++index) found.emplace(boot->entry(index).name());
    return found;
  }

  /** An item's text in the handle's set, without its terminator. */
  std::string item(const lxhnd& handle, u32 item) {
    std::string text(256, '\0');
    lxhlinfo(&handle, item, text.data(), text.size(), &area_);
    const size_t unit = (handle.flags & LX_HANDLE_WIDE_TABLES) != 0 ? 2 : 1;
    size_t length = 0;
    while (text[length] != 0 || text[length + unit - 1] != 0) length += unit;
    return text.substr(0, length);
  }

  /** A cursor for reading a text, which like the handle must outlive it. */
  lxmcur reader(std::string_view text, const lxhnd& handle) {
    lxmcur cursor;
    lxmcpen(text.data(), text.size(), &cursor, &handle, &area_);
    return cursor;
  }

  /** A cursor for writing into a buffer. */
  lxmcur writer(void* buffer, size_t size, const lxhnd& handle) {
    lxmcur cursor;
    lxmopen(buffer, size, &cursor, &handle, &area_, LX_CURSOR_WRITE);
    return cursor;
  }

 private:
  [[noreturn]] void refuse(std::string_view what) const {
    throw std::runtime_error("NLS refused \"" + std::string(what) + "\": status " + std::to_string(area_.status));
  }

  lxglo area_{};
};

/** Makes a table forget that an object failed to load, so that its next use reads its file again. */
inline void forget_failed_load(lxobjtab* table, u16 index) {
  const auto& boot = *static_cast<const lxboot*>(table[0]);
  reinterpret_cast<nls::SlotAnnex*>(table + boot.table_slots())[index].flags &= ~nls::kSlotUnloadable;
}

}  // namespace vornik::test
