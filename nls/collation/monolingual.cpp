// The monolingual sorts. Strings are ordered by their major weights, then by how many characters without one follow
// the last of them, then by their minor weights. Each level reads the strings anew, so nothing is stored.

#include <optional>
#include <utility>

#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/sort_lookup.h"

namespace vornik::nls {
namespace {

/** The UTF-16 codes of a string. Text of an exact length is closed by a zero code, unless it is empty. */
class Codes {
 public:
  Codes(const CharacterReader& reader, u32 flags, lxcollid id)
      : reader_(reader),
        mapping_(mapping_for(flags)),
        id_(id),
        zero_due_(!reader.ended() && (flags & LXS_NUL_TERMINATED) == 0) {}

  bool ended() { return next_ == count_ && !refill(); }
  u16 peek() { return ended() ? 0 : units_[next_]; }
  u16 take() { return units_[next_++]; }
  u64 consumed() const { return reader_.passed(); }

 private:
  static u32 mapping_for(u32 flags) {
    if ((flags & LXS_IGNORE_ACCENTS) != 0) return LXS_BASE_LETTER;
    return (flags & LXS_IGNORE_CASE) != 0 ? LXS_CASE_FOLD : 0;
  }

  bool refill() {
    next_ = 0;
    if (reader_.ended()) {
      units_[0] = 0;
      count_ = std::exchange(zero_due_, false) ? 1 : 0;
      return count_ != 0;
    }
    count_ = current_units(reader_, mapping_, id_, units_);
    if (count_ == 0) count_ = current_units(reader_, 0, id_, units_);
    reader_.advance();
    return true;
  }

  CharacterReader reader_;
  u32 mapping_;
  lxcollid id_;
  bool zero_due_;
  u16 units_[kMaxCharacterUnits] = {};
  u32 next_ = 0;
  u32 count_ = 0;
};

/** The weights of a string at one level. */
class Weights {
 public:
  Weights(const Codes& codes, const lxlingobj& sort) : codes_(codes), sort_(sort) {}

  /** The next major weight; 0 at the end. */
  i32 next_major() {
    for (ignored_ = 0; const std::optional<lxligweight> weight = next(); ++ignored_) {
      if (weight->major != 0) return weight->major;
    }
    return 0;
  }

  /** How many codes without a major weight the last next_major() passed. */
  u64 ignored() const { return ignored_; }

  /** A code without a major weight counts as two minor weights: its high byte, then its low byte. */
  std::optional<u8> next_minor() {
    if (low_byte_) return std::exchange(low_byte_, std::nullopt);
    const std::optional<lxligweight> weight = next();
    if (!weight) return std::nullopt;
    if (weight->major != 0) return weight->minor;
    low_byte_ = code_ & 0xFF;
    return code_ >> 8;
  }

  u64 consumed() const { return codes_.consumed(); }

 private:
  std::optional<lxligweight> next() {
    if (expanded_) return std::exchange(expanded_, std::nullopt);
    if (codes_.ended()) return std::nullopt;
    code_ = codes_.take();
    const bool contracts = sort_.has(SortFeature::Contractions);
    if (!contracts && !sort_.has(SortFeature::Expansions)) {
      return lxligweight{major_weight(sort_, code_), minor_weight(sort_, code_)};
    }
    u8 majors[2] = {};
    u8 minors[2] = {minor_weight(sort_, code_)};
    const u16 following = contracts ? codes_.peek() : 0;
    if (lxphlc(majors, minors, code_, following, &sort_) != 0 && following != 0) codes_.take();
    if (majors[1] != 0) expanded_ = lxligweight{majors[1], minors[1]};
    return lxligweight{majors[0], minors[0]};
  }

  Codes codes_;
  const lxlingobj& sort_;
  u16 code_ = 0;
  u64 ignored_ = 0;
  std::optional<lxligweight> expanded_;  // the second weights of an expansion
  std::optional<u8> low_byte_;
};

struct MinorOrder {
  i32 difference;  // of the first minor weights that differ
  i32 by_length;   // when none do
};

MinorOrder compare_minors(Weights a, Weights b) {
  while (true) {
    const std::optional<u8> first = a.next_minor();
    const std::optional<u8> second = b.next_minor();
    if (!first || !second) return {0, first.has_value() - second.has_value()};
    if (*first != *second) return {weight_difference(*first, *second), 0};
  }
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxoMonoCmp(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64 /*mode*/, u64* aconsumed,
                          u64* bconsumed, lxcollid id, lxglo* glo) {
  const lxlingobj& sort = *sort_at(sort_index(id), glo);
  CharacterReader a_rest{a, alen, flags, glo, CharacterReader::Pairs::Whole};
  CharacterReader b_rest{b, blen, flags, glo, CharacterReader::Pairs::Whole};
  if (!sort.has(SortFeature::Contractions)) skip_common_prefix(a_rest, b_rest);
  const Weights a_start{{a_rest, flags, id}, sort};
  const Weights b_start{{b_rest, flags, id}, sort};

  Weights first = a_start;
  Weights second = b_start;
  i32 a_major = 0;
  i32 b_major = 0;
  do {
    a_major = first.next_major();
    b_major = second.next_major();
  } while (a_major == b_major && a_major != 0);
  if (a_major != 0 && b_major != 0) return a_major - b_major;

  *aconsumed = first.consumed();
  *bconsumed = second.consumed();
  const i32 surplus = a_major != b_major ? a_major - b_major : sign_of_order(first.ignored(), second.ignored());
  if (surplus < 0) return kLess;
  if (a_major != 0 && first.ignored() == 0 && b_rest.ended()) return kGreater;
  const MinorOrder minors = compare_minors(a_start, b_start);
  if (surplus > 0) return minors.difference != 0 ? kGreater : kLonger;
  return minors.difference != 0 ? minors.difference : minors.by_length;
}
