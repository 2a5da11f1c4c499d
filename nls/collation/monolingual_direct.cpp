// Direct weights of a monolingual sort: two texts compared at the level of their bytes, through one table read a
// character, without character readers or weight queues. The table is made from the sort and the character set on
// first use, by the same readers and conversions as the full comparison, and kept with the sort. Wherever it cannot
// tell the order (a character that weighs as two or as nothing, or one that the table leaves out), the full comparison
// runs from the start, so that the result never changes. A sort with a few contractions, such as Czech "ch", is read
// the same way: a character that may begin one looks at the next, a major difference decides, and where a text ends
// first both are weighed again from their starts in the steps of the full comparison, whose end rules then decide.

#include <algorithm>
#include <cstring>

#include "lxcs.h"
#include "nls/charset/codecs.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/direct_text.h"
#include "nls/collation/monolingual.h"
#include "nls/collation/order.h"
#include "nls/collation/sort_lookup.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

using direct::Verdict;

// In AL32UTF8 the characters of one and two bytes: the Latin, Greek and Cyrillic letters with their accents.
constexpr u32 kDirectCodes = direct::kShortCodes;

// The weighings: plain, without case, without accents.
constexpr u32 kWeighingFlags[] = {0, LXS_IGNORE_CASE, LXS_IGNORE_ACCENTS};
constexpr u32 kWeighings = std::size(kWeighingFlags);

constexpr u32 weighing_of(u32 flags) {
  if ((flags & LXS_IGNORE_ACCENTS) != 0) return 2;
  return (flags & LXS_IGNORE_CASE) != 0 ? 1 : 0;
}

/**
 * By weighing and character: major << 8 | minor, or 0 where the full comparison must weigh the character. A sort or a
 * set that the table cannot serve gets a block without it, so that the next comparison learns that at once.
 */
// How the texts are read: not at all, as single bytes, as UTF-8, or either way with the sort's contractions.
enum Road : u32 { kNoRoad, kBytes, kUtf8, kContracting };

struct DirectWeightsHead : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::MonolingualWeights;
  u32 road;  // Road: kNoRoad when no table follows
  u32 utf8;  // 1: AL32UTF8, 0: a single-byte set
};

// A sort with more contractions than this is compared in full.
constexpr u32 kMostDirectContractions = 16;

// The weights of a character that weighs as two letters, each with a major weight.
struct DirectExpansion {
  u16 first;
  u16 second;
};

constexpr u32 kMostDirectExpansions = 255;

// The unit that a character weighs as, by weighing: 0 where it weighs as more or as none.
using DirectUnits = u16[kWeighings][kDirectCodes];

struct DirectWeights : DirectWeightsHead {
  u16 weights[kWeighings][kDirectCodes];
  u8 expansion_of[kWeighings][kDirectCodes];  // where the weight is 0: 1 + the index of its expansion, or 0
  u32 expansion_count;
  DirectExpansion expansions[kMostDirectExpansions];
  u32 contraction_count;  // those of the sort; the tables below follow only when there are some
  lxligcontraction contractions[kMostDirectContractions];
  u32 settles_ends;  // 1 when the code that closes a text has no major weight, so that the ends can be weighed here
};

struct ContractingWeights : DirectWeights {
  DirectUnits units;
  u8 begins_contraction[kWeighings][kDirectCodes];
};

/** The unit that the full comparison weighs one character as, or 0 when it weighs as more or as none. */
u16 weighed_unit(Text character, u32 mapping, lxcollid id, const lxhnd* handle, lxglo* area) {
  lxmcur cursor;
  lxmcpen(character.data(), character.size(), &cursor, handle, area);
  const CharacterReader reader{&cursor, character.size(), 0, area, CharacterReader::Pairs::Whole};
  if (reader.width() != character.size()) return 0;
  u16 units[kMaxCharacterUnits];
  area->status = LX_STATUS_OK;
  if (weighed_units(reader, mapping, id, units) != 1 || area->status != LX_STATUS_OK) return 0;
  return units[0];
}

/** The weight of a unit, when that is one major and one minor weight. */
u16 direct_weight(u16 unit, const lxlingobj& sort) {
  const u8 major = major_weight(sort, unit);
  const u8 minor = minor_weight(sort, unit);
  return unit != 0 && major != 0 && minor != 0 ? static_cast<u16>(major << 8 | minor) : 0;
}

