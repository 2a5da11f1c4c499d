/*
 * Turns an item number into the bytes, UTF-16 units or character code of its text, leaving
 * conversion to the caller. A table built at compile time gives an item its origin and, where one
 * is needed, an index; `item_text` looks the item up there and hands it to the helper for that
 * origin. The helpers read the handle, the names in the boot directory, or a language or territory
 * that they load. They answer with views rather than copies, so a result must be used while the
 * handle and those objects still exist and are unchanged.
 */
#include "nls/env/item_source.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "lxcs.h"
#include "nls/env/handle_options.h"
#include "nls/env/handle_texts.h"
#include "nls/env/names.h"
#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

using Form = ItemText::Form;

enum class Origin : u8 {
  None,
  LanguageItem,  // of the language or the date language
  LanguageText,  // `which` is an entry of the object's directory, here and for the next three
  TerritoryText,
  TerritoryCharacter,  // the text's first unit
  IsoTerritoryText,
  HandleText,        // `which` is an LX_TEXT_... index
  HandleCharacters,  // `which` is an index of kCharacterFields, here and for the next two
  FirstCharacter,
  SecondCharacter,
  Name,
  Keyword,
  Code,
};

// `which` stays 0 for the origins that work from the item number itself, such as names, keywords
// and codes.
struct Source {
  Origin origin = Origin::None;
  u8 which = 0;
};

// Items that no line below mentions keep Origin::None and so have no text. Because this runs at
// compile time, an item at or above LX_ITEM_TEXT_LIMIT would stop the build instead of writing
// past the array.
constexpr std::array<Source, LX_ITEM_TEXT_LIMIT> item_sources() {
  std::array<Source, LX_ITEM_TEXT_LIMIT> sources{};
  // Consecutive items from one origin.
  const auto from = [&](Origin origin, u32 item, std::initializer_list<u32> entries) {
    // The item number goes up with each entry, so a list relies on its items being numbered
    // consecutively: in the list for LX_ITEM_DEFAULT_DECIMAL, `kGroup` lands on the item right
    // after it.
    for (const u32 entry : entries) sources[item++] = {origin, static_cast<u8>(entry)};
  };
  const auto all = [&](Origin origin, std::initializer_list<lxhitem> items) {
    for (const lxhitem item : items) sources[item] = {origin};
  };

  for (u32 item = LX_ITEM_DAY; item <= LX_ITEM_BC; ++item) sources[item] = {Origin::LanguageItem};
  from(Origin::LanguageText, LX_ITEM_LANGUAGE_ABBR, {kLanguageAbbreviation});

  from(Origin::TerritoryCharacter, LX_ITEM_DEFAULT_DECIMAL, {kDecimal, kGroup});
  from(Origin::TerritoryText, LX_ITEM_GROUPING, {kGrouping});
  from(Origin::TerritoryCharacter, LX_ITEM_DEFAULT_MONETARY_DECIMAL, {kMonetaryDecimal, kMonetaryGroup});
  from(Origin::TerritoryText, LX_ITEM_MONETARY_GROUPING, {kMonetaryGrouping});
  from(Origin::TerritoryCharacter, LX_ITEM_DEFAULT_LIST_SEPARATOR, {kListSeparator});
  from(Origin::TerritoryText, LX_ITEM_DEFAULT_DEBIT, {kDebit, kCredit});
  from(Origin::IsoTerritoryText, LX_ITEM_ISO_CURRENCY, {kIsoCurrency});
  from(Origin::TerritoryText, LX_ITEM_DEFAULT_CURRENCY, {kLocalCurrency});
  from(Origin::IsoTerritoryText, LX_ITEM_ISO_CURRENCY_SEPARATOR, {kIsoCurrencySeparator});
  from(Origin::TerritoryText, LX_ITEM_C_DATE_FORMAT, {kCDateFormat, kCTimeFormat, kDateFormat, kClockFormat});
  from(Origin::TerritoryText, LX_ITEM_TERRITORY_ABBR, {kTerritoryAbbreviation});
  from(Origin::TerritoryText, LX_ITEM_DEFAULT_UNION_CURRENCY, {kUnionCurrency});
  from(Origin::TerritoryText, LX_ITEM_DEFAULT_TIME_FORMAT,
       {kTimeFormat, kTimestampFormat, kTimeTzFormat, kTimestampTzFormat});
  // The entries are swapped in pairs: the first item reads `kFurtherFormats + 1` and the second
  // `kFurtherFormats`, then the third reads + 3 and the fourth + 2.
  from(Origin::TerritoryText, LX_ITEM_FURTHER_FORMAT,
       {kFurtherFormats + 1, kFurtherFormats, kFurtherFormats + 3, kFurtherFormats + 2});
  from(Origin::TerritoryText, LX_ITEM_LONG_DATE_FORMAT, {kLongDateFormat, kShortTimeFormat});
  from(Origin::TerritoryText, LX_ITEM_SHORT_DATE_FORMAT, {kShortDateFormat});

  // Stores the position in the field table, which for a text is also its position in
  // `text_lengths`.
  for (u32 i = 0; i < kTextFields.size(); ++i) from(Origin::HandleText, kTextFields[i].item, {i});
  for (u32 i = 0; i < kCharacterFields.size(); ++i) from(Origin::HandleCharacters, kCharacterFields[i].item, {i});
  // These indexes are positions in `kCharacterFields`, 0 for the numeric and 1 for the monetary
  // characters, so reordering that table means changing them too.
  from(Origin::FirstCharacter, LX_ITEM_DECIMAL, {0});
  from(Origin::SecondCharacter, LX_ITEM_GROUP, {0});
  from(Origin::FirstCharacter, LX_ITEM_MONETARY_DECIMAL, {1});
  from(Origin::SecondCharacter, LX_ITEM_MONETARY_GROUP, {1});

  all(Origin::Name, {LX_ITEM_LANGUAGE_NAME, LX_ITEM_LANGUAGE, LX_ITEM_LANGUAGE_CHARSET, LX_ITEM_LANGUAGE_TERRITORY,
                     LX_ITEM_ISO_TERRITORY, LX_ITEM_DATE_LANGUAGE, LX_ITEM_TERRITORY, LX_ITEM_CHARSET, LX_ITEM_SORT,
                     LX_ITEM_CALENDAR, LX_ITEM_DISPLAY_LANGUAGE, LX_ITEM_DIRECTION, LX_ITEM_DISPLAY_CHARSET});
  all(Origin::Keyword, {LX_ITEM_COMPARISON, LX_ITEM_LENGTH_SEMANTICS, LX_ITEM_NCHAR_CONV_EXCP, LX_ITEM_NCHAR_IMP_CONV});
  all(Origin::Code, {LX_ITEM_PAD_CHAR, LX_ITEM_WILDCARD_ONE, LX_ITEM_WILDCARD_ANY});
  return sources;
}

