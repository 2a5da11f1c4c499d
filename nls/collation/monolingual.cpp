// The monolingual sorts. Strings are ordered by their major weights, then by how much is still to be read after the
// last of those, then by their minor weights. Both are weighed in step, so that few weights wait to be compared.

#include <algorithm>
#include <optional>
#include <utility>

#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/monolingual.h"
#include "nls/collation/sort_lookup.h"
#include "nls/env/callbacks.h"

namespace vornik::nls {

// A sort with a lower case of its own ignores case by it where its language has a rule (I into ı in TURKISH), and by
// Unicode's folding elsewhere, which knows nothing of the language but spells ß as ss.
u32 monolingual_mapping(u32 flags, const lxlingobj& sort) {
  if ((flags & LXS_IGNORE_ACCENTS) != 0) return LXS_BASE_LETTER;
  if ((flags & LXS_IGNORE_CASE) == 0) return 0;
  return sort.has(SortFeature::SpecialLower) ? LXS_LOWER : LXS_CASE_FOLD;
}

namespace {

/** Whether the sort lowers the character by a rule of its language's own. */
bool lowers_by_own_rule(const CharacterReader& reader, lxcollid id) {
  const u32 unicode = reader.unicode();
  if (unicode < 0x80 && (unicode < 'A' || unicode > 'Z')) return false;
  const std::span rules = sort_at(sort_index(id), reader.area())->counted<lxligcasing>(SortTable::SpecialLower);
  const auto rule = std::ranges::lower_bound(rules, unicode, {}, &lxligcasing::key);
  return rule != rules.end() && rule->key == unicode;
}

u32 mapped_for_weighing(const CharacterReader& reader, u32 mapping, lxcollid id, u16* units) {
  if (mapping != LXS_LOWER) return current_units(reader, mapping, id, units);
  if (lowers_by_own_rule(reader, id)) return mapped_units(reader, LXS_LOWER, id, units);
  // Unicode folds the ASCII letters to their small ones, which the set's own table gives.
  if (reader.unicode() < 0x80) return current_units(reader, LXS_LOWER, id, units);
  return current_units(reader, LXS_CASE_FOLD, id, units);
}

/** A case mapping that leads out of the set, as µ's into μ does in the Latin sets, leaves the character as it is. */
bool leaves_the_set(const CharacterReader& reader, u32 mapping, const u16* units, u32 count) {
  if ((mapping != LXS_CASE_FOLD && mapping != LXS_LOWER) || reader.holds_every_character()) return false;
  const auto is_replacement = [&](u32 unit) { return reader.is_replacement(unit); };
  return std::any_of(units, units + count, is_replacement) && !is_replacement(reader.unicode());
}

}  // namespace

u32 weighed_units(const CharacterReader& reader, u32 mapping, lxcollid id, u16* units) {
  if (mapping == 0) return current_units(reader, 0, id, units);
  const u32 count = mapped_for_weighing(reader, mapping, id, units);
  return count != 0 && !leaves_the_set(reader, mapping, units, count) ? count : current_units(reader, 0, id, units);
}

namespace {

/** Weights that wait for those of the other string. Without memory for more, it drops them and sets status 6. */
class WeightQueue {
 public:
  explicit WeightQueue(lxglo* area) : area_(area) {}
  WeightQueue(const WeightQueue&) = delete;
  WeightQueue& operator=(const WeightQueue&) = delete;
  ~WeightQueue() { give_back(); }

  bool empty() const { return first_ == end_; }
  void clear() { first_ = end_ = 0; }

  void push(u8 weight) {
    if (end_ < room_ || make_room()) weights_[end_++] = weight;
  }

  u8 pop() { return weights_[first_++]; }

 private:
  static constexpr u64 kOwnRoom = 80;

  bool make_room() {
    if (first_ == 0) return grow();
    std::memmove(weights_, weights_ + first_, end_ - first_);
    end_ -= std::exchange(first_, 0);
    return true;
  }

  bool grow() {
    auto* larger = static_cast<u8*>(area_->callbacks != nullptr ? allocate(*area_->callbacks, 2 * room_) : nullptr);
    if (larger == nullptr) return fail<bool>(area_, LX_STATUS_NO_ROOM);
    std::memcpy(larger, weights_, room_);
    give_back();
    weights_ = larger;
    room_ *= 2;
    return true;
  }

  void give_back() {
    if (weights_ != own_) release(*area_->callbacks, weights_);
  }

