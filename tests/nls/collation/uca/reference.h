// The Unicode Collation Algorithm as the standard words it, on allkeys.txt and ICU's normalisation.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lxuca.h"

namespace vornik::test {

class ReferenceCollator {
 public:
  /** Which elements that the table marks variable are weighed as variable. */
  enum class Variables { AsMarked, SpacesAndPunctuation };

  explicit ReferenceCollator(Variables variables = Variables::AsMarked);

  /** The sort key in the library's format. */
  std::string key(std::u16string_view text, lxucaparam param) const;

  /** The characters and contractions of the table. */
  std::vector<std::u16string> listed() const;

 private:
  struct Element {
    u32 weights[4];
    bool variable;
  };

  std::vector<Element> elements(std::u16string_view text) const;
  std::u16string take_match(std::vector<char32_t>& rest) const;

  std::map<std::u16string, std::vector<Element>> table_;
};

}  // namespace vornik::test