constexpr auto kItemSources = item_sources();

ItemText utf16(std::span<const u16> units) { return {.form = Form::Utf16, .units = units}; }
ItemText converted(std::span<const u8> bytes) { return {.form = Form::Converted, .bytes = bytes}; }
// The result points at the characters of the name, which must outlive it.
ItemText named(Name name) {
  return {.form = Form::Name, .bytes = {reinterpret_cast<const u8*>(name.data()), name.size()}};
}

// Day names, BC and the other language items follow the date language. Yes and no are exceptions:
// like the directory texts, they follow the handle's own language.
ItemText language_text(const lxhnd* handle, u32 item, Source source, lxglo* area) {
  const bool of_dates = source.origin == Origin::LanguageItem && item != LX_ITEM_YES && item != LX_ITEM_NO;
  const lxlangobj* language = language_at(of_dates ? handle->date_language : handle->language, area);
  if (language == nullptr) return {Form::Unavailable};
  return utf16(source.origin == Origin::LanguageItem ? language_item(*language, item)
                                                     : text_of(*language, source.which));
}

// The ISO texts are read from `iso_territory`, which can differ from the handle's territory, and
// the rest from `territory`.
ItemText territory_text(const lxhnd* handle, Source source, Asker asker, lxglo* area) {
  constexpr size_t kIsoCodeUnits = 3;
  const bool of_iso = source.origin == Origin::IsoTerritoryText;
  const lxterrobj* territory = territory_at(of_iso ? handle->iso_territory : handle->territory, area);
  if (territory == nullptr) return {Form::Unavailable};

  // Both of these may take in the text's zero unit, and the second one what follows it.
  const std::span<const u16> text = text_of(*territory, source.which);
  if (source.origin == Origin::TerritoryCharacter) return utf16({text.data(), 1});
  // A buffer gets at least three units of the ISO currency: a text of two units is widened to
  // three, and one of four stays at four. A cursor gets the text at its own length.
  if (source.which == kIsoCurrency && asker == Asker::Buffer)
    return utf16({text.data(), std::max(text.size(), kIsoCodeUnits)});
  return utf16(text);
}

