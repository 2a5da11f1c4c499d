// Under a multilingual sort most words of the alphabetic scripts are letters whose keys no neighbour changes: a base
// key, and for an accented letter the keys of its marks after it. Over such letters the key streams are compared
// letter by letter: the first primary difference decides at once; within a letter the last secondary difference
// counts, a mark that the other letter lacks being the last; of the letters, the first with a secondary difference
// decides (the last, in a backward sort), then the first tertiary difference, then the lengths. The table of such
// keys is made from the sort and the set by the same reading and lookup that the full comparison uses, so both see
// the same keys; a character without an entry sends the whole comparison to the full path.

#include "nls/collation/multilingual/direct_keys.h"
#include "nls/collation/multilingual/key_table.h"

#include <cstring>
#include <utility>

#include "lxcmp.h"
#include "nls/collation/characters.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/direct_text.h"
#include "nls/collation/monolingual.h"
#include "nls/collation/unicode_sets.h"
#include "nls/env/derived.h"
#include "src/support/bytes.h"

namespace vornik::nls {
namespace {

using direct::Verdict;
using namespace multilingual;

enum class Depth { Primary, Secondary, Tertiary };

Depth depth_for(u32 flags) {
  if ((flags & LXS_IGNORE_ACCENTS) != 0) return Depth::Primary;
  return (flags & LXS_IGNORE_CASE) != 0 ? Depth::Secondary : Depth::Tertiary;
}

/** The case and letter mappings, in three bits, beside the set's field of the handle. */
u32 block_key(const lxhnd* handle, u32 flags) {
  const u32 mapping = flags & kMappingFlags;
  const u32 variant = (mapping & LXS_LOWER) >> 4 | (mapping & (LXS_BASE_LETTER | LXS_CASE_FOLD)) >> 8;
  return variant << 16 | handle->charset;
}

struct Bytes {
  const u8* data;
  u64 size;

  bool continues_at(u64 at) const { return at < size && (data[at] & 0xC0) == 0x80; }
};

/** The differences below the primary level, as the full comparison keeps them. */
class Ties {
 public:
  Ties(Depth depth, bool backward) : depth_(depth), backward_(backward) {}

  void note(const LetterKeys& a, const LetterKeys& b) {
    i32 letter = weight_difference(secondary_of(a.base), secondary_of(b.base));
    note_tertiary(a.base, b.base);
    if ((a.marks | b.marks) == 0) {
      if (letter != 0 && (backward_ || secondary_ == 0)) secondary_ = letter;
      return;
    }
    u32 a_marks = a.marks;
    u32 b_marks = b.marks;
    for (; a_marks != 0 && b_marks != 0; a_marks >>= kMarkBits, b_marks >>= kMarkBits) {
      const i32 mark = weight_difference(secondary_of(a_marks & 0xFFFF), secondary_of(b_marks & 0xFFFF));
      if (mark != 0) letter = mark;
      note_tertiary(a_marks & 0xFFFF, b_marks & 0xFFFF);
    }
    if (a_marks != b_marks) letter = a_marks != 0 ? kGreater : kLess;
    if (letter != 0 && (backward_ || secondary_ == 0)) secondary_ = letter;
  }

  i32 order() const {
    if (depth_ == Depth::Primary) return 0;
    return secondary_ != 0 || depth_ == Depth::Secondary ? secondary_ : tertiary_;
  }

 private:
  void note_tertiary(u32 a, u32 b) {
    if (tertiary_ == 0) tertiary_ = weight_difference(tertiary_of(a), tertiary_of(b));
  }

  Depth depth_;
  bool backward_;
  i32 secondary_ = 0;
  i32 tertiary_ = 0;
};

template <Coding kCoding>
class QuickComparison {
 public:
  QuickComparison(const DirectKeys& table, Depth depth) : table_(table), depth_(depth) {}

  /** `first_tied` when by_first_letters found nothing at the start. */
  [[gnu::always_inline]] Verdict run(Bytes a, Bytes b, bool first_tied = false) const {
    const u64 common = direct::common_prefix({a.data, a.size}, {b.data, b.size});
    if (common == a.size && common == b.size) return 0;
    const u64 difference = character_start(a, b, common);
    u64 at = difference;
    u64 start = difference;
    for (u8 left = table_.reach; left != 0 && at != 0; --left) {
      const u64 before = previous_start(a, at);
      u32 width = 0;
      const LetterKeys letter = character_at(a, before, width);
      if (letter.base == 0 || before + width != at) return Verdict::undecided();
      at = before;
      // A contraction may reach the difference: it is read again, and what comes before it must stand alone.
      if (letter.begins_contractions && (at + width != difference || pairs_across(letter, a, b, difference))) {
        start = at;
        ++left;
      }
    }
    if (!starts_a_character(a, at)) return Verdict::undecided();
    if (start == difference && !(first_tied && difference == 0)) {
      if (const i32 order = by_first_letters(a, b, difference); order != 0) return order;
    }
    return walk(a, b, start);
  }