/** 1 + the index of the expansion of a unit that weighs as two letters, each with a major weight; else 0. */
u8 expansion_of(u16 unit, const lxlingobj& sort, DirectWeights& block) {
  // The data tool gives an expansion the minor weight 0, as the full comparison knows.
  if (unit == 0 || !sort.has(SortFeature::Expansions) || major_weight(sort, unit) == 0 || minor_weight(sort, unit) != 0)
    return 0;
  const lxligexpansion* expansion = lxligss(&sort, unit);
  if (expansion == nullptr || expansion->weights[0].major == 0 || expansion->weights[1].major == 0) return 0;
  const auto packed = [](lxligweight weight) { return static_cast<u16>(weight.major << 8 | weight.minor); };
  const DirectExpansion weights{packed(expansion->weights[0]), packed(expansion->weights[1])};
  const std::span known{block.expansions, block.expansion_count};
  const auto found = std::ranges::find_if(
      known, [&](const DirectExpansion& each) { return each.first == weights.first && each.second == weights.second; });
  if (found != known.end()) return static_cast<u8>(1 + (found - known.begin()));
  if (block.expansion_count == kMostDirectExpansions) return 0;
  block.expansions[block.expansion_count] = weights;
  return static_cast<u8>(++block.expansion_count);
}

/** The sort's contractions, when direct weights can read them all. */
std::span<const lxligcontraction> direct_contractions(const lxlingobj& sort) {
  if (!sort.has(SortFeature::Contractions)) return {};
  const std::span contractions = sort.counted<lxligcontraction>(SortTable::Contractions);
  const bool readable = contractions.size() <= kMostDirectContractions &&
                        std::ranges::all_of(contractions, [](const lxligcontraction& contraction) {
                          return contraction.first != 0 && contraction.second != 0 && contraction.weight.major != 0;
                        });
  return readable ? contractions : std::span<const lxligcontraction>{};
}

/** Whether direct weights can stand for the full comparison of the sort in the handle's set. */
bool is_served(const lxhnd* handle, const lxlingobj* sort, lxglo* area) {
  if (sort == nullptr || sort->has(SortFeature::Coded) || sort->is(SortKind::Multilingual) || sort->is(SortKind::Uca) ||
      (sort->has(SortFeature::Contractions) && direct_contractions(*sort).empty())) {
    return false;
  }
  if (has(handle, LX_HANDLE_SINGLE_BYTE)) return true;
  return !is_set_by_number(handle->charset) && tables_of(handle, area)->id == LXCS_ID_AL32UTF8;
}

u32 put_code(bool utf8, u32 code, u8* out) {
  if (utf8) return utf8::encode_unit(out, code);
  out[0] = static_cast<u8>(code);
  return 1;
}

[[gnu::noinline]] DirectWeights* make_direct_weights(const lxhnd* handle, lxcollid id, lxglo* area) {
  const lxlingobj* sort = sort_at(sort_index(id), area);
  const bool serves = is_served(handle, sort, area);
  const std::span contractions = serves ? direct_contractions(*sort) : std::span<const lxligcontraction>{};
  const u64 size = !serves                ? sizeof(DirectWeightsHead)
                   : contractions.empty() ? sizeof(DirectWeights)
                                          : sizeof(ContractingWeights);
  auto* block = new_derived<DirectWeights>(handle->charset, size);
  if (block == nullptr || !serves) return block;
  block->road = !contractions.empty() ? kContracting : has(handle, LX_HANDLE_SINGLE_BYTE) ? kBytes : kUtf8;
  block->utf8 = !has(handle, LX_HANDLE_SINGLE_BYTE);
  block->contraction_count = static_cast<u32>(contractions.size());
  std::ranges::copy(contractions, block->contractions);
  auto* contracting = static_cast<ContractingWeights*>(block);
  const auto begins_one = [&](u16 unit) {
    return std::ranges::any_of(contractions, [=](const lxligcontraction& entry) { return entry.first == unit; });
  };
  const auto status = area->status;
  for (u32 weighing = 0; weighing < kWeighings; ++weighing) {
    const u32 mapping = monolingual_mapping(kWeighingFlags[weighing], *sort);
    for (u32 code = 0; code < (block->utf8 != 0 ? kDirectCodes : 256); ++code) {
      u8 bytes[2];
      const u16 unit = weighed_unit({bytes, put_code(block->utf8 != 0, code, bytes)}, mapping, id, handle, area);
      block->weights[weighing][code] = direct_weight(unit, *sort);
      if (block->weights[weighing][code] == 0) block->expansion_of[weighing][code] = expansion_of(unit, *sort, *block);
      if (contractions.empty()) continue;
      contracting->units[weighing][code] = unit;
      contracting->begins_contraction[weighing][code] = begins_one(unit) ? 1 : 0;
    }
  }
  area->status = status;
  block->settles_ends = major_weight(*sort, 0) == 0 ? 1 : 0;
  return block;
}

