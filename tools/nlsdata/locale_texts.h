// The texts of languages and territories: taken from CLDR through ICU, tidied, and stored as UTF-16.
#pragma once

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <span>
#include <vector>

#include "tools/nlsdata/data_object.h"
#include "tools/nlsdata/shipped_locales.h"

namespace vornik::nlsdata {

using Text = icu::UnicodeString;

/** Passed where ICU wants an error code; throws at the end of the expression when ICU failed. */
class IcuCheck {
 public:
  IcuCheck() = default;
  IcuCheck(const IcuCheck&) = delete;
  IcuCheck& operator=(const IcuCheck&) = delete;
  ~IcuCheck() noexcept(false) { require(U_SUCCESS(code_), u_errorName(code_)); }
  operator UErrorCode&() { return code_; }
  operator UErrorCode*() { return &code_; }

 private:
  UErrorCode code_ = U_ZERO_ERROR;
};

/** The locale of a language's names, with the Gregorian calendar and ASCII digits. */
icu::Locale language_locale(const ShippedLocale& row);

/** The same in the language's territory. */
icu::Locale territory_locale(const ShippedLocale& row);

/** The text with plain blanks for no-break spaces, and without direction marks. */
Text tidied(Text text);

size_t utf8_size(const Text& text);

/** True when the text and its terminator fit `size` bytes in UTF-8 and in UTF-16. */
bool fits(const Text& text, size_t size);

/** The month names of a locale, from January. */
std::span<const Text> month_names(const icu::DateFormatSymbols& symbols, icu::DateFormatSymbols::DtContextType context,
                                  icu::DateFormatSymbols::DtWidthType width);

/** Each text with a zero unit after it, so that even empty ones advance the offsets. */
std::vector<Bytes> text_slots(std::span<const Text> texts);

/** The ids that a language's object refers to. */
struct LanguageIds {
  u16 language;
  u16 territory;
  u16 charset;
  u16 sort;
};

DataObject language_object(const ShippedLocale& row, const LanguageIds& ids);
DataObject territory_object(const ShippedLocale& row, u16 id);

}  // namespace vornik::nlsdata
