/*
 * Asks ICU's collator of one locale for the facts that a sort is built from: primary weights, the
 * order of two texts, and the strings that the locale tailors. The constructor fixes the variable
 * top, the highest primary weight of the ignorable characters, and primaries() later filters by
 * it. Failures that are checked go through require().
 */
#include "tools/nlsdata/language_collator.h"

#include <unicode/coleitr.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include "tools/nlsdata/bytes.h"

namespace vornik::nlsdata {

LanguageCollator::LanguageCollator(const char* locale) {
  UErrorCode error = U_ZERO_ERROR;
  collator_.reset(dynamic_cast<icu::RuleBasedCollator*>(icu::Collator::createInstance(locale, error)));
  require(U_SUCCESS(error) && collator_ != nullptr, std::string{"no collator for "} + locale);
  // A failure here is caught by the check below, since ICU functions do nothing once the code they
  // are passed holds an error.
  collator_->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, error);
  variable_top_ = collator_->getVariableTop(error);
  require(U_SUCCESS(error), "no variable top");
}

// Walks the collation elements and joins each 32-bit primary from two of them, as an element
// carries only 16 bits of it. The result is empty for a text of nothing but ignorable characters.
std::vector<u32> LanguageCollator::primaries(const std::u16string& text) const {
  UErrorCode error = U_ZERO_ERROR;
  const icu::UnicodeString string{text.data(), narrow<i32>(text.size())};
  const std::unique_ptr<icu::CollationElementIterator> elements{collator_->createCollationElementIterator(string)};
  std::vector<u32> primaries;
  bool continues_last = false;
  for (i32 element; (element = elements->next(error)) != icu::CollationElementIterator::NULLORDER;) {
    const auto bits = static_cast<u32>(element);
    if ((bits & 0xC0) == 0xC0) {  // the low half of the primary weight before it
      // With 0x2A5C0000 stored last, a continuation of 0x340000C0 makes it 0x2A5C3400. After an
      // element without a primary there is nothing to complete, and the weight of an earlier
      // character must stay as it is.
      if (continues_last) primaries.back() |= bits >> 16;
      continue;
    }
    continues_last = (bits >> 16) != 0;
    if (continues_last) primaries.push_back(bits & 0xFFFF0000);
  }
  require(U_SUCCESS(error), "the collator cannot weigh a text");
  // Filtered only now, because the comparison needs both halves of each weight.
  std::erase_if(primaries, [&](u32 primary) { return primary <= variable_top_; });
  return primaries;
}

// Texts that compare equal give false both ways, as sorting algorithms require of an ordering.
bool LanguageCollator::sorts_before(const std::u16string& a, const std::u16string& b) const {
  UErrorCode error = U_ZERO_ERROR;
  return collator_->compare(a.data(), narrow<i32>(a.size()), b.data(), narrow<i32>(b.size()), error) == UCOL_LESS;
}

std::vector<std::u16string> LanguageCollator::tailored_strings() const {
  UErrorCode error = U_ZERO_ERROR;
  const std::unique_ptr<icu::UnicodeSet> tailored{collator_->getTailoredSet(error)};
  require(U_SUCCESS(error), "no tailored set");
  std::vector<std::u16string> strings;
  icu::UnicodeSetIterator each{*tailored};
  while (each.next()) {
    // The set also holds single code points, which are passed over.
    if (!each.isString()) continue;
    const icu::UnicodeString& string = each.getString();
    strings.emplace_back(string.getBuffer(), string.getBuffer() + string.length());
  }
  return strings;
}

}  // namespace vornik::nlsdata