/** A text read a character at a time through the table. */
template <bool kUtf8>
class DirectText {
 public:
  DirectText(const u8* at, const u8* end, const u16* weights) : at_(at), end_(end), weights_(weights) {}

  bool ended() const { return at_ == end_; }

  /** The weight of the next character, 0 when the table does not weigh it; moves past it when it does. */
  u16 take() {
    if constexpr (!kUtf8) return weights_[*at_++];
    const u8 lead = *at_;
    if (lead < 0x80) {
      ++at_;
      return weights_[lead];
    }
    const u32 code = direct::two_byte_code(at_, end_);
    if (code == kNoCode) return 0;
    at_ += 2;
    return weights_[code];
  }

  /**
   * The same under a sort with contractions, which the full comparison weighs greedily from the start: a character
   * that begins one is weighed with the next when the two are one. Where either character is one that the table
   * leaves out, nothing is weighed.
   */
  u16 take(const ContractingWeights& block, u32 weighing) {
    const u32 code = next_code();
    if (code == kNoCode) return 0;
    at_ += width_of(code);
    const u16 weight = weights_[code];
    if (weight == 0 || block.begins_contraction[weighing][code] == 0 || ended()) return weight;
    const u32 next = next_code();
    if (next == kNoCode || weights_[next] == 0) return 0;
    const u16 first = block.units[weighing][code];
    const u16 second = block.units[weighing][next];
    for (const lxligcontraction& entry : std::span{block.contractions, block.contraction_count}) {
      if (entry.first != first || entry.second != second) continue;
      at_ += width_of(next);
      return static_cast<u16>(entry.weight.major << 8 | entry.weight.minor);
    }
    return weight;
  }

  bool next_is_weighed() const { return DirectText{*this}.take() != 0; }

  /** The code of the next character in the table's range, and moves past it; kNoCode when it is not in the range. */
  u32 take_code() {
    const u32 code = next_code();
    if (code != kNoCode) at_ += width_of(code);
    return code;
  }

  static constexpr u32 kNoCode = direct::kUnread;

 private:
  /** The code of the next character in the table's range, or kNoCode. */
  u32 next_code() const {
    if constexpr (!kUtf8) return *at_;
    return direct::short_code(at_, end_);
  }

  static u32 width_of(u32 code) { return kUtf8 ? direct::short_width(code) : 1; }

  const u8* at_;
  const u8* end_;
  const u16* weights_;
};

/**
 * The last place at or before `at` where a character begins in both texts: one that three single-byte characters
 * precede, since no UTF-8 character is longer than four bytes.
 */
[[gnu::always_inline]] inline u64 character_start(const u8* text, u64 at) {
  while (at != 0 && (text[at - 1] >= 0x80 || (at >= 2 && text[at - 2] >= 0x80) || (at >= 3 && text[at - 3] >= 0x80)))
    --at;
  return at;
}

/**
 * Under a sort with contractions, where the bytes before `at` begin to be weighed as they would be from the start:
 * after a character that can begin no contraction. In UTF-8 that is an ASCII one.
 */
u64 pairing_start(const u8* text, u64 at, bool utf8, const ContractingWeights& block, u32 weighing) {
  while (at != 0 && ((utf8 && text[at - 1] >= 0x80) || block.begins_contraction[weighing][text[at - 1]] != 0)) --at;
  return at;
}

/**
 * The order where a text ended and the major weights agreed: the full comparison's rules for the ends decide when
 * what goes on is a letter of the table, and the code that closes a text has no major weight.
 */
