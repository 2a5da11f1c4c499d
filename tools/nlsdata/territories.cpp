// A territory's object: its numeric characters, currencies and default formats.

#include <unicode/calendar.h>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/region.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <memory>

#include "nls/records/america.h"
#include "tools/nlsdata/date_patterns.h"
#include "tools/nlsdata/locale_texts.h"

namespace vornik::nlsdata {
namespace {

using namespace nls;
using TerritoryTexts = std::array<Text, kTerritoryTexts>;
using NumberSymbols = icu::DecimalFormatSymbols;
using DateSymbols = icu::DateFormatSymbols;

constexpr size_t kUnionCurrencySize = 8;   // the number formatter reads it into so many bytes
constexpr size_t kNestedFormatSize = 100;  // and the date compiler the formats of DL, DS and TS

struct Limit {
  TerritoryText text;
  size_t size;
};

// A text that goes into a buffer of fixed size needs a row here, or territory_object() doesn't
// measure it.
constexpr auto kLimits = std::to_array<Limit>({
    {kUnionCurrency, kUnionCurrencySize},
    {kLocalCurrency, sizeof(lxhnd::currency)},
    {kDateFormat, sizeof(lxhnd::date_format)},
    {kTimeFormat, sizeof(lxhnd::time_format)},
    {kTimestampFormat, sizeof(lxhnd::timestamp_format)},
    {kTimeTzFormat, sizeof(lxhnd::time_tz_format)},
    {kTimestampTzFormat, sizeof(lxhnd::timestamp_tz_format)},
    {kShortTimeFormat, kNestedFormatSize},
    {kLongDateFormat, kNestedFormatSize},
    {kShortDateFormat, kNestedFormatSize},
});

/** A handle has one byte for each separator. */
Text separator(const NumberSymbols& symbols, NumberSymbols::ENumberFormatSymbol which) {
  Text text = tidied(symbols.getSymbol(which));
  // The length alone isn't enough of a test: a no-break space is one UTF-16 unit but two bytes in
  // UTF-8. An empty separator fails too.
  require(text.length() == 1 && utf8_size(text) == 1, "a separator is not ASCII");
  return text;
}

/** The digits in a group, from the right; the last number repeats. */
Text grouping(icu::NumberFormat* created) {
  // Takes over the format that the caller has just created, so it is deleted even when the cast
  // below throws for another kind of format.
  const std::unique_ptr<icu::NumberFormat> owner(created);
  const auto& format = dynamic_cast<const icu::DecimalFormat&>(*owner);
  std::string sizes = std::to_string(format.getGroupingSize());
  // Hindi in India gives 3;2, as in 12,34,567. Without a secondary size only the first number is
  // written, such as 3.
  if (format.getSecondaryGroupingSize() > 0) sizes += ';' + std::to_string(format.getSecondaryGroupingSize());
  return Text::fromUTF8(sizes);
}

void add_numbers(TerritoryTexts& texts, const icu::Locale& locale) {
  const NumberSymbols symbols(locale, IcuCheck{});
  texts[kDecimal] = separator(symbols, NumberSymbols::kDecimalSeparatorSymbol);
  texts[kGroup] = separator(symbols, NumberSymbols::kGroupingSeparatorSymbol);
  texts[kGrouping] = grouping(icu::NumberFormat::createInstance(locale, IcuCheck{}));
  texts[kMonetaryDecimal] = separator(symbols, NumberSymbols::kMonetarySeparatorSymbol);
  texts[kMonetaryGroup] = separator(symbols, NumberSymbols::kMonetaryGroupingSeparatorSymbol);
  texts[kMonetaryGrouping] = grouping(icu::NumberFormat::createCurrencyInstance(locale, IcuCheck{}));
  // With a decimal comma a list needs another sign: 1,5;2,5 is clear where 1,5,2,5 isn't.
  texts[kListSeparator] = texts[kDecimal] == u"," ? u";" : u",";
  texts[kDebit] = u"-";
  texts[kCredit] = u"+";
}

/** The second currency is the euro in the European Union, and elsewhere the territory's own again. */
void add_currencies(TerritoryTexts& texts, const icu::Locale& locale) {
  const NumberSymbols symbols(locale, IcuCheck{});
  const Text code = symbols.getSymbol(NumberSymbols::kIntlCurrencySymbol);
  const Text symbol = tidied(symbols.getSymbol(NumberSymbols::kCurrencySymbol));
  // The ISO code steps in when the symbol is too long. The size is that of the field to be filled,
  // so a territory may have its symbol in one and its code in the other.
  const auto symbol_within = [&](size_t size) { return fits(symbol, size) ? symbol : code; };
  // ICU owns both regions, so they aren't deleted. Membership decides, not the currency in use:
  // SWEDEN has SEK as its ISO currency and the euro sign as its second.
  const bool in_union =
      icu::Region::getInstance("EU", IcuCheck{})->contains(*icu::Region::getInstance(locale.getCountry(), IcuCheck{}));
  texts[kIsoCurrency] = code;
  texts[kIsoCurrencySeparator] = u" ";
  texts[kLocalCurrency] = symbol_within(sizeof(lxhnd::currency));
  texts[kUnionCurrency] = in_union ? Text(u"€") : symbol_within(kUnionCurrencySize);
}

Text pattern_of(icu::DateFormat* created) {
  const std::unique_ptr<icu::DateFormat> owner(created);
  Text pattern;
  return dynamic_cast<const icu::SimpleDateFormat&>(*owner).toPattern(pattern);
}

/** Languages store month names in their plain form, so one that inflects them in dates gets the month's number. */
Text long_date_pattern(const icu::Locale& locale, const DateSymbols& symbols) {
  // Ignores case, so a name that is merely capitalised when it stands alone still counts as the
  // same.
  const auto same_word = [](const Text& a, const Text& b) { return a.caseCompare(b, U_FOLD_CASE_DEFAULT) == 0; };
  if (std::ranges::equal(month_names(symbols, DateSymbols::FORMAT, DateSymbols::WIDE),
                         month_names(symbols, DateSymbols::STANDALONE, DateSymbols::WIDE), same_word))
    return pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  // Russian comes here, as January is января in a date but январь by itself. In the skeleton
  // below, EEEE keeps the weekday's full name and the single M asks for the month's number.
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, IcuCheck{}));
  return generator->getBestPattern(u"EEEEyMd", IcuCheck{});
}

