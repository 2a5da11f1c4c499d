#include "nls/collation/uca/direct_compare.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "nls/collation/direct_text.h"
#include "nls/collation/monolingual.h"
#include "nls/collation/uca/direct_table.h"
#include "nls/collation/uca/tables.h"
#include "nls/env/objects.h"
#include "src/support/bytes.h"

namespace vornik::nls::uca {
namespace {

constexpr u32 kAsciiEnd = 0x80;

using direct::Verdict;

constexpr u64 kWorthASuffix = 24;

/** What a reader gives instead of a weight. */
constexpr u32 kEnd = 0;
constexpr u32 kUnknown = ~0U;

/** What a sort makes of the characters of one set, through its direct table. */
class Alphabet {
 public:
  Alphabet(const DirectTable& table, lxucaparam param)
      : table_(table),
        variables_{table.first_variable, hides_variables(param) ? table.variable_end : u16{0}},
        utf8_(table.codes == kDirectUtf8Codes) {}

  [[nodiscard]] bool is_variable(lxucace element) const { return variables_.holds(element); }

  /** The entry of the character that `text` starts with, which it then leaves; null for one the table lacks. */
  [[gnu::always_inline]] const DirectEntry* take_entry(Text& text) const {
    const u8* bytes = text.data();
    if (!utf8_ || bytes[0] < kAsciiEnd) [[likely]] {
      text = text.subspan(1);
      return &table_[bytes[0]];
    }
    const u32 code = direct::two_byte_code(bytes, bytes + text.size());
    if (code == direct::kUnread) return nullptr;
    text = text.subspan(2);
    return &table_[code];
  }

  /** The entry of the character that ends at `end` and starts after `begin`, which `end` then moves to; or null. */
  [[gnu::always_inline]] const DirectEntry* entry_before(const u8* begin, const u8*& end) const {
    const u8 last = *--end;
    if (!utf8_ || last < kAsciiEnd) return &table_[last];
    if (end == begin) return nullptr;
    const u32 code = direct::two_byte_code(end - 1, end + 1);
    if (code == direct::kUnread) return nullptr;
    --end;
    return &table_[code];
  }

  /** Takes the next character from `text` and returns its first element, or null when the table does not know it. */
  [[gnu::always_inline]] const DirectEntry* take_known(Text& text) const {
    const DirectEntry* entry = take_entry(text);
    if (entry == nullptr || entry->kind == DirectKind::Plain) [[likely]]
      return entry;
    return entry->kind == DirectKind::Starter ? take_started(*entry, text) : nullptr;
  }

  /** Takes the next character from `text`: the primary of a letter with accents at most, else 0. */
  [[gnu::always_inline]] u32 letter_primary(Text& text) const {
    const DirectEntry* entry = take_entry(text);
    if (entry == nullptr || entry->kind == DirectKind::Plain) [[likely]]
      return entry != nullptr ? entry->letter_primary : 0;
    if (entry->kind != DirectKind::Starter) return 0;
    entry = take_started(*entry, text);
    return entry != nullptr ? entry->letter_primary : 0;
  }

  /** The elements after the first of an entry that take_known gave. */
  [[nodiscard]] Elements rest_of(const DirectEntry& entry) const {
    return {table_.elements_after_first(entry), entry.count - 1U};
  }

  /** True when no character that starts before `at` reaches past it, whatever its bytes. */
  [[nodiscard]] bool starts_character(const u8* begin, const u8* at) const {
    if (!utf8_) return true;
    // A lead byte claims its trail bytes unseen: 2 bytes from 0xC0 on, 3 from 0xE0 on and 4 from 0xF0 on.
    constexpr u8 kReaching[] = {0xC0, 0xE0, 0xF0};
    for (u32 back = 1; back <= std::size(kReaching) && back <= static_cast<u64>(at - begin); ++back) {
      if (at[-static_cast<i64>(back)] >= kReaching[back - 1]) return false;
    }
    return true;
  }

  /** True for a character after which nothing that came before has a part in the weights. */
  [[nodiscard]] static bool resets(const DirectEntry* entry) {
    return entry != nullptr && entry->kind == DirectKind::Plain && primary_of(entry->first) != 0;
  }

