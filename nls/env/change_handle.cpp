// Changing one item of a handle, from a text or from a number.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "lxcs.h"
#include "lxe.h"
#include "lxg.h"
#include "lxs.h"
#include "nls/env/handle_options.h"
#include "nls/env/handle_texts.h"
#include "nls/env/names.h"
#include "nls/env/setters.h"

namespace vornik::nls {
namespace {

using Text = std::span<const u8>;

/** What a number would be misread by: no currency symbol or separator may begin with one of these, or a digit. */
constexpr std::u16string_view kSigns = u"+-<>";
// Used for the list separator alone. The numeric characters may include a point, so they are
// tested against kSigns.
constexpr std::u16string_view kSignsAndPoint = u"+-<>.";

/** The bytes of a separator character, and of the zero that a text leaves room for. */
u32 unit_size(const lxhnd* handle) {
  // A unit is two bytes only in a uniform set that isn't single-byte. Sets of varying width count
  // in single bytes.
  return has(handle, LX_HANDLE_UNIFORM_WIDTH) && !has(handle, LX_HANDLE_SINGLE_BYTE) ? 2 : 1;
}

lxmcur cursor_over(Text text, const lxhnd* handle, lxglo* area) {
  lxmcur cursor;
  lxmcpen(text.data(), text.size(), &cursor, handle, area);
  return cursor;
}

// Looks at the character under the cursor only, so for a currency symbol just the beginning
// matters.
bool looks_numeric(const lxmcur& cursor, std::u16string_view signs, lxglo* area) {
  if (lxmdigx(&cursor, area) != 0) return true;
  const u32 code = lxmc2wx(&cursor, area);
  // The Unicode table is indexed by one byte. Longer codes and sets with wide tables can't be
  // looked up there and count as not numeric.
  if (has(cursor.handle, LX_HANDLE_WIDE_TABLES) || code > UINT8_MAX) return false;
  return signs.find(tables_of(cursor.handle, area)->to_unicode[code]) != std::u16string_view::npos;
}

/** The text up to its first zero character. */
Text terminated(Text text, const lxhnd* handle) {
  // A step is zero when its first and last bytes are both zero. With steps of two bytes, 00 41 is
  // a character and 00 00 is the end. A text without a zero is kept up to its last whole step.
  const size_t step = terminator_size(handle);
  size_t length = 0;
  while (length + step <= text.size() && (text[length] != 0 || text[length + step - 1] != 0)) length += step;
  return text.first(length);
}

bool set_text(lxhnd* handle, size_t which, Text text, lxglo* area) {
  const HandleField& field = kTextFields[which];
  const u32 unit = unit_size(handle);
  // Leaves room for the terminating zero and drops a broken unit at the end: with units of two
  // bytes, a text of 7 bytes is cut to 6.
  text = text.first(std::min<size_t>(text.size(), field.size - unit) / unit * unit);

  const bool is_currency = which == LX_TEXT_CURRENCY || which == LX_TEXT_UNION_CURRENCY;
  // Refused before the handle is touched, so the old symbol stays in force.
  if (is_currency && looks_numeric(cursor_over(text, handle, area), kSigns, area)) return false;

  // Declared outside the branch because text may point into it until store_text has run. It starts
  // as zeros, so terminated finds the end of a shorter copy.
  FieldBuffer whole{};
  // Where characters vary in width, a cut by bytes may fall inside one, so this copy is made with
  // the handle's character set at hand.
  if (!is_format(which) && !has(handle, LX_HANDLE_UNIFORM_WIDTH)) {
    lxsCpStr(whole.data(), field.size, text.data(), text.size(), LXS_NUL_TERMINATED, handle, area);
    text = Text(whole).first(field.size);
  }
  store_text(handle, which, terminated(text, handle));
  return true;
}

/** True when the text is made of characters of one unit each, none of which could be part of a number. */
bool are_separators(Text text, std::u16string_view signs, const lxhnd* handle, lxglo* area) {
  const u32 unit = unit_size(handle);
  // With wide tables a character isn't a single byte, so units of one byte can't be accepted.
  if (unit == 1 && has(handle, LX_HANDLE_WIDE_TABLES)) return false;
  // The cursor moves by characters while the loop counts units. A character of another size is
  // refused, which keeps the two in step.
  lxmcur cursor = cursor_over(text, handle, area);
  for (size_t passed = 0; passed < text.size(); passed += unit)
    if (looks_numeric(cursor, signs, area) || lxmfwdx(&cursor, area) != unit) return false;
  return true;
}

bool set_characters(lxhnd* handle, const HandleField& field, Text text, lxglo* area) {
  const size_t unit = unit_size(handle);
  // A shorter text is refused. Bytes beyond the length are ignored for paired characters, but the
  // list separator must fit exactly.
  const size_t length = character_count(field) * unit;
  if (text.size() < length) return false;
  const auto first_is = [&](const u8* other) { return std::memcmp(text.data(), other, unit) == 0; };

  if (field.item == LX_ITEM_LIST_SEPARATOR) {
    // The list separator must differ from the first numeric and the first monetary character, or a
    // list of numbers could be split in the wrong place.
    if (text.size() != unit || first_is(handle->numeric_chars) || first_is(handle->monetary_chars)) return false;
    if (!are_separators(text, kSignsAndPoint, handle, area)) return false;
  } else {
    // The two characters of a pair must differ. The one exception is the numeric pair in a
    // two-byte uniform set without wide tables.
    const bool may_repeat = field.item == LX_ITEM_NUMERIC_CHARS && unit == 2 && !has(handle, LX_HANDLE_WIDE_TABLES);
    if (!may_repeat && first_is(&text[unit])) return false;
    if (!are_separators(text.first(length), kSigns, handle, area)) return false;
  }
  // The field is written only after every test has passed, so a refused text leaves it unchanged.
  fill_field(field.in(handle), text.first(length));
  return true;
}

/** Sets a cached text or separator, by default from the territory. No answer for any other item. */
std::optional<bool> set_field(lxhnd* handle, u32 item, Text text, lxglo* area) {
  // An item found in neither table gives an empty answer, which tells lxhlmod to go on to
  // set_named. False means that the item belongs here but could not be set.
  const auto* characters = std::ranges::find(kCharacterFields, item, &HandleField::item);
  const auto which =
      static_cast<size_t>(std::ranges::find(kTextFields, item, &HandleField::item) - kTextFields.begin());
  const bool is_text = which != kTextFields.size();
  if (!is_text && characters == kCharacterFields.end()) return std::nullopt;
  if (!text.empty())
    return is_text ? set_text(handle, which, text, area) : set_characters(handle, *characters, text, area);

  // An empty text asks for the default, which depends on the territory the handle has at this
  // moment.
  const lxterrobj* territory = territory_at(handle->territory, area);
  if (territory == nullptr) return false;
  return is_text ? store_default_text(handle, which, *territory, unit_size(handle), area)
                 : store_default_characters(handle, *characters, *territory, area);
}

bool set_iso_territory(u16 index, lxhnd* handle, lxglo* area) {
  // The object is looked up only to make sure that it can be used; the handle keeps just the
  // index.
  if (checked_object<lxterrobj>(index, LX_OBJECT_TERRITORY, area) == nullptr) return false;
  handle->iso_territory = index;
  return true;
}

bool set_calendar(u16 number, lxhnd* handle, lxglo* area) {
  const lxecdesc& calendar = *lxetbn[number];
  u32 not_found = 0;
  // The descriptor names its character set by id, while handles and charset_at work with an index
  // into the table of objects, so the id is translated first.
  const u16 text_set = lxpe2i(calendar.charset_id, table_of(area), LX_OBJECT_CHARSET, &not_found, 0);
  if (not_found != 0) return fail<bool>(area, LX_STATUS_LOAD_FAILED);
  const lxcsobj* charset = charset_at(text_set, area);
  if (charset == nullptr) return false;

  // Nothing is stored until the character set has been found, so a failure up to here leaves the
  // previous calendar in place.
  handle->calendar = number;
  handle->calendar_set = text_set;
  if (has(handle, LX_HANDLE_FIXED_DATE_FORMAT)) return true;
  // An empty text makes set_field take the territory's format. The result can be dereferenced
  // because the date format is one of the cached texts.
  if (number == LXE_GREGORIAN) return *set_field(handle, LX_ITEM_DATE_FORMAT, {}, area);

  // Aligned for u16 because the handle's set may use units of two bytes.
  alignas(u16) FieldBuffer format;
  const u64 length = lxgcnv(format.data(), charset_of(handle, area), sizeof handle->date_format, calendar.date_format,
                            charset, std::strlen(calendar.date_format), area);
  store_text(handle, LX_TEXT_DATE_FORMAT, Text(format).first(length));
  return true;
}

/** Sets an item that names an object or a calendar. Every lookup falls back to the item's default. */
bool set_named(lxhnd* handle, u32 item, Name name, bool from_specification, bool reset, lxglo* area) {
  const lxobjtab* table = table_of(area);
  u32 not_found = 0;
  // The lookups return a default index even when they fail. It is accepted only when the caller
  // asked for a reset.
  const auto usable = [&] { return not_found == 0 || reset; };
  // A full specification holds several parts, and each item takes its own. A plain name is used
  // whole.
  const auto narrow_to = [&](u32 part) { name = from_specification ? specification_part(name, part) : name; };

  switch (item) {
    case LX_ITEM_LANGUAGE:
    case LX_ITEM_DATE_LANGUAGE: {
      // The date language reads the language part too, since a specification has none for dates.
      narrow_to(LX_ITEM_LANGUAGE);
      const u16 index = lxplget(name.data(), name.size(), table, &not_found);
      if (!usable()) return false;
      return item == LX_ITEM_LANGUAGE ? lxplset(index, handle, area) != 0 : set_date_language(index, handle, area);
    }
    case LX_ITEM_TERRITORY:
    case LX_ITEM_ISO_TERRITORY: {
      narrow_to(LX_ITEM_TERRITORY);
      // The default is the territory of the handle's language, so a reset gives a result that fits
      // only after the language has been set.
      const u16 index =
          lxptget(name.data(), name.size(), table, handle->language_territory, handle->language, &not_found);
      if (!usable()) return false;
      return item == LX_ITEM_TERRITORY ? lxptset(index, handle, area) != 0 : set_iso_territory(index, handle, area);
    }
    case LX_ITEM_CHARSET: {
      narrow_to(LX_ITEM_CHARSET);
      const u16 index = lxpcget(name.data(), name.size(), table, handle->language_set, &not_found);
      return usable() && lxpcset(index, handle, area) != 0;
    }
    case LX_ITEM_SORT: {
      // The lookup fills these in from the name, and they are stored together with the index of
      // the sort.
      u32 parameters = 0;
      const u16 index = lxpsget(name.data(), name.size(), table, handle->language_sort, &parameters, &not_found);
      // The options of an unknown UCA name mean nothing to the sort that stands in for it.
      if (not_found != 0 && is_uca_name(name)) parameters = 0;
      return usable() && lxpsset(index, parameters, handle, area) != 0;
    }
    case LX_ITEM_CALENDAR: {
      const u16 number = lxedget(name.data(), name.size(), &not_found);
      return usable() && set_calendar(number, handle, area);
    }
    default: return false;
  }
}

bool set_option(lxhnd* handle, const Option& option, const Choice* choice, lxglo* area) {
  if (choice == nullptr) {
    area->status = option.complaint;
    // A bad storage order is reported, but means logical order and counts as set.
    if (option.item != LX_ITEM_STORAGE_ORDER) return false;
    choice = &option.default_choice();
  }
  // The option's own bits are cleared first so that no part of the old choice remains. The other
  // options keep theirs.
  handle->options = (handle->options & ~option.mask()) | choice->bits;
  return true;
}

bool set_charset_id(lxhnd* handle, u32 id, bool lenient, lxglo* area) {
  // These two sets are stored by their id, without a lookup in the table of objects.
  if (id == LXCS_ID_NATIVE_UTF16 || id == LXCS_ID_AL16UTF16LE) {
    handle->charset = static_cast<u16>(id);
    return true;
  }
  // Tested after the two ids above, so a handle set by number can still change between them but
  // not to another set.
  if (is_set_by_number(handle->charset)) return fail<bool>(area, LX_STATUS_CHARSET_BY_NUMBER);
  u32 not_found = 0;
  const u16 index = lxpe2i(id, table_of(area), LX_OBJECT_CHARSET, &not_found, 0);
  // With leniency an unknown id falls back to the character set of the handle's language.
  return (not_found == 0 || lenient) && lxpcset(not_found == 0 ? index : handle->language_set, handle, area) != 0;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" u32 lxhlmod(lxhnd* handle, const void* text, u64 length, u32 item, u32 from_specification, u32 reset,
                       lxglo* area) {
  const Name value = name_from(text, length);
  // An empty value means the default and is accepted only with a reset.
  if (handle == nullptr || (value.empty() && reset == 0)) return 0;
  area->status = LX_STATUS_OK;

  if (const Option* option = option_of(item)) {
    // An empty value matches every choice, so a reset picks the first one listed.
    const auto is_named = [&](const Choice& choice) { return value.empty() || same_name(value, choice.keyword); };
    return set_option(handle, *option, option->first_choice(is_named), area);
  }
  if (const auto done = set_field(handle, item, {static_cast<const u8*>(text), value.size()}, area)) return *done;
  return set_named(handle, item, value, from_specification != 0, reset != 0, area);
}

extern "C" u32 lxhnmod(lxhnd* handle, u32 value, u32 item, u32 lenient, lxglo* area) {
  if (handle == nullptr) return 0;
  area->status = LX_STATUS_OK;
  // A character set is looked up by id and can fail in its own ways. Apart from it only options
  // can be set by number; other items return 0.
  if (item == LX_ITEM_CHARSET) return set_charset_id(handle, value, lenient != 0, area);

  const Option* option = option_of(item);
  if (option == nullptr) return 0;
  const Choice* choice = option->first_choice([&](const Choice& candidate) { return candidate.number == value; });
  // Leniency selects logical order even for a good value.
  if (lenient != 0 && (choice == nullptr || item == LX_ITEM_STORAGE_ORDER)) choice = &option->default_choice();
  return set_option(handle, *option, choice, area);
}