[[gnu::always_inline]] inline Verdict order_at_direct_ends(bool a_goes_on, bool b_goes_on, bool weighed_on,
                                                           i32 minor_order, const DirectWeights& block) {
  if (!weighed_on || block.settles_ends == 0) return Verdict::undecided();
  return order_at_ends({.a_has_majors = a_goes_on, .b_has_majors = b_goes_on, .minor_order = minor_order});
}

/**
 * The full comparison weighs characters in step: the first major weights that differ decide, and where a text ends
 * first, its rules for the ends.
 */
template <bool kUtf8>
Verdict compare_directly(Text a, Text b, const DirectWeights& block, u32 weighing) {
  const u16* weights = block.weights[weighing];
  u64 start = direct::common_prefix(a, b);
  if constexpr (kUtf8) start = character_start(a.data(), start);
  DirectText<kUtf8> first{a.data() + start, a.data() + a.size(), weights};
  DirectText<kUtf8> second{b.data() + start, b.data() + b.size(), weights};
  i32 minor_order = 0;
  for (;;) {
    if (first.ended() || second.ended()) [[unlikely]] {
      const bool a_goes_on = !first.ended();
      const bool b_goes_on = !second.ended();
      const bool weighed_on = a_goes_on ? first.next_is_weighed() : !b_goes_on || second.next_is_weighed();
      return order_at_direct_ends(a_goes_on, b_goes_on, weighed_on, minor_order, block);
    }
    const u16 x = first.take();
    const u16 y = second.take();
    if (x == 0 || y == 0) return Verdict::undecided();
    if (const i32 difference = (x >> 8) - (y >> 8); difference != 0) return difference;
    if (minor_order == 0 && x != y) minor_order = weight_difference(x & 0xFF, y & 0xFF);
  }
}

/**
 * Weights of one text that wait for those of the other. On this road each character gives one major and one minor
 * weight, so that few wait; a text that would need more room than this is compared in full.
 */
class WaitingWeights {
 public:
  bool empty() const { return first_ == end_; }
  void clear() { first_ = end_ = 0; }
  bool overflowed() const { return overflowed_; }

  void push(u8 weight) {
    if (end_ == kRoom) {
      std::memmove(weights_, weights_ + first_, end_ - first_);
      end_ -= std::exchange(first_, 0);
    }
    if (end_ == kRoom) {
      overflowed_ = true;
      return;
    }
    weights_[end_++] = weight;
  }

  u8 pop() { return weights_[first_++]; }

 private:
  static constexpr u32 kRoom = 16;
  u8 weights_[kRoom];
  u32 first_ = 0;
  u32 end_ = 0;
  bool overflowed_ = false;
};

/**
 * A text weighed as the full comparison weighs it under a sort with contractions, from its start and through the
 * table: each code waits for the next, with which it may contract, and a zero code closes the text. Every character
 * of the text must be one that the table weighs.
 */
template <bool kUtf8>
class SettlingText {
 public:
  SettlingText(Text text, const ContractingWeights& block, u32 weighing)
      : reader_{text.data(), text.data() + text.size(), block.weights[weighing]},
        block_(block),
        weights_(block.weights[weighing]),
        units_(block.units[weighing]) {}

  WaitingWeights& majors() { return majors_; }
  WaitingWeights& minors() { return minors_; }
  bool has_majors() const { return !majors_.empty(); }
  bool has_minors() const { return !minors_.empty(); }
  bool has_input() const { return !reader_.ended(); }
  bool holds_code() const { return holds_; }
  bool spent() const { return !has_input() && !has_majors(); }
  bool wants_character() const { return has_input() && !has_majors(); }
  bool overflowed() const { return majors_.overflowed() || minors_.overflowed(); }
  bool has_read_one_multibyte_character() const { return kUtf8 && characters_ == 1; }

  void read() {
    if (!has_input()) return;
    const u32 code = reader_.take_code();
    take(units_[code], weights_[code]);
    ++characters_;
    if (has_input()) return;
    take(0, 0);
    if (holds_) weigh(held_unit_, held_weight_, 0);
    holds_ = false;
  }

 private:
  void take(u16 unit, u16 weight) {
    if (holds_ && weigh(held_unit_, held_weight_, unit)) {
      holds_ = false;
      return;
    }
    holds_ = true;
    held_unit_ = unit;
    held_weight_ = weight;
  }

