// A language's object: its day and month names and a few more words, all in small letters.

#include <unicode/uchar.h>

#include <algorithm>

#include "nls/records/locale_objects.h"
#include "tools/nlsdata/locale_texts.h"

namespace vornik::nlsdata {
namespace {

using Symbols = icu::DateFormatSymbols;
using LanguageTexts = std::array<Text, nls::kLanguageTexts>;

constexpr size_t kDays = 7;
constexpr size_t kMonths = 12;
// The limit covers the terminator too, as fits() counts it.
constexpr size_t kNameSize = 50;  // the date parser keeps each name in so many bytes

// ICU numbers the weekdays from UCAL_SUNDAY, which is 1, and leaves element 0 unused, so the span
// starts at Sunday. It points into `symbols`, which must outlive it.
std::span<const Text> day_names(const Symbols& symbols, Symbols::DtWidthType width) {
  i32 count = 0;
  return {symbols.getWeekdays(count, Symbols::STANDALONE, width) + UCAL_SUNDAY, kDays};
}

// Fills the array in the order of the record's text entries. Each group is given by its first
// entry and runs on from there, so the entries of a group must stay adjacent.
LanguageTexts texts_of(const ShippedLocale& row) {
  const icu::Locale locale = language_locale(row);
  const Symbols symbols(locale, IcuCheck{});
  LanguageTexts texts;
  const auto store = [&](size_t entry, std::span<const Text> names) {
    for (const Text& name : names) {
      texts.at(entry) = tidied(name).toLower(locale);
      // The increment inside the check is what moves on to the next entry.
      require(fits(texts.at(entry++), kNameSize), std::string(row.language) + " has too long a name");
    }
  };

  // Taken from the table as it stands, neither lowered nor measured against kNameSize.
  texts[nls::kLanguageAbbreviation] = Text::fromUTF8(row.abbreviation);
  store(nls::kDayAbbreviations, day_names(symbols, Symbols::ABBREVIATED));
  store(nls::kDayNames, day_names(symbols, Symbols::WIDE));
  store(nls::kMonthAbbreviations, month_names(symbols, Symbols::STANDALONE, Symbols::ABBREVIATED));
  store(nls::kMonthNames, month_names(symbols, Symbols::STANDALONE, Symbols::WIDE));
  store(nls::kYes, std::array{Text::fromUTF8(row.yes), Text::fromUTF8(row.no)});
  i32 count = 0;
  store(nls::kMorning, {symbols.getAmPmStrings(count), 2});
  const Text* eras = symbols.getEras(count);
  // ICU lists the era before year 1 first; the object wants the common era first.
  store(nls::kCommonEra, std::array{eras[1], eras[0]});
  return texts;
}

/** Columns as the character sets count them: two for a wide character, and one for any other, marks included. */
u16 display_columns(const Text& text) {
  u16 columns = 0;
  // Steps by code point, so a surrogate pair counts once. For example, 12月 takes 1 + 1 + 2 = 4
  // columns.
  for (i32 i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const i32 width = u_getIntPropertyValue(text.char32At(i), UCHAR_EAST_ASIAN_WIDTH);
    columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
  }
  return columns;
}

// Picks the text by its columns, not by its length in units, and then measures the winner once
// more.
u16 widest(const LanguageTexts& texts, size_t first, size_t count) {
  return display_columns(std::ranges::max(std::span(texts).subspan(first, count), {}, display_columns));
}

}  // namespace

// The widths are measured on the tidied, lowered texts, the same ones that go into the slots, so a
// change to texts_of() carries over to both. Fields not set here stay zero.
DataObject language_object(const ShippedLocale& row, const LanguageIds& ids) {
  const LanguageTexts texts = texts_of(row);
  lxlangobj record{};
  record.flags = language_locale(row).isRightToLeft() ? nls::kLanguageRightToLeft : 0;
  record.id = ids.language;
  record.territory_id = ids.territory;
  record.charset_id = ids.charset;
  record.sort_id = ids.sort;
  record.numbers[0] = record.numbers[1] = 1;
  record.month_columns = widest(texts, nls::kMonthNames, kMonths);
  record.day_columns = widest(texts, nls::kDayNames, kDays);
  record.month_abbreviation_columns = widest(texts, nls::kMonthAbbreviations, kMonths);
  record.day_abbreviation_columns = widest(texts, nls::kDayAbbreviations, kDays);
  return build_object(LX_OBJECT_LANGUAGE, ids.language, std::string(row.language), record, text_slots(texts));
}

}  // namespace vornik::nlsdata
