// The texts and separator characters that a handle caches, described once for all who read, set or convert them.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "lxh.h"
#include "nls/records/locale_objects.h"

namespace vornik::nls {

/** Where a cached value lives, and where it comes from. */
struct HandleField {
  lxhitem item;
  u16 offset;
  u8 size;
  u32 fixed_flag;
  TerritoryText source;

  std::span<u8> in(lxhnd* handle) const { return {reinterpret_cast<u8*>(handle) + offset, size}; }
  std::span<const u8> in(const lxhnd* handle) const { return {reinterpret_cast<const u8*>(handle) + offset, size}; }
};

#define VORNIK_PLACE(member) offsetof(lxhnd, member), sizeof(lxhnd::member)

/** In the order of lxhnd::text_lengths. */
inline constexpr std::array<HandleField, LX_TEXT_COUNT> kTextFields{{
    {LX_ITEM_CURRENCY, VORNIK_PLACE(currency), LX_HANDLE_FIXED_CURRENCY, kLocalCurrency},
    {LX_ITEM_UNION_CURRENCY, VORNIK_PLACE(union_currency), LX_HANDLE_FIXED_UNION_CURRENCY, kUnionCurrency},
    {LX_ITEM_DEBIT, VORNIK_PLACE(debit), LX_HANDLE_FIXED_DEBIT, kDebit},
    {LX_ITEM_CREDIT, VORNIK_PLACE(credit), LX_HANDLE_FIXED_CREDIT, kCredit},
    {LX_ITEM_DATE_FORMAT, VORNIK_PLACE(date_format), LX_HANDLE_FIXED_DATE_FORMAT, kDateFormat},
    {LX_ITEM_TIME_FORMAT, VORNIK_PLACE(time_format), LX_HANDLE_FIXED_DATE_FORMAT, kTimeFormat},
    {LX_ITEM_TIMESTAMP_FORMAT, VORNIK_PLACE(timestamp_format), LX_HANDLE_FIXED_DATE_FORMAT, kTimestampFormat},
    {LX_ITEM_TIME_TZ_FORMAT, VORNIK_PLACE(time_tz_format), LX_HANDLE_FIXED_DATE_FORMAT, kTimeTzFormat},
    {LX_ITEM_TIMESTAMP_TZ_FORMAT, VORNIK_PLACE(timestamp_tz_format), LX_HANDLE_FIXED_DATE_FORMAT, kTimestampTzFormat},
}};

/** These have two bytes for each of their characters, which come from consecutive texts of the territory. */
inline constexpr std::array<HandleField, 3> kCharacterFields{{
    {LX_ITEM_NUMERIC_CHARS, VORNIK_PLACE(numeric_chars), LX_HANDLE_FIXED_NUMERIC, kDecimal},
    {LX_ITEM_MONETARY_CHARS, VORNIK_PLACE(monetary_chars), LX_HANDLE_FIXED_MONETARY, kMonetaryDecimal},
    {LX_ITEM_LIST_SEPARATOR, VORNIK_PLACE(list_separator), LX_HANDLE_FIXED_LIST_SEPARATOR, kListSeparator},
}};

#undef VORNIK_PLACE

/** Room for a copy of any field. */
using FieldBuffer = std::array<u8, sizeof(lxhnd::timestamp_tz_format)>;

constexpr bool is_format(size_t text) { return text >= LX_TEXT_DATE_FORMAT; }
constexpr u32 character_count(const HandleField& field) { return field.size / 2U; }

/** Replaces a text, given by its LX_TEXT_... index. It must fit the field. A new format is flagged. */
void store_text(lxhnd* handle, size_t text, std::span<const u8> value);

/** Replaces a text by the territory's, leaving `spare` bytes of its field free. False, with the status, without memory.
 */
bool store_default_text(lxhnd* handle, size_t text, const lxterrobj& territory, u32 spare, lxglo* area);

/** Replaces the characters of a field by the territory's. False, with the status, without memory. */
bool store_default_characters(lxhnd* handle, const HandleField& field, const lxterrobj& territory, lxglo* area);

/**
 * Replaces every text and character that the handle does not hold fixed by those of the territory at `index`: the
 * characters first, then the texts, each converted as `store_default_characters` and `store_default_text` would, with
 * the area left as they leave it. False, with the status, without memory.
 */
bool store_territory_defaults(lxhnd* handle, u16 index, const lxterrobj& territory, lxglo* area);

/**
 * Converts every text and character of the handle from one set into another, cutting them at their fields. False, with
 * the status, when memory ran out for one (a composite set needs some): the handle is then half converted.
 */
bool convert_fields(lxhnd* handle, const lxcsobj* from, const lxcsobj* to, lxglo* area);

/** Writes `value` into `field` and zeros after it. */
void fill_field(std::span<u8> field, std::span<const u8> value);

}  // namespace vornik::nls