 private:
  /**
   * The entry of a starter of contractions that was taken from `text` with what follows it: itself when that goes
   * on with none of them, or the pair that the two make, which `text` then leaves; null when the contexts must decide.
   */
  [[gnu::always_inline]] const DirectEntry* take_started(const DirectEntry& starter, Text& text) const {
    if (text.empty()) return &starter;
    Text rest = text;
    const DirectEntry* next = take_entry(rest);
    if (next == nullptr || next->kind == DirectKind::Unknown) return nullptr;
    const u32 pair = table_.pair_after(starter, next->lead);
    if (pair == kAlone) return &starter;
    if (pair == kNoPair || next->units != 1) return nullptr;
    // A mark after the pair could take its second character from it, or join it.
    if (!rest.empty()) {
      Text after = rest;
      const DirectEntry* third = take_entry(after);
      if (third == nullptr || third->kind == DirectKind::Unknown) return nullptr;
    }
    text = rest;
    return &table_.pairs[pair];
  }

  const DirectTable& table_;
  PrimaryRange variables_;
  bool utf8_;
};

/** The weights of a string on one level. */
template <Level kLevel>
class WeightReader {
 public:
  WeightReader(const Alphabet& alphabet, Text text) : alphabet_(alphabet), at_(text.data()), end_(at_ + text.size()) {}

  /** The next weight that is not 0, or kEnd, or kUnknown. */
  [[gnu::always_inline]] u32 next() {
    for (;;) {
      lxucace element = 0;
      if (waiting_ != waiting_end_) {
        element = *waiting_++;
      } else if (at_ == end_) {
        return kEnd;
      } else {
        Text rest{at_, end_};
        const DirectEntry* entry = alphabet_.take_known(rest);
        if (entry == nullptr) return kUnknown;
        at_ = rest.data();
        element = entry->first;
        if (entry->count > 1) [[unlikely]] {
          const Elements others = alphabet_.rest_of(*entry);
          waiting_ = others.data();
          waiting_end_ = others.data() + others.size();
        }
      }
      if (const u32 weight = shift(element, alphabet_.is_variable(element), after_variable_).on(kLevel)) return weight;
    }
  }

  [[nodiscard]] u64 bytes_left() const { return end_ - at_; }

  /** After a weight: nothing that was read has a part in the weights still to come. */
  [[nodiscard]] bool starts_afresh() const {
    if (waiting_ != waiting_end_ || at_ == end_) return false;
    Text rest{at_, end_};
    return Alphabet::resets(alphabet_.take_entry(rest));
  }

