#include "nls/collation/uca/direct_compare.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "lxh.h"
#include "nls/charset/utf8.h"
#include "nls/collation/uca/tables.h"
#include "nls/collation/unicode/hangul.h"
#include "nls/collation/unicode/tables.h"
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
  Alphabet(const lxlingobj& sort, const lxcsobj& charset, lxucaparam param, lxglo* area)
      : sort_(sort),
        charset_(charset),
        area_(area),
        first_page_(trie_of(sort).values() + trie_of(sort).page_starts[0]),
        variables_{first_variable(sort), hides_variables(param) ? sort.uca_variable_end : u16{0}} {}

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

  /** Takes the next character from `text` and writes its elements. Returns their number; 0 when it takes a context. */
  u32 take_elements(Text& text, lxucace* out);

 private:
  /** A decomposed character: a starter and its accents. */
  struct Letter {
    u16 starter = 0;  // 0: the character is something else
    std::span<const u16> accents;
  };

  /** The elements of a starter of contractions when none of them goes on with `next`. */
  [[nodiscard]] Elements lone_elements(u32 value, u16 next) const {
    const UcaContraction* entry = find_entry(contractions_at(sort_, value), [&](const UcaContraction& candidate) {
      return candidate.length == 1 || candidate.units[1] == next;
    });
    return entry != nullptr && entry->length == 1 ? Elements{entry->elements, entry->count} : Elements{};
  }

  u32 take_unit(Text& text) const;
  Letter take_letter(Text& text);
  Elements starter_elements(const Letter& letter, Text rest, lxucace* room);

  const lxlingobj& sort_;
  const lxcsobj& charset_;
  lxglo* area_;
  const u32* first_page_;
  PrimaryRange variables_;
  const lxcsobj* unicode_data_ = nullptr;  // until a character needs it
};

inline u32 Alphabet::take_unit(Text& text) const {
  const u8* bytes = text.data();
  const u32 length = charset_.width == 1 ? 1 : (charset_.classes[bytes[0]] & LXCS_CLASS_TRAIL_COUNT) + 1;
  if (length > text.size() || length > 3) return kReplacementCharacter;
  text = text.subspan(length);
  if (length == 1) return charset_.to_unicode[bytes[0]];
  return length == 2 ? utf8::decode_two(bytes) : utf8::decode_three(bytes);
}

[[gnu::always_inline]] inline Alphabet::Letter Alphabet::take_letter(Text& text) {
  const auto unit = static_cast<u16>(take_unit(text));
  if (unit < kAsciiEnd) return {unit};
  if (unit == kReplacementCharacter || utf16::is_surrogate(unit) || hangul::is_syllable(unit)) return {};
  if (unicode_data_ == nullptr) unicode_data_ = lxhci2h(LXCS_ID_AL16UTF16, area_);
  const std::span<const u16> parts = unicode::Decompositions{unicode_data_, LXU_CANONICAL}(unit);
  const Letter letter = parts.empty() ? Letter{unit} : Letter{parts[0], parts.subspan(1)};
  if (letter.starter < unicode::kFirstMark) return letter;
  return utf16::is_surrogate(letter.starter) || unicode::CombiningClasses{unicode_data_}(letter.starter) != 0 ? Letter{}
                                                                                                              : letter;
}

[[gnu::always_inline]] inline Elements Alphabet::starter_elements(const Letter& letter, Text rest, lxucace* room) {
  const u32 value = trie_of(sort_)[letter.starter];
  if (is_element(value)) return {&(room[0] = value), 1};
  if (tag_of(value) != SortTag::Contraction) return listed_elements(sort_, value, room);

  // The starter stands alone when another follows at once with which no contraction goes on.
  const bool last = rest.empty();
  const u16 next = last ? 0 : take_letter(rest).starter;
  return letter.accents.empty() && (next != 0 || last) ? lone_elements(value, next) : Elements{};
}

[[gnu::noinline]] u32 Alphabet::take_elements(Text& text, lxucace* out) {
  const Letter letter = take_letter(text);
  if (letter.starter == 0) return 0;
  lxucace room[2];
  const Elements elements = starter_elements(letter, text, room);
  if (elements.empty() || elements.size() + letter.accents.size() > kMaxUcaExpansion) return 0;
  if (elements.size() > 1 && !is_letter(elements[0])) return 0;

  u32 count = 0;
  for (const lxucace element : elements) {
    if (!is_element(element)) return 0;
    out[count++] = element;
  }
  for (const u16 accent : letter.accents) {
    // Marks that follow may have to go before this one, which is harmless only without a primary weight.
    out[count] = trie_of(sort_)[accent];
    if (primary_of(out[count++]) != 0) return 0;
  }
  return count;
}

/** The weights of a string on one level. */
template <Level kLevel>
class WeightReader {
 public:
  WeightReader(Alphabet& alphabet, Text text, lxucace* room)
      : alphabet_(alphabet), at_(text.data()), end_(at_ + text.size()), room_(room) {}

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
        const u32 count = alphabet_.take_elements(rest, room_);
        if (count == 0) return kUnknown;
        at_ = rest.data();
        element = room_[0];
        waiting_ = room_ + 1;
        waiting_end_ = room_ + count;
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
  Alphabet& alphabet_;
  const u8* at_;
  const u8* const end_;
  lxucace* const room_;
  const lxucace* waiting_ = nullptr;
  const lxucace* waiting_end_ = nullptr;
  u32 after_variable_ = 0;
};

/**
 * Compares on `kLevel` and the levels after it. The last `suffix` bytes of the strings are the same, and `matched`
 * tells whether they had weights on an earlier level.
 */
template <Level kLevel>
std::optional<i32> compare_from(Alphabet& alphabet, Text a, Text b, u64 suffix, lxucaparam param, bool matched) {
  lxucace rooms[2][kMaxUcaExpansion];
  WeightReader<kLevel> first{alphabet, a, rooms[0]};
  WeightReader<kLevel> second{alphabet, b, rooms[1]};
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

bool is_direct(const lxcsobj& charset) {
  return charset.id == LXCS_ID_AL32UTF8 || charset.id == LXCS_ID_UTF8 ||
         (is_single_byte(charset) && !is_shift_sensitive(charset));
}

}  // namespace

std::optional<i32> compare_directly(Text a, Text b, const lxhnd* handle, lxcollid id, lxucaparam param, lxglo* area) {
  const lxcsobj& charset = *charset_of(handle, area);
  if (!is_direct(charset)) return {};
  Alphabet alphabet{*sort_at(sort_index(id), area), charset, param, area};
  const u64 start = fresh_start(alphabet, a, b);
  return compare_from<Level::Primary>(alphabet, a.subspan(start), b.subspan(start), common_suffix(a, b), param, false);
}

}  // namespace vornik::nls::uca
