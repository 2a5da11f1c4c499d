// From a handle, a name or an id to a character set, and the few things that are asked of one directly.

#include <cstring>

#include "lxcs.h"
#include "nls/charset/mapping_tables.h"
#include "nls/env/names.h"
#include "nls/env/objects.h"

using namespace vornik::nls;

// Finds character sets by handle, name or id and answers simple questions about them, where a set
// that is not found gives 0 or null. lxhchtoid and lxhci2h settle the cases that need no loaded
// table first, and fail with LX_STATUS_NO_MEMORY when they need one and the area has none.
// Successful table lookups in lxhci2h are remembered in the area, so even this query changes it.
// lxhmcnv works apart from the lookups, on two sets that the caller already holds.
extern "C" u32 lxhasc(const lxhnd* handle, lxglo* area) {
  const lxcsobj* charset = charset_of(handle, area);
  return charset != nullptr && has(*charset, LXCS_FLAG_ASCII_BASED);
}

extern "C" i32 lxhcsn(const lxhnd* handle, lxglo* area) {
  const lxcsobj* charset = charset_of(handle, area);
  return charset == nullptr ? 0 : lxhh2ci(charset);
}

extern "C" i32 lxhh2ci(const lxcsobj* charset) { return static_cast<i16>(charset->id); }

// A width of 2 without the fixed-width flag gives 0, meaning that no single size holds; a width of
// 1 gives 1 with or without the flag.
extern "C" u32 lxhnsize(const lxcsobj* charset) {
  if (charset == nullptr || is_composite(*charset)) return 0;
  return has(*charset, LXCS_FLAG_FIXED_WIDTH) || charset->width == 1 ? charset->width : 0;
}

extern "C" const lxcsobj* lxhchtoid(const void* name, i64 length, lxglo* area) {
  const Name wanted = name_from(name, length < 0 ? 0 : static_cast<u64>(length));
  if (same_name(wanted, "al16utf16le")) return built_in_charset(lxdlutf16le);
  if (!has_table(area)) return fail<const lxcsobj*>(area, LX_STATUS_NO_MEMORY, nullptr);
  // The default, index 0, names no set.
  return charset_at(lxpcget(wanted.data(), wanted.size(), table_of(area), 0, nullptr), area);
}

extern "C" const lxcsobj* lxhci2h(u16 id, lxglo* area) {
  for (const u32 entry : {0U, 1U})
    if (id != 0 && id == area->cached_ids[entry])
      return object_at<lxcsobj>(area->cached_indexes[entry], LX_OBJECT_CHARSET, area);
  if (is_set_by_number(id)) return charset_at(id, area);
  if (id == LXCS_ID_REPERTOIRE_INDEX) return built_in_charset(lxdlwkb);
  if (!has_table(area)) return fail<const lxcsobj*>(area, LX_STATUS_NO_MEMORY, nullptr);

  u32 not_found = 0;
  const u16 index = lxpe2i(id, table_of(area), LX_OBJECT_CHARSET, &not_found, 0);
  if (not_found != 0) return nullptr;
  // Failed lookups have returned by now and are not cached. The two entries are filled in turn:
  // with the toggle at 0, this id takes entry 0 and the next miss takes entry 1.
  const u32 entry = area->cache_toggle & 1U;
  area->cached_ids[entry] = id;
  area->cached_indexes[entry] = index;
  area->cache_toggle = entry == 0 ? 1 : 0;
  return object_at<lxcsobj>(index, LX_OBJECT_CHARSET, area);
}

extern "C" void* lxhmcnv(void* out, const void* in, u64 length, const lxcsobj* to, const lxcsobj* from, lxglo* area) {
  area->lossy = 0;
  if (length == 0) return out;
  // The text is moved first and then converted within `out`, so `in` and `out` may overlap or be
  // the same buffer.
  std::memmove(out, in, length);
  if (to == from) return out;
  const SingleByteEncoder encoder(*to);
  for (u8& byte : std::span(static_cast<u8*>(out), length)) {
    const u16 unit = from->to_unicode[byte];
    byte = encoder.byte_of(unit);
    if (encoder.is_replacement(byte, unit)) area->lossy = LX_LOSSY;
  }
  return out;
}