// The order of the assignments matters, since later texts are put together from earlier ones:
// kTimestampTzFormat needs kTimestampFormat, which needs kDateFormat and kTimeFormat.
void add_formats(TerritoryTexts& texts, const icu::Locale& locale) {
  const DateSymbols symbols(locale, IcuCheck{});
  const Text date = pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  const Text time = pattern_of(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  // dd.MM.yy pads the day, so the short date keeps its zeros; d/M/yy doesn't, and fm then drops
  // them.
  const bool pads_days = date.indexOf(u"dd") >= 0;
  // In an ICU pattern H counts hours from 0 to 23 and h from 1 to 12, which needs AM in the
  // format.
  const bool has_24_hours = time.indexOf(u'H') >= 0;

  texts[kCDateFormat] = c_format(date);
  texts[kCTimeFormat] = c_format(time);
  texts[kCDateTimeFormat] = texts[kCDateFormat] + u' ' + texts[kCTimeFormat];
  texts[kDateFormat] = format_model(date, symbols);
  texts[kShortDateFormat] = Text(pads_days ? u"" : u"fm") + texts[kDateFormat];
  texts[kLongDateFormat] = Text(u"fm") + format_model(long_date_pattern(locale, symbols), symbols);
  texts[kClockFormat] = texts[kShortTimeFormat] = format_model(time, symbols);
  texts[kTimeFormat] = has_24_hours ? u"HH24:MI:SSXFF" : u"HH:MI:SSXFF AM";
  texts[kTimestampFormat] = texts[kDateFormat] + u' ' + texts[kTimeFormat];
  texts[kTimeTzFormat] = texts[kTimeFormat] + u" TZR";
  texts[kTimestampTzFormat] = texts[kTimestampFormat] + u" TZR";
}

u16 first_weekday(const icu::Locale& locale) {
  constexpr u16 kSunday = 7;
  const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, IcuCheck{}));
  const UCalendarDaysOfWeek day = calendar->getFirstDayOfWeek(IcuCheck{});
  // ICU numbers the days from Sunday as 1, the record from Monday as 1: Monday is 2 - 1 = 1 and
  // Saturday 7 - 1 = 6, but Sunday would come to 0 and so is 7.
  return day == UCAL_SUNDAY ? kSunday : static_cast<u16>(day - UCAL_SUNDAY);
}

}  // namespace

DataObject territory_object(const ShippedLocale& row, u16 id) {
  const icu::Locale locale = territory_locale(row);
  const std::string name(row.territory);
  TerritoryTexts texts;
  texts[kTerritoryAbbreviation] = Text::fromUTF8(row.cldr_region);
  add_numbers(texts, locale);
  add_currencies(texts, locale);
  add_formats(texts, locale);

  lxterrobj record{};
  if (id == kDefaultId) {  // the defaults are the same with and without data files
    record = america_record();
    // Overwrites what the calls above have set, from kTerritoryAbbreviation on, so kAmericaTexts
    // must follow the order of TerritoryText.
    std::ranges::transform(kAmericaTexts, &texts[kTerritoryAbbreviation],
                           [](auto text) { return Text::fromUTF8(text); });
  }
  // The id and the weekday are set after the default's record is copied in, which would otherwise
  // overwrite them. So the default's first weekday also comes from ICU.
  record.id = id;
  record.first_weekday = first_weekday(locale);
  // Comes after the replacement above so that the default's own texts are measured as well.
  for (const Limit& limit : kLimits) require(fits(texts[limit.text], limit.size), name + " has too long a text");
  return build_object(LX_OBJECT_TERRITORY, id, name, record, text_slots(texts));
}

}  // namespace vornik::nlsdata
