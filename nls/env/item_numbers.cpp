// The numeric items of a handle.

#include <array>

#include "lxcs.h"
#include "nls/env/handle_options.h"
#include "nls/env/item_source.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "nls/records/sort_object.h"

namespace vornik::nls {
namespace {

constexpr bool within(u32 item, u32 first, u32 last) { return item >= first && item <= last; }

// The two ids and the weekday are picked out first, because the tests after them turn whatever
// number is left into a table position by subtraction. LX_NO_NUMBER comes back when the territory
// cannot be loaded.
u32 territory_number(const lxhnd* handle, u32 item, lxglo* area) {
  const lxterrobj* territory = territory_at(handle->territory, area);
  if (territory == nullptr) return LX_NO_NUMBER;
  if (item == LX_ITEM_TERRITORY_ID) return territory->id;
  if (item == LX_ITEM_TERRITORY_FLAGS) return territory->flags;
  if (item == LX_ITEM_FIRST_WEEKDAY) return territory->first_weekday;
  if (item >= LX_ITEM_WEEK_NUMBER) return territory->week_numbers[item - LX_ITEM_WEEK_NUMBER];
  // Lines the numbers up in item order, with `middle_number` between the two halves of
  // `outer_numbers`: LX_ITEM_TERRITORY_NUMBER + 2 reads `middle_number` and + 3 reads `outer[2]`.
  const auto& outer = territory->outer_numbers;
  return std::array{outer[0], outer[1], territory->middle_number, outer[2], outer[3]}[item - LX_ITEM_TERRITORY_NUMBER];
}

// A calendar other than the Gregorian brings its own month widths, but the day widths come from
// the language in either case.
u32 name_columns(const lxhnd* handle, const lxlangobj& language, u32 item) {
  const bool has_calendar = handle->calendar != LXE_GREGORIAN;
  switch (item) {
    case LX_ITEM_MONTH_COLUMNS: return has_calendar ? calendar_of(handle).month_columns : language.month_columns;
    case LX_ITEM_MONTH_ABBR_COLUMNS:
      return has_calendar ? calendar_of(handle).month_abbreviation_columns : language.month_abbreviation_columns;
    case LX_ITEM_DAY_COLUMNS: return language.day_columns;
    default: return language.day_abbreviation_columns;
  }
}

/** An estimate: a character of a legacy multibyte set, and one of an East Asian name, takes two columns. */
u32 name_bytes(const lxhnd* handle, const lxlangobj& language, u32 item, lxglo* area) {
  // Maps a byte item to the column item at the same distance from the start of its group, so both
  // groups must keep the same order.
  const u32 columns = name_columns(handle, language, item - LX_ITEM_MONTH_BYTES + LX_ITEM_MONTH_COLUMNS);
  const u32 width = handle->width;
  // The product is formed before the division, here and below, so that an odd factor is not
  // rounded away early: 5 columns at width 3 give 25 / 2 = 12.
  if (has(handle, LX_HANDLE_SHIFT_SENSITIVE)) return columns * (width + 2) / 2;
  if (width < 2) return columns;
  // Ten columns give 20 bytes for an abbreviation and 15 for a full name.
  if (width == 2)
    return item == LX_ITEM_MONTH_ABBR_BYTES || item == LX_ITEM_DAY_ABBR_BYTES ? columns * 2 : columns * 3 / 2;
  if ((area->options & LX_AREA_NAMES_IN_COLUMNS) != 0) return columns;

  const bool is_unicode = is_unicode_in_bytes(*tables_of(handle, area));
  // At width 3, ten columns give 30 bytes for a Unicode set with a language outside the main East
  // Asian ones, and 15 otherwise.
  return is_unicode && !is_main_east_asian(language.id) ? columns * width : columns * width / 2;
}

u32 language_number(const lxhnd* handle, u32 item, lxglo* area) {
  // The language's id follows the handle's language; the other numbers, which include the widths
  // of month and day names, follow the date language.
  const lxlangobj* language = language_at(item == LX_ITEM_LANGUAGE_ID ? handle->language : handle->date_language, area);
  if (language == nullptr) return LX_NO_NUMBER;
  if (item == LX_ITEM_LANGUAGE_ID) return language->id;
  // The groups are tested from the highest item down, so that what remains can index `numbers`
  // directly.
  if (item >= LX_ITEM_MONTH_BYTES) return name_bytes(handle, *language, item, area);
  if (item >= LX_ITEM_MONTH_COLUMNS) return name_columns(handle, *language, item);
  return language->numbers[item - LX_ITEM_LANGUAGE_NUMBER];
}

// The ratio is 1 for a handle without a sort and for a sort that lacks the feature; the stored
// value counts only when `has` confirms the feature.
u32 sort_ratio(const lxhnd* handle, u32 item, lxglo* area) {
  if (handle->sort == 0) return 1;
  const lxlingobj* sort = sort_at(handle->sort, area);
  if (sort == nullptr) return LX_NO_NUMBER;
  const auto ratio = [&](SortFeature feature, u32 value) { return sort->has(feature) ? value : 1; };
  switch (item) {
    case LX_ITEM_SORT_UPPER_RATIO: return ratio(SortFeature::SpecialUpper, sort->upper_ratio);
    case LX_ITEM_SORT_LOWER_RATIO: return ratio(SortFeature::SpecialLower, sort->lower_ratio);
    case LX_ITEM_SORT_EXPANSION_RATIO: return ratio(SortFeature::Expansions, sort->expansion_ratio);
    default: return ratio(SortFeature::SpecialBaseLetters, sort->base_letter_ratio);
  }
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

// Clears the status first, so that a status found afterwards belongs to this call. LX_NO_NUMBER is
// returned for an unknown item and for an object that cannot be loaded alike.
extern "C" u32 lxhninfo(const lxhnd* handle, u32 item, lxglo* area) {
  if (handle == nullptr) return fail(area, LX_STATUS_NO_ITEM, LX_NO_NUMBER);
  area->status = LX_STATUS_OK;
  if (within(item, LX_ITEM_LANGUAGE_NUMBER, LX_ITEM_DAY_ABBR_COLUMNS) || item == LX_ITEM_LANGUAGE_ID ||
      within(item, LX_ITEM_MONTH_BYTES, LX_ITEM_DAY_ABBR_BYTES))
    return language_number(handle, item, area);
  if (within(item, LX_ITEM_TERRITORY_NUMBER, LX_ITEM_TERRITORY_FLAGS) || item == LX_ITEM_TERRITORY_ID)
    return territory_number(handle, item, area);
  if (within(item, LX_ITEM_SORT_UPPER_RATIO, LX_ITEM_SORT_BASE_RATIO)) return sort_ratio(handle, item, area);
  if (const Option* option = option_of(item)) return option->chosen_in(handle).number;
  if (item == LX_ITEM_CHARSET_NUMBER) {
    const lxcsobj* charset = charset_of(handle, area);
    return charset == nullptr ? LX_NO_NUMBER : charset->item_number;
  }
  if (item == LX_ITEM_CALENDAR_NUMBER) return 0;  // no calendar has one
  return fail(area, LX_STATUS_NO_ITEM, LX_NO_NUMBER);
}