 private:
  /**
   * Takes the letter at `at` and moves past its character, whose second letter, of a character that sorts as two
   * such as ß, `second` then holds until the next take; no keys where the full path must key the letter.
   */
  [[gnu::always_inline]] LetterKeys take_letter(Bytes text, u64& at, u32& second) const {
    if (second != 0) [[unlikely]]
      return {std::exchange(second, 0), 0, 0, false, false};
    u32 width = 0;
    const LetterKeys letter = letter_at(text, at, width);
    at += width;
    second = letter.splits ? table_.second_of(letter.unit) : 0;
    return letter;
  }

  /**
   * Whether a letter just before the difference may contract with what either text has there; where neither can,
   * the letter ends before the difference however the text before it was read.
   */
  bool pairs_across(const LetterKeys& letter, Bytes a, Bytes b, u64 difference) const {
    for (const Bytes text : {a, b}) {
      if (difference == text.size) continue;
      u32 width = 0;
      const LetterKeys next = character_at(text, difference, width);
      if (next.base == 0 || table_.pair_key(letter.unit, next.unit) != 0) return true;
    }
    return false;
  }

  /**
   * Passes the characters that both texts spell alike from where each has its next character, as long as each is a
   * letter keyed alone, or one that may begin a contraction with the next letter: the walk would take them as equal
   * letters, which neither decide nor leave a difference.
   */
  [[gnu::always_inline]] void pass_alike(Bytes a, Bytes b, u64& a_at, u64& b_at) const {
    while (a_at < a.size && b_at < b.size) {
      const u8 lead = a.data[a_at];
      if (lead != b.data[b_at]) return;
      if (table_.alone[lead] != 0) [[likely]] {
        ++a_at;
        ++b_at;
        continue;
      }
      if (a_at + 1 == a.size || b_at + 1 == b.size || a.data[a_at + 1] != b.data[b_at + 1]) return;
      // A letter that may begin a contraction goes with the next, which both texts have too: alone or as a pair.
      const LetterKeys& letter = table_.keys[lead];
      const bool pairs_alike = (kCoding == Coding::SingleByte || lead < 0x80) && letter.base != 0 &&
                               letter.begins_contractions && !letter.splits && table_.alone[a.data[a_at + 1]] != 0;
      if (!pairs_alike) {
        if (kCoding == Coding::SingleByte) return;
        const u32 code = direct::two_byte_code(a.data + a_at, a.data + a.size);
        if (code == direct::kUnread || !is_alone(table_.keys[code])) return;
      }
      a_at += 2;
      b_at += 2;
    }
  }

  /** From a character at which both texts have the same state, all equal before it. */
  [[gnu::always_inline]] Verdict walk(Bytes a, Bytes b, u64 at) const {
    u64 a_at = at;
    u64 b_at = at;
    u32 a_second = 0;
    u32 b_second = 0;
    Ties ties{depth_, table_.backward};
    while (true) {
      if ((a_second | b_second) == 0) pass_alike(a, b, a_at, b_at);
      const bool a_ends = a_at == a.size && a_second == 0;
      const bool b_ends = b_at == b.size && b_second == 0;
      const bool a_continues = a_second != 0;
      const LetterKeys x = a_ends ? LetterKeys{} : take_letter(a, a_at, a_second);
      const LetterKeys y = b_ends ? LetterKeys{} : take_letter(b, b_at, b_second);
      if ((x.base == 0 && !a_ends) || (y.base == 0 && !b_ends)) return Verdict::undecided();
      if (a_ends || b_ends) {
        // The full path tells a longer text by where it read the character of its letter: left to it for a second half.
        if (!a_ends && (!closes(a, a_at) || a_continues)) return Verdict::undecided();
        if (!b_ends && !closes(b, b_at)) return Verdict::undecided();
        return order_at_key_ends({!a_ends, !b_ends, ties.order(), kLonger, 0});
      }
      if (primary_of(x.base) != primary_of(y.base)) {
        if (!closes(a, a_at) || !closes(b, b_at)) return Verdict::undecided();
        return x.base > y.base ? kGreater : kLess;
      }
      if (x.base != y.base || x.marks != y.marks) ties.note(x, y);
    }
  }

