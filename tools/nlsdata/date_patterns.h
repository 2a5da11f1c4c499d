// CLDR's date and time patterns in the two notations that territories store.
#pragma once

#include "tools/nlsdata/locale_texts.h"

namespace vornik::nlsdata {

/** A date format model. Years have four digits; literals other than ASCII punctuation are quoted. */
Text format_model(const Text& pattern, const icu::DateFormatSymbols& symbols);

/** A format of strftime. */
Text c_format(const Text& pattern);

}  // namespace vornik::nlsdata
