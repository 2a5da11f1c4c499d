// ICU's order of two UTF-8 texts.
#pragma once

#include <unicode/ucol.h>

#include <string_view>

namespace vornik::test {

// Answers with ICU's -1, 0 or 1, so callers can compare the result directly with a sign.
class ReferenceCollator {
 public:
  explicit ReferenceCollator(const char* locale, UCollationStrength strength = UCOL_TERTIARY) {
    UErrorCode error = U_ZERO_ERROR;
    collator_.adoptInstead(ucol_open(locale, &error));
    // Replaces whatever strength the locale's own rules set.
    ucol_setStrength(collator_.getAlias(), strength);
  }

  int operator()(std::string_view a, std::string_view b) const {
    UErrorCode error = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator_.getAlias(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size()), &error);
  }

 private:
  // Closes the collator on destruction and cannot be copied, so neither can this class.
  icu::LocalUCollatorPointer collator_;
};

}  // namespace vornik::test