 public:
  /**
   * The order when the first letters that differ have different primaries, as most do; else 0. A letter that begins
   * contractions decides when every primary that it may take lies on the same side of the other letter's.
   */
  [[gnu::always_inline]] i32 by_first_letters(Bytes a, Bytes b, u64 at) const {
    if (at == a.size || at == b.size) return 0;
    u32 a_width = 0;
    u32 b_width = 0;
    const LetterKeys& x = entry_at(a, at, a_width);
    const LetterKeys& y = entry_at(b, at, b_width);
    if (x.base == 0 || y.base == 0) return 0;
    i32 order = 0;
    if (table_.pair_count != 0 && (x.begins_contractions || y.begins_contractions)) [[unlikely]] {
      order = by_reach(x, y);
      if (order == 0) return 0;
    } else {
      if (primary_of(x.base) == primary_of(y.base)) return 0;
      order = x.base > y.base ? kGreater : kLess;
    }
    if (!closes(a, at + a_width) || !closes(b, at + b_width)) return 0;
    return order;
  }

 private:
  /** The order of two letters, one of which begins contractions, by the primaries that each may take; else 0. */
  static i32 by_reach(const LetterKeys& x, const LetterKeys& y) {
    const auto reach = [](const LetterKeys& letter) {
      return letter.begins_contractions ? letter.marks : reach_of(primary_of(letter.base), primary_of(letter.base));
    };
    const u32 x_reach = reach(x);
    const u32 y_reach = reach(y);
    if (highest_of(x_reach) < lowest_of(y_reach)) return kLess;
    return lowest_of(x_reach) > highest_of(y_reach) ? kGreater : 0;
  }

  /** The keys of the letter at `at`, of one character or a contraction of two, and its bytes; none for any other. */
  [[gnu::always_inline]] LetterKeys letter_at(Bytes text, u64 at, u32& width) const {
    const LetterKeys letter = character_at(text, at, width);
    if (!letter.begins_contractions) [[likely]]
      return letter;
    // Alone it has no marks: its reach takes their place in the table.
    LetterKeys alone = letter;
    alone.marks = 0;
    if (table_.pair_count == 0 || at + width == text.size) return alone;
    u32 next_width = 0;
    const LetterKeys next = character_at(text, at + width, next_width);
    // The next character is what the contraction looks at only when no mark composes with it.
    if (next.base == 0 || !closes(text, at + width + next_width)) return {};
    const u32 key = table_.pair_key(letter.unit, next.unit);
    if (key == 0) return alone;
    width += next_width;
    return {key, 0, 0, false, false};
  }

  /** The keys of a character that is keyed alone, and its bytes; none for any other. */
  LetterKeys character_at(Bytes text, u64 at, u32& width) const { return entry_at(text, at, width); }

  /** The same in the table, read field by field where it is used. */
  const LetterKeys& entry_at(Bytes text, u64 at, u32& width) const {
    static constexpr LetterKeys kUnkeyed{};
    const u8 lead = text.data[at];
    if (kCoding == Coding::SingleByte || lead < 0x80) {
      width = 1;
      return table_.keys[lead];
    }
    const u32 code = direct::two_byte_code(text.data + at, text.data + text.size);
    if (code == direct::kUnread) return kUnkeyed;
    width = 2;
    return table_.keys[code];
  }

  /** Whether the character before `at` is all that its keys depend on: no mark that composes with it follows. */
  bool closes(Bytes text, u64 at) const {
    u32 width = 0;
    return !table_.composes || at == text.size || character_at(text, at, width).base != 0;
  }

  static u64 character_start(Bytes a, Bytes b, u64 at) {
    if (kCoding == Coding::SingleByte) return at;
    while (at != 0 && (a.continues_at(at) || b.continues_at(at))) --at;
    return at;
  }

  static u64 previous_start(Bytes text, u64 at) {
    --at;
    if (kCoding == Coding::Utf8) {
      while (at != 0 && text.continues_at(at)) --at;
    }
    return at;
  }

  /** Whether no character that the reader may see before `at` runs on into it. */
  bool starts_a_character(Bytes text, u64 at) const {
    if (kCoding == Coding::SingleByte) return true;
    static_assert(kMaxUtf8Width == 4);
    const u8* const end = text.data + at;
    if (at >= 1 && table_.widths[end[-1]] > 1) return false;
    if (at >= 2 && table_.widths[end[-2]] > 2) return false;
    return at < 3 || table_.widths[end[-3]] <= 3;
  }

