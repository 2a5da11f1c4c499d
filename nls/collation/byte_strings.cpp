// The comparison of strings that end at their length or their first NUL, in which a byte is a character.

#include <utility>

#include "lst.h"
#include "lxuca.h"
#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/first_weight.h"
#include "nls/collation/sort_lookup.h"

namespace vornik::nls {
namespace {

/** The weights of a single-byte string under a monolingual sort, taken from its front. */
class ByteWeights {
 public:
  ByteWeights(Text text, const lxlingobj& sort, const lxcsobj& charset, bool ignore_case)
      : text_(text), sort_(sort), charset_(charset), ignore_case_(ignore_case) {}

  u64 left() const { return text_.size(); }

  /** Passes the characters without a major weight; 0 when there is no other. */
  i32 next_major() {
    while (!text_.empty()) {
      if (const u8 weight = major_weight(sort_, take()); weight != 0) return weight;
    }
    return 0;
  }

  /** A character without a minor weight stands in with the two bytes of its code. */
  i32 next_minor() {
    if (std::exchange(low_byte_due_, false)) return code_ & 0xFF;
    code_ = take();
    const u8 weight = minor_weight(sort_, code_);
    low_byte_due_ = weight == 0;
    return low_byte_due_ ? code_ >> 8 : weight;
  }

  bool low_byte_due() const { return low_byte_due_; }

 private:
  u16 take() {
    const u8 byte = text_.front();
    text_ = text_.subspan(1);
    return charset_.to_unicode[ignore_case_ ? charset_.lower[byte] : byte];
  }

  Text text_;
  const lxlingobj& sort_;
  const lxcsobj& charset_;
  bool ignore_case_;
  u16 code_ = 0;
  bool low_byte_due_ = false;
};

i32 compare_majors(ByteWeights a, ByteWeights b) {
  do {
    if (const i32 order = a.next_major() - b.next_major(); order != 0) return order;
  } while (a.left() != 0 && b.left() != 0);
  return length_difference(a.left(), b.left());
}

i32 compare_minors(ByteWeights a, ByteWeights b) {
  while (a.left() != 0 && b.left() != 0) {
    i32 order = a.next_minor() - b.next_minor();
    if (order == 0 && a.low_byte_due() && b.low_byte_due()) order = a.next_minor() - b.next_minor();
    if (order != 0) return order;
  }
  return length_difference(a.left(), b.left());
}

/** The arguments of lxpCmpStr, and the ways of comparing among which it chooses. */
struct ByteStrings {
  const u8* a;
  const u8* b;
  u64 alen;
  u64 blen;
  u32 flags;
  const lxhnd* handle;
  lxcollid id;
  lxglo* area;

  /** The sort of `by_weights`, when `compare` takes that way; else null. */
  const lxlingobj* weighing() const {
    if (!wants_collation() || ignores_case(id) || !single_byte() || ignore_accents()) return nullptr;
    const lxlingobj* sort = sort_at(sort_index(id), area);
    const bool other_way =
        sort == nullptr || sort->is(SortKind::Multilingual) || sort->is(SortKind::Uca) || sort->has(SortFeature::Coded);
    return other_way ? nullptr : sort;
  }

  i32 compare() const {
    if (!wants_collation()) return by_bytes();
    if (ignores_case(id)) return by_dispatcher(flags);
    if (sort_index(id) == 0) return as_c_strings();
    const lxlingobj* sort = sort_at(sort_index(id), area);
    if (sort == nullptr) return LX_COMPARE_ERROR;  // with the loader's status
    if (sort->is(SortKind::Multilingual)) return by_dispatcher(flags);
    if (sort->is(SortKind::Uca)) return reporting_lacks([&] { return by_uca(); });
    if (sort->has(SortFeature::Coded)) return reporting_lacks([&] { return by_code(*sort); });
    if (single_byte() && !ignore_accents()) return reporting_lacks([&] { return by_weights(*sort); });
    return by_dispatcher(linguistic_flags() | (flags & LXS_IGNORE_ACCENTS));
  }

 private:
  /** Runs a comparison that leaves the status as it was, unless it lacks an object, which it reports. */
  template <class Compare>
  i32 reporting_lacks(Compare compare) const {
    const u32 earlier = std::exchange(area->status, LX_STATUS_OK);
    const i32 order = unless_lacking(compare(), area);
    if (area->status == LX_STATUS_OK) area->status = earlier;
    return order;
  }