 private:
  const Alphabet& alphabet_;
  const u8* at_;
  const u8* const end_;
  const lxucace* waiting_ = nullptr;
  const lxucace* waiting_end_ = nullptr;
  u32 after_variable_ = 0;
};

/**
 * Compares on `kLevel` and the levels after it. The last `suffix` bytes of the strings are the same, and `matched`
 * tells whether they had weights on an earlier level.
 */
template <Level kLevel>
Verdict compare_from(const Alphabet& alphabet, Text a, Text b, u64 suffix, lxucaparam param, bool matched) {
  WeightReader<kLevel> first{alphabet, a};
  WeightReader<kLevel> second{alphabet, b};
  while (true) {
    const u32 a_weight = first.next();
    const u32 b_weight = second.next();
    if (a_weight == kUnknown || b_weight == kUnknown) return Verdict::undecided();
    if (a_weight != b_weight) return b_weight == kEnd && matched ? kLonger : order_of(a_weight, b_weight);
    if (a_weight == kEnd) break;
    matched = true;
    const u64 left = first.bytes_left();
    if (left <= suffix && left == second.bytes_left() && first.starts_afresh() && second.starts_afresh()) break;
  }
  if constexpr (kLevel != Level::Quaternary) {
    constexpr auto kNext = static_cast<Level>(static_cast<u32>(kLevel) + 1);
    if (kNext > deepest_level(param) || (kNext == Level::Quaternary && !has_quaternaries(param))) return 0;
    if (kNext == Level::Secondary && (param & LXUCA_BACKWARD) != 0) return Verdict::undecided();
    return compare_from<kNext>(alphabet, a, b, suffix, param, matched);
  }
  return 0;
}

/** The bytes that two strings end with alike; of a string's first few it may miss some. */
u64 common_suffix(Text a, Text b) {
  const u64 most = std::min(a.size(), b.size());
  u64 same = 0;
  for (; most - same >= sizeof(u64); same += sizeof(u64)) {
    const u64 back = same + sizeof(u64);
    const u64 bits = load<u64>(&a[a.size() - back]) ^ load<u64>(&b[b.size() - back]);
    if (bits != 0) return same + std::countl_zero(bits) / CHAR_BIT;
  }
  return same;
}

/**
 * The last place in the common prefix from which the strings weigh the same as in the whole: a letter after enough
 * characters of the table to be out of reach of a contraction, a malformed character and variable weighting.
 */
[[gnu::always_inline]] inline u64 fresh_start(const Alphabet& alphabet, Text a, u64 prefix) {
  const u8* const begin = a.data();
  for (const u8* at = begin + prefix; at != begin;) {
    const DirectEntry* entry = alphabet.entry_before(begin, at);
    if (entry == nullptr || entry->letter_primary == 0) continue;
    const u8* const start = at;
    // No contraction reaches into a letter that none goes on with, once the bytes before it are whole characters.
    if (entry->continues == 0 && alphabet.starts_character(begin, start)) {
      return start - begin;
    }
    bool known = true;
    for (u32 before = 1; known && before < kLongestContraction && at != begin; ++before) {
      entry = alphabet.entry_before(begin, at);
      known = entry != nullptr && entry->kind == DirectKind::Plain;
    }
    if (known) return start - begin;
  }
  return 0;
}

/**
 * Decides on the first primary difference while both texts go on with letters, each of which then has one primary
 * whatever follows: tied when the primaries are the same throughout, undecided at anything else.
 */
[[gnu::always_inline]] inline Verdict compare_letters(const Alphabet& alphabet, Text a, Text b) {
  bool matched = false;
  while (!a.empty() && !b.empty()) {
    const u32 a_primary = alphabet.letter_primary(a);
    const u32 b_primary = alphabet.letter_primary(b);
    if (a_primary == 0 || b_primary == 0) return Verdict::undecided();
    if (a_primary != b_primary) return order_of(a_primary, b_primary);
    matched = true;
  }
  if (a.empty() && b.empty()) return matched ? Verdict::tied() : Verdict::undecided();
  if (a.empty() == b.empty()) return Verdict::undecided();
  // The longer text goes on with a letter, which the shorter cannot match on the first level.
  Text rest = a.empty() ? b : a;
  if (alphabet.letter_primary(rest) == 0) return Verdict::undecided();
  if (a.empty()) return kLess;
  return matched ? kLonger : kGreater;
}

/** The weights on one level of a text of letters with accents, which weigh the same whatever the options. */
template <Level kLevel>
class LetterWeights {
 public:
  LetterWeights(const Alphabet& alphabet, Text text) : alphabet_(alphabet), text_(text) {}

  /** The next weight that is not 0, or 0 at the end. */
  [[gnu::always_inline]] u32 next() {
    for (;;) {
      while (!accents_.empty()) {
        const u32 weight = Weights{accents_[0], 0}.on(kLevel);
        accents_ = accents_.subspan(1);
        if (weight != 0) return weight;
      }
      if (text_.empty()) return 0;
      const DirectEntry& entry = *alphabet_.take_known(text_);
      accents_ = alphabet_.rest_of(entry);
      if (const u32 weight = Weights{entry.first, 0}.on(kLevel)) return weight;
    }
  }