  lxglo* area_;
  u8 own_[kOwnRoom];
  u8* weights_ = own_;
  u64 room_ = kOwnRoom;
  u64 first_ = 0;
  u64 end_ = 0;
};

/** Turns the characters of a string into weights. Text of an exact length is closed by a zero code. */
class Weigher {
 public:
  Weigher(CharacterReader& reader, const lxlingobj& sort, u32 flags, lxcollid id)
      : reader_(reader),
        sort_(sort),
        mapping_(monolingual_mapping(flags, sort)),
        id_(id),
        ends_with_zero_((flags & LXS_NUL_TERMINATED) == 0),
        majors_(reader.area()),
        minors_(reader.area()) {}

  WeightQueue& majors() { return majors_; }
  WeightQueue& minors() { return minors_; }
  bool has_majors() const { return !majors_.empty(); }
  bool has_minors() const { return !minors_.empty(); }
  bool has_input() const { return !reader_.ended(); }
  bool holds_code() const { return held_.has_value(); }

  /** Nothing more of the string has a major weight, or is unread. */
  bool spent() const { return !has_input() && !has_majors(); }
  bool wants_character() const { return has_input() && !has_majors(); }
  bool has_read_one_multibyte_character() const { return characters_ == 1 && reader_.cursor().single_byte == 0; }

  void read() {
    if (!has_input()) return;
    u16 units[kMaxCharacterUnits];
    const u32 count = weighed_units(reader_, mapping_, id_, units);
    for (const u16 code : std::span{units, count}) take(code);
    reader_.advance();
    ++characters_;
    if (has_input()) return;
    if (ends_with_zero_) take(0);
    if (held_) weigh(*std::exchange(held_, std::nullopt), 0);
  }

 private:
  /** Under a sort with contractions each code waits for the next. */
  void take(u16 code) {
    if (!sort_.has(SortFeature::Contractions)) {
      weigh(code, 0);
    } else if (held_ && weigh(*held_, code)) {
      held_.reset();
    } else {
      held_ = code;
    }
  }

  /** Returns true when `next` was contracted with the code. */
  bool weigh(u16 code, u16 next) {
    u8 majors[2] = {major_weight(sort_, code)};
    u8 minors[2] = {minor_weight(sort_, code)};
    // The data tool gives an expansion the minor weight 0, so that other characters need no look-up of one.
    const bool may_expand = majors[0] != 0 && minors[0] == 0 && sort_.has(SortFeature::Expansions);
    bool contracted = false;
    if (may_expand) {
      contracted = lxphlc(majors, minors, code, next, &sort_) != 0;
    } else if (sort_.has(SortFeature::Contractions)) {
      if (const lxligcontraction* contraction = lxligcs(&sort_, code, next)) {
        majors[0] = contraction->weight.major;
        minors[0] = contraction->weight.minor;
        contracted = true;
      }
    }
    if (majors[0] != 0) {
      add(majors[0], minors[0]);
    } else {
      // A code without a major weight counts as two minor ones.
      minors_.push(code >> 8);
      minors_.push(code & 0xFF);
    }
    if (majors[1] != 0) add(majors[1], minors[1]);
    return contracted;
  }

  void add(u8 major, u8 minor) {
    majors_.push(major);
    minors_.push(minor);
  }

  CharacterReader& reader_;
  const lxlingobj& sort_;
  u32 mapping_;
  lxcollid id_;
  bool ends_with_zero_;
  u64 characters_ = 0;
  std::optional<u16> held_;
  WeightQueue majors_;
  WeightQueue minors_;
};

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxoMonoCmp(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64 /*mode*/, u64* aconsumed,
                          u64* bconsumed, lxcollid id, lxglo* glo) {
  const lxlingobj& sort = *sort_at(sort_index(id), glo);
  const bool contracts = sort.has(SortFeature::Contractions);
  CharacterReader a_rest{a, alen, flags, glo, CharacterReader::Pairs::Whole};
  CharacterReader b_rest{b, blen, flags, glo, CharacterReader::Pairs::Whole};
  if (!contracts) skip_common_prefix(a_rest, b_rest);

  Weigher first{a_rest, sort, flags, id};
  Weigher second{b_rest, sort, flags, id};
  WeightComparison<Weigher> comparison{first, second, contracts};
  if (const i32 order = comparison.read_majors(); order != 0) return order;
  *aconsumed = a_rest.passed();
  *bconsumed = b_rest.passed();
  return comparison.order_at_end();
}