// Characters are packed at the terminator's size, not at the two bytes reserved for each. In a
// four-byte field with one-byte units they sit at bytes 0 and 1, and the other two bytes are left
// out; with two-byte units they start at bytes 0 and 2.
ItemText characters(const lxhnd* handle, Source source) {
  const HandleField& field = kCharacterFields[source.which];
  const size_t size = terminator_size(handle);
  if (source.origin == Origin::HandleCharacters)
    return converted(field.in(handle).first(character_count(field) * size));
  return converted(field.in(handle).subspan(source.origin == Origin::FirstCharacter ? 0 : size, size));
}

// Objects are named from the boot directory, so none has to be loaded for it. An index at or
// beyond the directory's count gives an empty name.
Name name_item(const lxhnd* handle, u32 item, const lxglo* area) {
  const lxboot& boot = boot_of(area);
  const auto object = [&](u16 index) { return index < boot.count() ? boot.entry(index).name() : Name{}; };
  switch (item) {
    case LX_ITEM_LANGUAGE_CHARSET: return object(handle->language_set);
    case LX_ITEM_LANGUAGE_TERRITORY: return object(handle->language_territory);
    case LX_ITEM_ISO_TERRITORY: return object(handle->iso_territory);
    case LX_ITEM_DATE_LANGUAGE: return object(handle->date_language);
    case LX_ITEM_TERRITORY: return object(handle->territory);
    case LX_ITEM_CHARSET: return object(handle->charset);
    case LX_ITEM_DISPLAY_CHARSET: return handle->display_set == 0 ? Name{} : object(handle->display_set);
    // Index 0 means that no sort is set, so it is given a fixed name here instead of being looked
    // up as a directory entry.
    case LX_ITEM_SORT: return handle->sort == 0 ? lxdllib : object(handle->sort);
    case LX_ITEM_CALENDAR: return handle->calendar == LXE_GREGORIAN ? lxdlcag : calendar_of(handle).name;
    case LX_ITEM_DIRECTION: return has(handle, LX_HANDLE_RIGHT_TO_LEFT) ? "RTL" : "LTR";
    case LX_ITEM_DISPLAY_LANGUAGE: {
      const auto* text = reinterpret_cast<const char*>(handle->display_language);
      // Bounded by the field, so a display language that fills it without a terminating zero is
      // still read correctly.
      return {text, strnlen(text, sizeof handle->display_language)};
    }
    default: return object(handle->language);
  }
}

// The three codes stand in the order of their items, since the distance from LX_ITEM_PAD_CHAR
// selects one.
ItemText special_character(const lxhnd* handle, u32 item, lxglo* area) {
  const lxcsobj& charset = *tables_of(handle, area);
  const std::array codes{charset.pad_code, charset.wildcard_one, charset.wildcard_any};
  return {.form = Form::Code, .code = codes[item - LX_ITEM_PAD_CHAR]};
}

}  // namespace

// An item beyond the table is treated like one without an origin and gives Form::None, so callers
// may pass any number.
ItemText item_text(const lxhnd* handle, u32 item, Asker asker, lxglo* area) {
  const Source source = item < kItemSources.size() ? kItemSources[item] : Source{};
  // A cursor gets no keywords and no LX_ITEM_LANGUAGE, though LX_ITEM_LANGUAGE_NAME gives it the
  // same language name.
  if (asker == Asker::Cursor && (source.origin == Origin::Keyword || item == LX_ITEM_LANGUAGE)) return {};

  switch (source.origin) {
    case Origin::LanguageItem:
    case Origin::LanguageText: return language_text(handle, item, source, area);
    case Origin::TerritoryText:
    case Origin::TerritoryCharacter:
    case Origin::IsoTerritoryText: return territory_text(handle, source, asker, area);
    case Origin::HandleText: {
      const HandleField& field = kTextFields[source.which];
      // The stored length is capped at the field's size, so the view cannot run into the next
      // member of the handle.
      return converted(field.in(handle).first(std::min(handle->text_lengths[source.which], field.size)));
    }
    case Origin::HandleCharacters:
    case Origin::FirstCharacter:
    case Origin::SecondCharacter: return characters(handle, source);
    case Origin::Name: return named(name_item(handle, item, area));
    // The pointer is used without a test, so an item may have Origin::Keyword only if `option_of`
    // knows it.
    case Origin::Keyword: return named(option_of(item)->chosen_in(handle).keyword);
    case Origin::Code: return special_character(handle, item, area);
    case Origin::None: break;
  }
  return {};
}

}  // namespace vornik::nls