  /** Returns true when `next` was contracted with the unit. */
  bool weigh(u16 unit, u16 weight, u16 next) {
    if (unit == 0) {
      // The closing code has no major weight: its two bytes count as minor ones.
      minors_.push(0);
      minors_.push(0);
      return false;
    }
    for (const lxligcontraction& entry : std::span{block_.contractions, block_.contraction_count}) {
      if (entry.first != unit || entry.second != next) continue;
      add(entry.weight.major, entry.weight.minor);
      return true;
    }
    add(static_cast<u8>(weight >> 8), static_cast<u8>(weight & 0xFF));
    return false;
  }

  void add(u8 major, u8 minor) {
    majors_.push(major);
    minors_.push(minor);
  }

  DirectText<kUtf8> reader_;
  const ContractingWeights& block_;
  const u16* weights_;
  const u16* units_;
  u32 characters_ = 0;
  bool holds_ = false;
  u16 held_unit_ = 0;
  u16 held_weight_ = 0;
  WaitingWeights majors_;
  WaitingWeights minors_;
};

/** Whether the table weighs every character of the text. */
template <bool kUtf8>
bool is_weighed_throughout(Text text, const u16* weights) {
  DirectText<kUtf8> reader{text.data(), text.data() + text.size(), weights};
  while (!reader.ended()) {
    const u32 code = reader.take_code();
    if (code == DirectText<kUtf8>::kNoCode || weights[code] == 0) return false;
  }
  return true;
}

/**
 * The order of two texts that agree in their major weights until one ends, under a sort with contractions: both are
 * weighed again from their starts in the steps of the full comparison, whose result then depends on what each still
 * holds (a code waiting for the next, major and minor weights not yet compared) and on which outlasted the other.
 */
template <bool kUtf8>
[[gnu::noinline]] Verdict settle_ends(Text a, Text b, const ContractingWeights& block, u32 weighing) {
  if (block.settles_ends == 0 || !is_weighed_throughout<kUtf8>(a, block.weights[weighing]) ||
      !is_weighed_throughout<kUtf8>(b, block.weights[weighing])) {
    return Verdict::undecided();
  }
  SettlingText<kUtf8> first{a, block, weighing};
  SettlingText<kUtf8> second{b, block, weighing};
  WeightComparison comparison{first, second, true};
  const i32 order = comparison.read_majors();
  if (first.overflowed() || second.overflowed()) return Verdict::undecided();
  return order != 0 ? order : comparison.order_at_end();
}

/**
 * The same under a sort with contractions, up to the first difference of major weights: one that the full comparison
 * finds at the same place, whatever the ends of the texts hold; tied where a text ends first, undecided at a character
 * that the table leaves out. Sorts with contractions are rare, and keep their walk out of the way of the others.
 */
template <bool kUtf8>
[[gnu::always_inline]] inline Verdict walk_contracting(Text a, Text b, const ContractingWeights& block, u32 weighing) {
  u64 start = direct::common_prefix(a, b);
  if constexpr (kUtf8) start = character_start(a.data(), start);
  start = pairing_start(a.data(), start, kUtf8, block, weighing);
  DirectText<kUtf8> first{a.data() + start, a.data() + a.size(), block.weights[weighing]};
  DirectText<kUtf8> second{b.data() + start, b.data() + b.size(), block.weights[weighing]};
  while (!first.ended() && !second.ended()) {
    const u16 x = first.take(block, weighing);
    const u16 y = second.take(block, weighing);
    if (x == 0 || y == 0) return Verdict::undecided();
    if (const i32 difference = (x >> 8) - (y >> 8); difference != 0) return difference;
  }
  return Verdict::tied();
}

/**
 * The walk of `compare_directly` where a text has a character that weighs as two letters: each text keeps the second
 * weight of such a character for the next step.
 */
