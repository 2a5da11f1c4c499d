// What ICU's collator for a language says of texts, as the monolingual sorts are drawn from it.
#pragma once

#include <unicode/tblcoll.h>

#include <memory>
#include <string>
#include <vector>

#include "vortypes.h"

namespace vornik::nlsdata {

class LanguageCollator {
 public:
  /** Spaces and punctuation only break ties, as in the sorts. */
  explicit LanguageCollator(const char* locale);

  /** The primary weights of a text, leaving out those of spaces and punctuation. */
  std::vector<u32> primaries(const std::u16string& text) const;

  bool sorts_before(const std::u16string& a, const std::u16string& b) const;

  /** The texts of more than one character that the language's rules weigh. */
  std::vector<std::u16string> tailored_strings() const;

 private:
  std::unique_ptr<icu::RuleBasedCollator> collator_;
  u32 variable_top_ = 0;
};

}  // namespace vornik::nlsdata
