#include "nls/collation/uca/direct_compare.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "nls/charset/utf8.h"
#include "nls/collation/uca/direct_table.h"
#include "nls/collation/uca/tables.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "src/support/bytes.h"

namespace vornik::nls::uca {
namespace {

constexpr u32 kAsciiEnd = 0x80;

/** What a reader gives instead of a weight. */
constexpr u32 kEnd = 0;
constexpr u32 kUnknown = ~0U;

/** What a sort makes of the characters of one set. */
class Alphabet {
 public:
  Alphabet(const lxlingobj& sort, const lxcsobj& charset, const DirectTable& table, lxucaparam param)
      : sort_(sort),
        charset_(charset),
        table_(table),
        first_page_(trie_of(sort).values() + trie_of(sort).page_starts[0]),
        variables_{first_variable(sort), hides_variables(param) ? sort.uca_variable_end : u16{0}},
        utf8_(table.codes == kDirectUtf8Codes) {}

  /** The table value of a byte that is an ASCII character, else kUnmapped. */
  [[nodiscard]] u32 ascii_value(u8 byte) const {
    const u32 unit = charset_.to_unicode[byte];
    return unit - 1 < kAsciiEnd - 1 ? first_page_[unit] : kUnmapped;
  }

  [[nodiscard]] bool is_variable(lxucace element) const { return variables_.holds(element); }
  [[nodiscard]] bool is_letter(u32 value) const {
    return is_element(value) && primary_of(value) != 0 && !is_variable(value);
  }

  /** As ascii_value, but a contraction that the next byte rules out gives the element of its starter. */
  [[nodiscard]] u32 ascii_value(const u8* at, const u8* end) const {
    const u32 value = ascii_value(*at);
    if (tag_of(value) != SortTag::Contraction || at + 1 == end) [[likely]]
      return value;
    const u16 next = charset_.to_unicode[at[1]];
    const Elements elements = next < kAsciiEnd ? lone_elements(value, next) : Elements{};
    return elements.size() == 1 && is_element(elements[0]) ? elements[0] : value;
  }

  /** Takes the next character from `text` and returns its elements; none when the table does not know them. */
  [[gnu::always_inline]] Elements take_elements(Text& text) const {
    const DirectEntry* entry = take_entry(text);
    if (entry == nullptr) return {};
    if (entry->kind == DirectKind::Plain) [[likely]]
      return {&entry->first, 1};
    return entry->kind == DirectKind::Starter && stands_alone(*entry, text) ? Elements{&entry->first, 1} : Elements{};
  }

  /** The first primary of a text that starts with a letter of the table, else 0. */
  [[gnu::always_inline]] u32 leading_primary(Text text) const {
    const DirectEntry* entry = take_entry(text);
    return entry != nullptr && entry->kind == DirectKind::Plain && is_letter(entry->first) ? primary_of(entry->first)
                                                                                           : 0;
  }

  /** The elements after the first of a character that take_elements gave. */
  [[nodiscard]] Elements rest_of(const lxucace* first) const {
    const auto* entry = reinterpret_cast<const DirectEntry*>(first);
    return entry->kind == DirectKind::Plain ? Elements{table_.elements_after_first(*entry), entry->count - 1U}
                                            : Elements{};
  }

 private:
  /** The elements of a starter of contractions when none of them goes on with `next`. */
  [[nodiscard]] Elements lone_elements(u32 value, u16 next) const {
    const UcaContraction* entry = find_entry(contractions_at(sort_, value), [&](const UcaContraction& candidate) {
      return candidate.length == 1 || candidate.units[1] == next;
    });
    return entry != nullptr && entry->length == 1 ? Elements{entry->elements, entry->count} : Elements{};
  }

  /** The entry of the character that `text` starts with, which it then leaves; null for one the table lacks. */
  [[gnu::always_inline]] const DirectEntry* take_entry(Text& text) const {
    const u8* bytes = text.data();
    if (!utf8_ || bytes[0] < kAsciiEnd) {
      text = text.subspan(1);
      return &table_[bytes[0]];
    }
    if (bytes[0] < 0xC2 || bytes[0] >= 0xE0 || text.size() < 2 || !utf8::is_trail(bytes[1])) return nullptr;
    text = text.subspan(2);
    return &table_[utf8::decode_two(bytes)];
  }

  /** True when the character after a starter of contractions goes on with none of them. */
  [[nodiscard]] bool stands_alone(const DirectEntry& starter, Text rest) const {
    if (rest.empty()) return true;
    const DirectEntry* next = take_entry(rest);
    return next != nullptr && next->kind != DirectKind::Unknown && table_.stands_alone(starter, next->lead);
  }