  const DirectKeys& table_;
  Depth depth_;
};

/** Made once for a sort, a set and a mapping, and so kept out of the way of the comparisons. */
[[gnu::noinline, gnu::cold]] const DirectKeys* first_direct_keys(const lxhnd* handle, u32 flags, lxcollid id, u32 key,
                                                                 lxglo* area) {
  return derived<DirectKeys>(area, sort_index(id), key, [&]() -> DirectKeys* {
    const lxlingobj* sort = sort_at(sort_index(id), area);
    return sort == nullptr ? nullptr : build_direct_keys(*sort, handle, flags, id, area, key);
  });
}

/** The table of keys once it is made, else null; for flags without LXS_NUL_TERMINATED and LXS_BINARY. */
[[gnu::always_inline]] inline const DirectKeys* made_direct_keys(const lxhnd* handle, u32 flags, lxcollid id,
                                                                 lxglo* area) {
  const SlotAnnex* annex = annex_of(*area->table_ref, sort_index(id));
  if (annex == nullptr) return nullptr;
  return find_derived<DirectKeys>(*annex, block_key(handle, flags));
}

[[gnu::always_inline]] inline const DirectKeys* direct_keys(const lxhnd* handle, u32 flags, lxcollid id, lxglo* area) {
  if ((flags & (LXS_NUL_TERMINATED | LXS_BINARY)) != 0) return nullptr;
  const DirectKeys* table = made_direct_keys(handle, flags, id, area);
  if (table == nullptr) table = first_direct_keys(handle, flags, id, block_key(handle, flags), area);
  return table != nullptr && table->coding != Coding::None ? table : nullptr;
}

[[gnu::always_inline]] inline Verdict quick_order(const DirectKeys& table, Bytes a, Bytes b, u32 flags,
                                                  bool first_tied = false) {
  if (table.coding == Coding::SingleByte) {
    return QuickComparison<Coding::SingleByte>{table, depth_for(flags)}.run(a, b, first_tied);
  }
  return QuickComparison<Coding::Utf8>{table, depth_for(flags)}.run(a, b, first_tied);
}

/** The comparison of texts that begin alike, or whose first letters could not be read. */
[[gnu::noinline]] i32 compare_further(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle,
                                      lxcollid id, lxglo* area) {
  const u32 all_flags = flags | flag_of_strength(id);
  if (const DirectKeys* table = direct_keys(handle, all_flags, id, area)) [[likely]] {
    if (const Verdict order = quick_order(*table, {a, alen}, {b, blen}, all_flags); order.decided()) [[likely]]
      return order.order();
  }
  return compare_in_full(a, alen, b, blen, flags, handle, id, area);
}

/** The same for texts whose first letters the table read and found alike in their primaries. */
[[gnu::noinline]] i32 compare_after_first(const DirectKeys& table, const u8* a, u64 alen, const u8* b, u64 blen,
                                          u32 flags, const lxhnd* handle, lxcollid id, lxglo* area) {
  const u32 all_flags = flags | flag_of_strength(id);
  const Verdict order = quick_order(table, {a, alen}, {b, blen}, all_flags, true);
  return order.decided() ? order.order() : compare_in_full(a, alen, b, blen, flags, handle, id, area);
}

/** The order of two texts whose first letters have different primaries, as most have; else 0. */
template <Coding kCoding>
[[gnu::always_inline]] inline i32 by_first_letters(const DirectKeys& table, Bytes a, Bytes b, u32 flags) {
  return QuickComparison<kCoding>{table, depth_for(flags)}.by_first_letters(a, b, 0);
}

}  // namespace

i32 compare_multilingual_buffers(const u8* a, u64 alen, const u8* b, u64 blen, u32 flags, const lxhnd* handle,
                                 lxcollid id, lxglo* area) {
  // As the dispatcher does first, whatever comes of it.
  area->status = LX_STATUS_OK;
  // Most texts differ in their first letters: those are decided here, with nothing else to set up.
  if (a[0] == b[0]) return compare_further(a, alen, b, blen, flags, handle, id, area);
  const u32 all_flags = flags | flag_of_strength(id);
  if ((all_flags & (LXS_NUL_TERMINATED | LXS_BINARY)) == 0) [[likely]] {
    const DirectKeys* table = made_direct_keys(handle, all_flags, id, area);
    if (table != nullptr && table->coding != Coding::None) [[likely]] {
      const i32 order = table->coding == Coding::Utf8
                            ? by_first_letters<Coding::Utf8>(*table, {a, alen}, {b, blen}, all_flags)
                            : by_first_letters<Coding::SingleByte>(*table, {a, alen}, {b, blen}, all_flags);
      if (order != 0) return order;
      return compare_after_first(*table, a, alen, b, blen, flags, handle, id, area);
    }
  }
  return compare_further(a, alen, b, blen, flags, handle, id, area);
}

i32 compare_multilingual(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* area) {
  if (a->handle->charset == b->handle->charset) {
    if (const DirectKeys* table = direct_keys(a->handle, flags, id, area)) {
      const Verdict order = quick_order(*table, {a->current, alen}, {b->current, blen}, flags);
      if (order.decided()) return order.order();
    }
  }
  constexpr u8 kAllLevels = 4;
  u64 aread = 0;
  u64 bread = 0;
  return lxoUcCmp(a, alen, b, blen, flags, kAllLevels, &aread, &bread, id, area);
}

}  // namespace vornik::nls