 private:
  const Alphabet& alphabet_;
  Text text_;
  Elements accents_;
};

/** Compares on one level texts of letters that compare_letters found alike on the first. */
template <Level kLevel>
i32 compare_letter_level(const Alphabet& alphabet, Text a, Text b) {
  LetterWeights<kLevel> first{alphabet, a};
  LetterWeights<kLevel> second{alphabet, b};
  for (;;) {
    const u32 a_weight = first.next();
    const u32 b_weight = second.next();
    if (a_weight != b_weight) return b_weight == 0 ? kLonger : order_of(a_weight, b_weight);
    if (a_weight == 0) return 0;
  }
}

/** The deeper levels of texts of letters that compare_letters found alike on the first. */
[[gnu::noinline]] Verdict compare_letters_deeper(const Alphabet& alphabet, Text a, Text b, lxucaparam param) {
  const Level deepest = deepest_level(param);
  if (deepest < Level::Secondary) return 0;
  if ((param & LXUCA_BACKWARD) != 0) return Verdict::undecided();
  if (const i32 order = compare_letter_level<Level::Secondary>(alphabet, a, b); order != 0) return order;
  if (deepest < Level::Tertiary) return 0;
  if (const i32 order = compare_letter_level<Level::Tertiary>(alphabet, a, b); order != 0) return order;
  // On the fourth level every weight of a letter or accent is the same.
  return deepest < Level::Quaternary || !has_quaternaries(param) ? Verdict{0} : Verdict::undecided();
}

/** Compares level by level from `start`, where the texts weigh as in the whole. */
[[gnu::noinline]] Verdict compare_by_levels(const DirectTable& table, Text a, Text b, u64 start, lxucaparam param) {
  const Alphabet alphabet{table, param};
  // A common ending saves rereading it on each level, which only pays off for longer texts.
  const u64 suffix = std::min(a.size(), b.size()) - start >= kWorthASuffix ? common_suffix(a, b) : 0;
  return compare_from<Level::Primary>(alphabet, a.subspan(start), b.subspan(start), suffix, param, false);
}

/** Compares two texts that are not empty; undecided when they need the contexts. */
[[gnu::always_inline]] inline Verdict compare_with(const DirectTable& table, Text a, Text b, lxucaparam param) {
  const Alphabet alphabet{table, param};
  u64 start = 0;
  if (a[0] == b[0]) {
    const u64 prefix = direct::common_prefix(a, b);
    if (prefix == a.size() && prefix == b.size()) return 0;
    start = fresh_start(alphabet, a, prefix);
  }
  Verdict order = compare_letters(alphabet, a.subspan(start), b.subspan(start));
  if (order.is_tied()) order = compare_letters_deeper(alphabet, a.subspan(start), b.subspan(start), param);
  return order.decided() ? order : compare_by_levels(table, a, b, start, param);
}

}  // namespace

Verdict compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area) {
  const DirectTable* table = direct_table(sort_index(id), handle, area);
  if (table == nullptr || a.empty() || b.empty()) return Verdict::undecided();
  return compare_with(*table, a, b, param);
}

i32 compare_in_sort(Text a, Text b, u32 flags, const lxhnd* handle, lxcollid id, lxglo* area) {
  const DirectTable* table = direct_table(sort_index(id), handle, area);
  if (table == nullptr) [[unlikely]]
    return compare_in_full(a.data(), a.size(), b.data(), b.size(), flags, handle, id, area);
  // Most texts differ in their first letter, and then in its primary, whatever the options.
  const u32 a_primary = (*table)[a[0]].letter_primary;
  const u32 b_primary = (*table)[b[0]].letter_primary;
  const bool plain = (*table)[a[0]].kind == DirectKind::Plain && (*table)[b[0]].kind == DirectKind::Plain;
  const Verdict order =
      plain && a[0] < kAsciiEnd && b[0] < kAsciiEnd && a_primary != b_primary && a_primary != 0 && b_primary != 0
          ? Verdict{order_of(a_primary, b_primary)}
          : compare_with(*table, a, b, options_for(id, flags));
  if (!order.decided()) [[unlikely]]
    return compare_in_full(a.data(), a.size(), b.data(), b.size(), flags, handle, id, area);
  area->status = LX_STATUS_OK;
  return order.order();
}

}  // namespace vornik::nls::uca