  const lxlingobj& sort_;
  const lxcsobj& charset_;
  const DirectTable& table_;
  const u32* first_page_;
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
      } else if (element = alphabet_.ascii_value(at_, end_); is_element(element)) [[likely]] {
        ++at_;
      } else {
        Text rest{at_, end_};
        const Elements elements = alphabet_.take_elements(rest);
        if (elements.empty()) return kUnknown;
        at_ = rest.data();
        element = elements[0];
        const Elements others = alphabet_.rest_of(elements.data());
        waiting_ = others.data();
        waiting_end_ = others.data() + others.size();
      }
      if (const u32 weight = shift(element, alphabet_.is_variable(element), after_variable_).on(kLevel)) return weight;
    }
  }

  [[nodiscard]] u64 bytes_left() const { return end_ - at_; }

  /** After a weight: nothing that was read has a part in the weights still to come. */
  [[nodiscard]] bool starts_afresh() const {
    return waiting_ == waiting_end_ && at_ != end_ && is_element(alphabet_.ascii_value(*at_));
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
std::optional<i32> compare_from(const Alphabet& alphabet, Text a, Text b, u64 suffix, lxucaparam param, bool matched) {
  WeightReader<kLevel> first{alphabet, a};
  WeightReader<kLevel> second{alphabet, b};
  while (true) {
    const u32 a_weight = first.next();
    const u32 b_weight = second.next();
    if (a_weight == kUnknown || b_weight == kUnknown) return {};
    if (a_weight != b_weight) return b_weight == kEnd && matched ? kLonger : order_of(a_weight, b_weight);
    if (a_weight == kEnd) break;
    matched = true;
    const u64 left = first.bytes_left();
    if (left <= suffix && left == second.bytes_left() && first.starts_afresh() && second.starts_afresh()) break;
  }
  if constexpr (kLevel != Level::Quaternary) {
    constexpr auto kNext = static_cast<Level>(static_cast<u32>(kLevel) + 1);
    if (kNext > deepest_level(param) || (kNext == Level::Quaternary && !has_quaternaries(param))) return 0;
    if (kNext == Level::Secondary && (param & LXUCA_BACKWARD) != 0) return {};
    return compare_from<kNext>(alphabet, a, b, suffix, param, matched);
  }
  return 0;
}

u64 common_prefix(Text a, Text b) {
  const u64 most = std::min(a.size(), b.size());
  u64 same = 0;
  for (; most - same >= sizeof(u64); same += sizeof(u64)) {
    if (const u64 bits = load<u64>(&a[same]) ^ load<u64>(&b[same])) return same + std::countr_zero(bits) / CHAR_BIT;
  }
  while (same < most && a[same] == b[same]) ++same;
  return same;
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
 * The last place in the common prefix from which the strings weigh the same as in the whole: an ASCII letter that is
 * too far from anything but plain ASCII to be part of a contraction or of a malformed character.
 */
u64 fresh_start(const Alphabet& alphabet, Text a, Text b) {
  if (a.empty() || b.empty() || a[0] != b[0]) return 0;
  u64 start = 0;
  u32 plain = 0;  // characters from `start` backwards
  for (u64 at = common_prefix(a, b); at > 0 && plain < kLongestContraction;) {
    const u32 value = alphabet.ascii_value(a[--at]);
    if (plain == 0) start = at;
    plain = (plain == 0 ? alphabet.is_letter(value) : is_element(value)) ? plain + 1 : 0;
  }
  return plain != 0 ? start : 0;
}

}  // namespace

std::optional<i32> compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area) {
  const lxcsobj& charset = *charset_of(handle, area);
  if (!has_direct_table(charset)) return {};
  const DirectTable* table = direct_table(sort_index(id), handle, area);
  if (table == nullptr) return {};
  const Alphabet alphabet{*sort_at(sort_index(id), area), charset, *table, param};
  // Most texts differ in their first letter, and then in its primary.
  if (!a.empty() && !b.empty() && a[0] != b[0]) {
    const u32 a_primary = alphabet.leading_primary(a);
    const u32 b_primary = alphabet.leading_primary(b);
    if (a_primary != b_primary && a_primary != 0 && b_primary != 0) return order_of(a_primary, b_primary);
  }
  const u64 start = fresh_start(alphabet, a, b);
  return compare_from<Level::Primary>(alphabet, a.subspan(start), b.subspan(start), common_suffix(a, b), param, false);
}

}  // namespace vornik::nls::uca