template <bool kUtf8>
Verdict compare_expanding(Text a, Text b, const DirectWeights& block, u32 weighing) {
  u64 start = direct::common_prefix(a, b);
  if constexpr (kUtf8) start = character_start(a.data(), start);
  const u16* weights = block.weights[weighing];
  const u8* expansions = block.expansion_of[weighing];
  using Reader = DirectText<kUtf8>;
  Reader first{a.data() + start, a.data() + a.size(), weights};
  Reader second{b.data() + start, b.data() + b.size(), weights};
  // The weight of the next character, and the second weight of an expansion into `after`; 0 when there is none.
  const auto take = [&](Reader& text, u16& after) -> u16 {
    if (after != 0) return std::exchange(after, 0);
    const u32 code = text.take_code();
    if (code == Reader::kNoCode) return 0;
    if (weights[code] != 0 || expansions[code] == 0) return weights[code];
    const DirectExpansion& expansion = block.expansions[expansions[code] - 1];
    after = expansion.second;
    return expansion.first;
  };
  const auto goes_on_weighed = [&](const Reader& text, u16 after) {
    u16 next_after = after;
    Reader rest = text;
    return take(rest, next_after) != 0;
  };
  i32 minor_order = 0;
  u16 x_after = 0;
  u16 y_after = 0;
  for (;;) {
    const bool first_ended = x_after == 0 && first.ended();
    const bool second_ended = y_after == 0 && second.ended();
    if (first_ended || second_ended) {
      const bool weighed_on = !first_ended    ? goes_on_weighed(first, x_after)
                              : !second_ended ? goes_on_weighed(second, y_after)
                                              : true;
      return order_at_direct_ends(!first_ended, !second_ended, weighed_on, minor_order, block);
    }
    const u16 x = take(first, x_after);
    const u16 y = take(second, y_after);
    if (x == 0 || y == 0) return Verdict::undecided();
    if (const i32 difference = (x >> 8) - (y >> 8); difference != 0) return difference;
    if (minor_order == 0 && x != y) minor_order = weight_difference(x & 0xFF, y & 0xFF);
  }
}

template <bool kUtf8>
[[gnu::noinline]] Verdict compare_contracting(Text a, Text b, const ContractingWeights& block, u32 weighing) {
  const Verdict order = walk_contracting<kUtf8>(a, b, block, weighing);
  if (order.is_tied()) [[unlikely]]
    return settle_ends<kUtf8>(a, b, block, weighing);
  return order;
}

Verdict compare_contracting(Text a, Text b, const DirectWeights& block, u32 weighing) {
  const auto& contracting = static_cast<const ContractingWeights&>(block);
  return block.utf8 != 0 ? compare_contracting<true>(a, b, contracting, weighing)
                         : compare_contracting<false>(a, b, contracting, weighing);
}

/** Where the direct road gives up, with the block it read: through expansions where the block has them, else in full.
 */
[[gnu::noinline]] i32 compare_rest(const DirectWeights* block, const u8* a, u64 alen, const u8* b, u64 blen, u32 flags,
                                   const lxhnd* handle, lxcollid id, lxglo* area) {
  if (block != nullptr && (block->road == kUtf8 || block->road == kBytes) && block->expansion_count != 0) {
    const u32 weighing = weighing_of(flags | flag_of_strength(id));
    const Verdict order = block->road == kUtf8 ? compare_expanding<true>({a, alen}, {b, blen}, *block, weighing)
                                               : compare_expanding<false>({a, alen}, {b, blen}, *block, weighing);
    if (order.decided()) {
      area->status = LX_STATUS_OK;
      return order.order();
    }
  }
  return compare_in_full(a, alen, b, blen, flags, handle, id, area);
}

}  // namespace

i32 compare_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle, lxcollid id,
                    lxglo* area) {
  const DirectWeights* block = nullptr;
  if ((flags & (LXS_BINARY | LXS_NUL_TERMINATED)) == 0 && sort_index(id) != 0) [[likely]] {
    block = derived<DirectWeights>(area, sort_index(id), handle->charset,
                                   [&] { return make_direct_weights(handle, id, area); });
    if (block != nullptr) [[likely]] {
      const u32 weighing = weighing_of(flags | flag_of_strength(id));
      Verdict order = Verdict::undecided();
      if (block->road == kUtf8) [[likely]] {
        order = compare_directly<true>({a, alen}, {b, blen}, *block, weighing);
      } else if (block->road == kBytes) {
        order = compare_directly<false>({a, alen}, {b, blen}, *block, weighing);
      } else if (block->road == kContracting) {
        order = compare_contracting({a, alen}, {b, blen}, *block, weighing);
      }
      if (order.decided()) [[likely]] {
        area->status = LX_STATUS_OK;
        return order.order();
      }
    }
  }
  return compare_rest(block, a, alen, b, blen, flags, handle, id, area);
}

}  // namespace vornik::nls
