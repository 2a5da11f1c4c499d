/*
 * Builds the ICU locales for a row of the table, and cleans, measures and serialises the texts
 * that ICU returns for them. Language and territory objects share these helpers, so a name is
 * measured with the same limits and stored in the same form in both.
 */
#include "tools/nlsdata/locale_texts.h"

namespace vornik::nlsdata {
namespace {

// Without these a locale follows its own defaults; Thailand's, for one, is the Buddhist calendar.
constexpr const char* kKeywords = "calendar=gregorian;numbers=latn";

}  // namespace

icu::Locale language_locale(const ShippedLocale& row) {
  return {(std::string(row.cldr_language) + '@' + kKeywords).c_str()};
}

// Keeps the language and script but replaces any region: zh_Hant with the region TW becomes
// zh_Hant_TW, and pt_PT with BR becomes pt_BR.
icu::Locale territory_locale(const ShippedLocale& row) {
  const icu::Locale language(row.cldr_language);
  const std::string script = *language.getScript() != '\0' ? std::string("_") + language.getScript() : "";
  return {(language.getLanguage() + script + '_' + row.cldr_region + '@' + kKeywords).c_str()};
}

Text tidied(Text text) {
  for (const char16_t* space : {u"\u00A0", u"\u202F"}) text.findAndReplace(space, u" ");
  for (const char16_t* mark : {u"\u200E", u"\u200F", u"\u061C"}) text.findAndReplace(mark, u"");
  return text;
}

size_t utf8_size(const Text& text) {
  std::string utf8;
  return text.toUTF8String(utf8).size();
}

// Either form can be the tighter one. For 50 bytes, UTF-16 allows 24 units, while 17 characters of
// three UTF-8 bytes already fail with 51, though they need only 36 in UTF-16.
bool fits(const Text& text, size_t size) {
  return utf8_size(text) < size && (static_cast<size_t>(text.length()) + 1) * sizeof(char16_t) <= size;
}

// The span points into `symbols` and is valid only as long as that object.
std::span<const Text> month_names(const icu::DateFormatSymbols& symbols, icu::DateFormatSymbols::DtContextType context,
                                  icu::DateFormatSymbols::DtWidthType width) {
  i32 count = 0;
  const Text* names = symbols.getMonths(count, context, width);
  return {names, static_cast<size_t>(count)};
}

std::vector<Bytes> text_slots(std::span<const Text> texts) {
  std::vector<Bytes> slots;
  for (const Text& text : texts) {
    // The length is passed explicitly because getBuffer() promises no terminator.
    slots.push_back(Bytes::of(std::span(text.getBuffer(), static_cast<size_t>(text.length()))));
    slots.back().append(u'\0');
  }
  return slots;
}

}  // namespace vornik::nlsdata
