// Language specifications and the names in them, as callers hand them to the handle builder and its lookups. The
// texts: a specification, then a name.

#include <cstring>

#include "lxe.h"
#include "lxh.h"
#include "nls/records/boot_file.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

constexpr u32 kParts[] = {LX_ITEM_LANGUAGE, LX_ITEM_TERRITORY, LX_ITEM_CHARSET, 82, 85, 78, 83, 79, 84};

bool is_zero(const lxhnd& handle) {
  static constexpr lxhnd kZero{};
  return std::memcmp(&handle, &kZero, sizeof handle) == 0;
}

/** A built handle or a zeroed one with a status: never a half-built one, and a strict build only where a lenient one
 * gives the same handle. */
void build(const Buffer& text, u32 mode, lxglo* area) {
  lxhnd handle;
  std::memset(&handle, 0xA5, sizeof handle);
  const lxhnd* built = lxhLaToId(text, text.size(), &handle, mode, area);
  LAW(built == nullptr || built == &handle);
  if (built == nullptr) {
    LAW(is_zero(handle) && area->status != LX_STATUS_OK);
    return;
  }
  if (mode != LX_BUILD_STRICT) return;
  lxhnd lenient;
  LAW(lxhLaToId(text, text.size(), &lenient, LX_BUILD_LENIENT, area) == &lenient);
  lenient.area = handle.area;
  LAW(std::memcmp(&lenient, &handle, sizeof handle) == 0);
}

/** The part that a lookup reads lies inside the text. */
void find_parts(const Buffer& text) {
  for (const u32 item : kParts) {
    u64 length = ~u64{0};
    const char* part = lxpname(text, text.size(), item, &length);
    if (part == nullptr) continue;
    const auto* start = reinterpret_cast<const char*>(text.data());
    LAW(part >= start && length <= text.size() && part + length <= start + text.size());
  }
}

/** Each lookup gives an index inside the table, or its fallback. */
void look_up(const Buffer& name, lxglo* area) {
  const lxobjtab* table = area->table;
  const u32 slots = static_cast<const lxboot*>(table[0])->table_slots();
  u32 not_found = 0;
  u32 parameters = 0;
  u16 id = 0;
  u32 attributes = 0;
  LAW(lxplget(name, name.size(), table, &not_found) < slots);
  LAW(lxptget(name, name.size(), table, 1, 1, &not_found) < slots);
  LAW(lxpcget(name, name.size(), table, 1, &not_found) < slots);
  LAW(lxpsget0(name, name.size(), table, 0, &parameters, &id, &attributes, &not_found) < slots);
  lxhchtoid(name, static_cast<i64>(name.size()), area);
  LAW(lxedget(name, name.size(), &not_found) < LXE_CALENDARS);
  const std::string terminated(name.all().substr(0, name.all().find('\0')));
  LAW(lxpeget(terminated.c_str(), table) < slots);
}

}  // namespace

void language_names(Input& input, const Locales& locales) {
  lxglo* area = locales.area();
  const Buffer specification(input.field());
  for (const u32 mode : {LX_BUILD_LENIENT, LX_BUILD_STRICT}) build(specification, mode, area);
  build(Buffer(std::string(specification.all()) + '\0'), LX_BUILD_TERMINATED, area);
  find_parts(specification);
  look_up(Buffer(input.field()), area);
}

}  // namespace vornik::fuzz
