// The multilingual sorts. A base key and the marks after it form a group. Primary weights decide first; then the first
// group (in a backward sort the last) whose secondary weights differ; then the first tertiary difference.

#include "nls/collation/collation_id.h"
#include "nls/collation/multilingual/key_stream.h"

namespace vornik::nls {
namespace {

enum class Depth { Primary, Secondary, Tertiary };

Depth depth_for(u32 flags, u8 levels) {
  if ((flags & LXS_IGNORE_ACCENTS) != 0 || levels == 1) return Depth::Primary;
  return (flags & LXS_IGNORE_CASE) != 0 || levels == 2 ? Depth::Secondary : Depth::Tertiary;
}

/** The differences that decide when the primary weights do not. */
class TieBreak {
 public:
  TieBreak(Depth depth, bool backward) : depth_(depth), backward_(backward) {}

  /** Within a group the last difference counts, and a mark that one string lacks is the last. */
  void note_secondary(i32 order) {
    if (order != 0) group_ = order;
  }

  void note_tertiary(i32 order) {
    if (tertiary_ == 0) tertiary_ = order;
  }

  void note_pair(u32 a, u32 b) {
    note_secondary(weight_difference(secondary_of(a), secondary_of(b)));
    note_tertiary(weight_difference(tertiary_of(a), tertiary_of(b)));
  }

  void end_group() {
    if (group_ != 0 && (backward_ || secondary_ == 0)) secondary_ = group_;
    group_ = 0;
  }

  bool counts_tertiaries() const { return depth_ == Depth::Tertiary; }

  i32 order() const {
    if (depth_ == Depth::Primary) return 0;
    return secondary_ != 0 || !counts_tertiaries() ? secondary_ : tertiary_;
  }

 private:
  Depth depth_;
  bool backward_;
  i32 group_ = 0;
  i32 secondary_ = 0;
  i32 tertiary_ = 0;
};

class KeyComparison {
 public:
  KeyComparison(KeyStream& a, KeyStream& b, TieBreak ties) : a_(a), b_(b), ties_(ties) {}

  i32 run() {
    while (true) {
      const u32 a = a_.peek();
      const u32 b = b_.peek();
      if (is_tertiary_key(a) || is_tertiary_key(b)) {
        pass_tertiary_keys(a, b);
      } else if (is_mark_key(a) != is_mark_key(b)) {
        ties_.note_secondary(is_mark_key(a) ? kGreater : kLess);
        (is_mark_key(a) ? a_ : b_).pop();
      } else {
        if (!is_mark_key(a)) ties_.end_group();
        if (a == 0 || b == 0) return order_at_end(a, b);
        if (primary_of(a) != primary_of(b)) return order_by_primaries(a, b);
        ties_.note_pair(a, b);
        a_.pop();
        b_.pop();
      }
    }
  }

 private:
  /** A key with only a tertiary weight sorts after any other key, and before nothing at all. */
  void pass_tertiary_keys(u32 a, u32 b) {
    if (!is_tertiary_key(b) && b != 0) {
      ties_.note_tertiary(first_goes_on());
    } else if (b != 0) {
      ties_.note_tertiary(is_tertiary_key(a) ? weight_difference(tertiary_of(a), tertiary_of(b)) : kLess);
    } else if (tertiary_surplus_ == 0 && ties_.counts_tertiaries()) {
      tertiary_surplus_ = first_goes_on();
    }
    if (is_tertiary_key(a)) a_.pop();
    if (is_tertiary_key(b)) b_.pop();
  }

  /** Where marks compose, a letter is known only once the next has been read, and the consumed counts include that. */
  i32 order_by_primaries(u32 a, u32 b) {
    if (a_.composes()) {
      for (KeyStream* keys : {&a_, &b_}) {
        keys->pop();
        keys->peek();
      }
    }
    return a > b ? kGreater : kLess;
  }

  i32 order_at_end(u32 a, u32 b) const {
    return order_at_key_ends(
        {a != 0 && b == 0, b != 0, ties_.order(), b == 0 && a != 0 ? first_goes_on() : kGreater, tertiary_surplus_});
  }

  i32 first_goes_on() const { return a_.bytes_before_last_read() == 0 ? kGreater : kLonger; }

  KeyStream& a_;
  KeyStream& b_;
  TieBreak ties_;
  i32 tertiary_surplus_ = 0;  // the first string had only tertiary keys left when the second ended
};

/** Passes as much of the common beginning of two strings as cannot affect the keys of the rest. */
class PrefixSkip {
 public:
  PrefixSkip(const lxlingobj& sort, u32 flags, lxcollid id) : sort_(sort), flags_(flags), id_(id) {}

  bool applies(const lxmcur* cursor) const {
    return !sort_.has(MultilingualOption::Contractions) && !sort_.has(MultilingualOption::ComposeJamo) &&
           cursor->shift_sensitive == 0;
  }

  /** Returns true when the strings hold the same characters throughout. */
  bool skip(CharacterReader& a, CharacterReader& b) const {
    CharacterReader a_rest = a;
    CharacterReader b_rest = b;
    const DifferenceOffsets offsets = skip_common_prefix(a_rest, b_rest);
    if (a_rest.ended() && b_rest.ended()) return true;

    bool stands_alone = offsets[0] != 0 && is_plain_base(a_rest) && is_plain_base(b_rest);
    for (size_t place = 1; place < offsets.size() && offsets[place - 1] != 0; ++place) {
      CharacterReader before = a;
      before.skip(offsets[place]);
      const bool after_plain_base = is_plain_base(before);
      if (stands_alone && after_plain_base) {
        a.skip(offsets[place - 1]);
        b.skip(offsets[place - 1]);
        break;
      }
      stands_alone = after_plain_base;
    }
    return false;
  }

 private:
  /** Nothing reaches across the boundary between two such characters: no mark, context, pre-vowel or surrogate. */
  bool is_plain_base(const CharacterReader& reader) const {
    u16 units[kMaxCharacterUnits];
    return reader.ended() ||
           (current_units(reader, flags_, id_, units) != 0 && is_base_key(first_key_alone(sort_, units[0])));
  }

  const lxlingobj& sort_;
  u32 flags_;
  lxcollid id_;
};

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxoUcCmp(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u8 levels, u64* aconsumed, u64* bconsumed,
                        lxcollid id, lxglo* glo) {
  const lxlingobj& sort = *sort_at(sort_index(id), glo);
  CharacterReader a_rest{a, std::min(alen, bytes_left(a)), flags, glo, CharacterReader::Pairs::Whole};
  CharacterReader b_rest{b, std::min(blen, bytes_left(b)), flags, glo, CharacterReader::Pairs::Whole};
  if (const PrefixSkip prefix{sort, flags, id}; prefix.applies(a) && prefix.skip(a_rest, b_rest)) {
    *aconsumed = alen;
    *bconsumed = blen;
    return 0;
  }
  KeyStream first{sort, a_rest, flags, id};
  KeyStream second{sort, b_rest, flags, id};
  const TieBreak ties{depth_for(flags, levels), sort.has(MultilingualOption::BackwardSecondary)};
  const i32 order = KeyComparison{first, second, ties}.run();
  *aconsumed = second.all_read() && first.has_pending() ? first.bytes_before_last_read() : first.bytes_read();
  *bconsumed = second.bytes_read();
  return order;
}