  bool single_byte() const { return has(handle, LX_HANDLE_SINGLE_BYTE); }
  bool ignore_case() const { return (flags & LXS_IGNORE_CASE) != 0 || ignores_case(id); }
  // The weights of single bytes know nothing of base letters: without accents the monolingual comparison decides.
  bool ignore_accents() const { return (flags & LXS_IGNORE_ACCENTS) != 0; }
  u32 linguistic_flags() const { return LXS_NUL_TERMINATED | (ignore_case() ? LXS_IGNORE_CASE : 0); }

  bool wants_collation() const {
    if ((flags & LXS_LINGUISTIC) == 0) return false;
    return (flags & LXS_NUL_TERMINATED) == 0 || sort_index(id) != 0 || strength_of(id) == LX_COLLATION_PRIMARY;
  }

  /** Bytes cannot be folded one by one in multibyte text, and a zero byte does not end 16-bit text. */
  bool needs_characters() const { return !single_byte() && (ignore_case() || terminator_size(handle) > 1); }

  i32 by_bytes() const {
    if (needs_characters()) return by_dispatcher(linguistic_flags() | LXS_BINARY);
    const u8* lower = ignore_case() ? lower_table(handle, area) : nullptr;
    for (u64 at = 0;; ++at) {
      const bool a_ended = at == alen || a[at] == 0;
      const bool b_ended = at == blen || b[at] == 0;
      if (a_ended || b_ended) return b_ended - a_ended;
      const i32 order = lower != nullptr ? lower[a[at]] - lower[b[at]] : a[at] - b[at];
      if (order != 0) return order;
    }
  }

  i32 as_c_strings() const {
    constexpr u64 kUnbounded = ~u64{0};
    if (needs_characters()) {
      return lxpsCmpStr(a, kUnbounded, b, kUnbounded, linguistic_flags() | LXS_BINARY, handle, id, area);
    }
    const auto* first = reinterpret_cast<const char*>(a);
    const auto* second = reinterpret_cast<const char*>(b);
    return ignore_case() ? lstclo(first, second) : std::strcmp(first, second);
  }

  i32 by_weights(const lxlingobj& sort) const {
    const lxcsobj& charset = *tables_of(handle, area);
    const ByteWeights first{before_nul(a, alen), sort, charset, ignore_case()};
    const ByteWeights second{before_nul(b, blen), sort, charset, ignore_case()};
    const i32 order = compare_majors(first, second);
    return order != 0 || sort.count(SortTable::MinorWeights) == 0 ? order : compare_minors(first, second);
  }

  template <class Compare>
  i32 with_cursors(Compare compare_at) const {
    lxmcur first;
    lxmcur second;
    const u64 first_length = alen - lxmcpen(a, alen, &first, handle, area);
    const u64 second_length = blen - lxmcpen(b, blen, &second, handle, area);
    return compare_at(&first, first_length, &second, second_length);
  }

  i32 by_dispatcher(u32 cursor_flags) const {
    return with_cursors([&](auto... strings) { return lxpoCmpStr(strings..., cursor_flags, id, area); });
  }

  i32 by_code(const lxlingobj& sort) const {
    return with_cursors([&](auto... strings) { return comparer_of(sort)(strings..., ignore_case(), 1, area); });
  }

  i32 by_uca() const {
    return with_cursors([&](auto... strings) { return lxoCmpStrUCA(strings..., flags, nullptr, nullptr, id, area); });
  }
};

}  // namespace

const lxlingobj* weighing_sort(u32 flags, const lxhnd* handle, lxcollid id, lxglo* area) {
  return ByteStrings{nullptr, nullptr, 0, 0, flags, handle, id, area}.weighing();
}

FirstMajor first_major(Text text, const lxlingobj& sort, const lxcsobj& charset, bool ignore_case) {
  // As ByteWeights takes characters, without measuring the text first.
  for (u64 at = 0; at < text.size() && text[at] != 0; ++at) {
    const u8 byte = ignore_case ? charset.lower[text[at]] : text[at];
    if (const u8 weight = major_weight(sort, charset.to_unicode[byte]); weight != 0) return {weight, at};
  }
  return {0, text.size()};
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxpCmpStr(const u8* a, const u8* b, u64 alen, u64 blen, u32 flags, const lxhnd* hnd, lxcollid id,
                         lxglo* glo) {
  return ByteStrings{a, b, alen, blen, flags, hnd, id, glo}.compare();
}
