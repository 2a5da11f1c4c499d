// Typed access from an area or a handle to the data objects, inline for the per-character loops.
#pragma once

#include <span>

#include "lxcs.h"
#include "lxh.h"
#include "nls/records/boot_file.h"
#include "nls/records/locale_objects.h"

namespace vornik::nls {

/** True when the handle has any of the LX_HANDLE_... flags. */
inline bool has(const lxhnd* handle, u32 flags) { return (handle->flags & flags) != 0; }

/** The bytes of the zero that ends a text of the handle's set. */
inline u32 terminator_size(const lxhnd* handle) { return has(handle, LX_HANDLE_WIDE_TABLES) ? 2 : 1; }

/** Leaves a status in the area and returns the caller's failure value. */
template <class Result = u32>
Result fail(lxglo* area, lxgstatus status, Result result = {}) {
  area->status = status;
  return result;
}

inline lxobjtab* table_of(const lxglo* area) { return *area->table_ref; }

/** False for an area that lxinitc could give no table, for want of memory. */
inline bool has_table(const lxglo* area) { return area->table_ref != nullptr && *area->table_ref != nullptr; }
inline const lxboot& boot_of(const lxobjtab* table) { return *static_cast<const lxboot*>(table[0]); }
inline const lxboot& boot_of(const lxglo* area) { return boot_of(table_of(area)); }

/** The object in a slot of the table, or null while it is not loaded. */
template <class Object = void>
const Object* loaded_object(u16 index, const lxglo* area) {
  return static_cast<const Object*>(__atomic_load_n(&table_of(area)[index], __ATOMIC_ACQUIRE));
}

/** The object at an index that a handle or a lookup gave, loaded on demand; null with LX_STATUS_LOAD_FAILED. */
template <class Object>
const Object* object_at(u16 index, lxobjtype type, lxglo* area) {
  if (const auto* object = loaded_object<Object>(index, area)) [[likely]]
    return object;
  return static_cast<const Object*>(lxdgetobj(index, type, area));
}

/** The object of that type and id, loaded on demand; null when the boot directory lacks it or it cannot be loaded. */
template <class Object>
const Object* object_by_id(u32 id, lxobjtype type, lxglo* area) {
  u32 not_found = 0;
  const u16 index = lxpe2i(id, table_of(area), type, &not_found, 0);
  return not_found != 0 ? nullptr : object_at<Object>(index, type, area);
}

inline const lxlangobj* language_at(u16 index, lxglo* area) {
  return object_at<lxlangobj>(index, LX_OBJECT_LANGUAGE, area);
}

inline const lxterrobj* territory_at(u16 index, lxglo* area) {
  return object_at<lxterrobj>(index, LX_OBJECT_TERRITORY, area);
}

/** Null for index 0, the binary sort. */
inline const lxlingobj* sort_at(u16 index, lxglo* area) {
  return index == 0 ? nullptr : object_at<lxlingobj>(index, LX_OBJECT_SORT, area);
}

/** A built-in set as its record: `built_in_charset(lxdlchr)`. */
template <class Image>
const lxcsobj* built_in_charset(const Image& image) {
  return reinterpret_cast<const lxcsobj*>(__builtin_addressof(image));
}

/** The two ids that stand for themselves in lxhnd::charset. */
inline bool is_set_by_number(u16 field) { return field == LXCS_ID_NATIVE_UTF16 || field == LXCS_ID_AL16UTF16LE; }

/** The set that a character-set field of a handle names; null for 0, which names none. */
inline const lxcsobj* charset_at(u16 field, lxglo* area) {
  if (field == 0 || field >= LXCS_ID_NATIVE_UTF16) [[unlikely]] {
    if (field == 0) return nullptr;
    if (field == LXCS_ID_NATIVE_UTF16) return built_in_charset(lxdlucs);
    if (field == LXCS_ID_AL16UTF16LE) return built_in_charset(lxdlutf16le);
  }
  return object_at<lxcsobj>(field, LX_OBJECT_CHARSET, area);
}

/** The handle's set. Sets 1000 and 2002 and the composite ones end before their tables: see `tables_of`. */
inline const lxcsobj* charset_of(const lxhnd* handle, lxglo* area) { return charset_at(handle->charset, area); }

/** The handle's set when it has all tables, else US7ASCII: never null, and every table and slot may be read. */
inline const lxcsobj* tables_of(const lxhnd* handle, lxglo* area) {
  if (handle->class_offset != 0 && !is_set_by_number(handle->charset)) [[likely]] {
    if (const auto* charset = object_at<lxcsobj>(handle->charset, LX_OBJECT_CHARSET, area)) [[likely]]
      return charset;
  }
  return built_in_charset(lxdlchr);
}

/** The class word of each lead byte. Under sets 1000 and 2002 every character has two bytes. */
inline const u16* class_table(const lxhnd* handle, lxglo* area) {
  return (is_set_by_number(handle->charset) ? built_in_charset(lxdlutf16le) : tables_of(handle, area))->classes;
}

/** The upper case of each single byte, for a handle without 16-bit tables. */
inline const u8* upper_table(const lxhnd* handle, lxglo* area) { return tables_of(handle, area)->upper; }

/** The lower case of each single byte, for a handle without 16-bit tables. */
inline const u8* lower_table(const lxhnd* handle, lxglo* area) { return tables_of(handle, area)->lower; }

/** Ambiguous display widths are 2 under these languages, given by their ids, which equal their indexes. */
constexpr bool is_main_east_asian(u16 language) { return language >= 33 && language <= 36; }
constexpr bool is_east_asian(u16 language) { return is_main_east_asian(language) || language == 43; }

/** The columns that a display width of a character set comes to under the handle's language. */
inline u32 columns_of_width(u32 width, const lxhnd* handle) {
  if (width != LXCS_WIDTH_AMBIGUOUS) return width;
  return is_east_asian(handle->language) ? 2 : 1;
}

/** The text of an item from LX_ITEM_DAY to LX_ITEM_BC in a language. */
inline std::span<const u16> language_item(const lxlangobj& language, u32 item) {
  if (item >= LX_ITEM_YES) return text_of(language, kYes + item - LX_ITEM_YES);
  if (item >= LX_ITEM_MONTH_ABBR) return text_of(language, kMonthAbbreviations + item - LX_ITEM_MONTH_ABBR);
  if (item >= LX_ITEM_MONTH) return text_of(language, kMonthNames + item - LX_ITEM_MONTH);
  if (item >= LX_ITEM_DAY_ABBR) return text_of(language, kDayAbbreviations + item - LX_ITEM_DAY_ABBR);
  return text_of(language, kDayNames + item - LX_ITEM_DAY);
}

}  // namespace vornik::nls
