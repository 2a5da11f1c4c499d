// Matching one string against the beginning of another, on all levels at once.

#include <optional>

#include "lxs.h"
#include "nls/collation/uca/stream.h"

namespace vornik::nls::uca {
namespace {

class PrefixMatcher {
 public:
  PrefixMatcher(lxucactx& text, lxucactx& pattern)
      : text_(text),
        pattern_(pattern),
        level_(deepest_level(text.param)),
        rejects_ignorable_((text.flags & LXS_SUBSTRING) == 0) {}

  /** Compares elements until two differ or a string ends. */
  std::optional<i32> match() {
    for (;;) {
      const bool text_goes_on = fetch(text_);
      if (!fetch(pattern_) || !text_goes_on) return {};
      if (const i32 order = step(current(text_).up_to(level_), current(pattern_).up_to(level_))) return order;
    }
  }

  /** The bytes of the text that matched, or those that were read when none did. */
  [[nodiscard]] u64 matched_bytes() const { return matched_ != 0 ? matched_ : bytes_read(text_); }

  /** The result when a string has ended. */
  i32 judge_rest() {
    if (text_.element_count != 0) return judge_rest_of_text();
    if (pattern_.element_count == 0) return 0;
    return level_ <= Level::Secondary && !fetch_significant(pattern_, level_) ? 0 : kLess;
  }

 private:
  i32 step(Weights a, Weights b) {
    text_showed_weight_ = text_showed_weight_ || !a.none();
    pattern_showed_weight_ = pattern_showed_weight_ || !b.none();
    if (a.element == b.element) {
      if (a.quaternary != b.quaternary) return order_of(a.quaternary, b.quaternary);
      drop_element(text_, level_);
      drop_element(pattern_, level_);
      rejects_ignorable_ = rejects_ignorable_ && a.none();
      matched_ = bytes_read(text_);
    } else if (a.none() && !rejects_ignorable_) {
      drop_element(text_, level_);
    } else if (b.none()) {
      drop_element(pattern_, level_);
    } else {
      return order_of(a.element, b.element);
    }
    return 0;
  }

  /** The pattern has ended. It is no match if it ends within a character of the text, before one of its accents. */
  i32 judge_rest_of_text() {
    const i32 longer = text_showed_weight_ == pattern_showed_weight_ ? kLonger : kGreater;
    while (!skip_ignorables(text_, level_)) {
      if (text_.available == 0) return has_unconverted_input(text_) ? longer : 0;
      lxucaGetKey(&text_);
    }
    if (primary_of(*text_.element) != 0) return longer;
    return text_.available != 0 && lxucaIsComposible(&text_) == 0 ? longer : kGreater;
  }

  lxucactx& text_;
  lxucactx& pattern_;
  const Level level_;
  bool rejects_ignorable_;  // nothing with a weight has matched yet, and the match must start at once
  bool text_showed_weight_ = false;
  bool pattern_showed_weight_ = false;
  u64 matched_ = 0;
};

}  // namespace

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" i32 lxoCmpStrUCASubstring(lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param, u32 flags,
                                     u64* aconsumed, u64* bconsumed, lxcollid id, lxglo* glo) {
  ContextPair pair{a, alen, b, blen, param, flags | LXUCA_EXACT, id, glo};
  PrefixMatcher matcher{pair.a, pair.b};
  const std::optional<i32> order = matcher.match();
  pair.report(nullptr, bconsumed);
  if (aconsumed != nullptr) *aconsumed = matcher.matched_bytes();
  return order ? *order : matcher.judge_rest();
}
