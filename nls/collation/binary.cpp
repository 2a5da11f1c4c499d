// Binary order is the order of the encoded characters, optionally of their lower cases or base letters.

#include "nls/collation/binary.h"

#include "lst.h"
#include "lxo.h"
#include "nls/collation/characters.h"

namespace vornik::nls {
namespace {

/** Orders two characters whose bytes differ. */
class CharacterOrder {
 public:
  CharacterOrder(u32 flags, lxcollid id)
      : ignores_case_((flags & LXS_IGNORE_CASE) != 0),
        ignores_accents_((flags & LXS_IGNORE_ACCENTS) != 0),
        to_base_letters_(LXS_BASE_LETTER | (flags & LXS_BINARY)),
        id_(id) {}

  i32 operator()(const CharacterReader& a, const CharacterReader& b) const {
    return a.cursor().shift_sensitive != 0 ? shift_sensitive(a, b) : plain(a, b);
  }

 private:
  i32 plain(const CharacterReader& a, const CharacterReader& b) const {
    if (ignores_accents_) return byte_order(base_letters(a).bytes(), base_letters(b).bytes());
    if (ignores_case_) {
      if (a.width() == 1 && b.width() == 1) return a.lower_byte() - b.lower_byte();
      return sign_of_order(lower_code(a), lower_code(b));
    }
    return shorter_first(a.bytes(), b.bytes());
  }

  i32 shift_sensitive(const CharacterReader& a, const CharacterReader& b) const {
    const bool same_width = a.width() == b.width();
    if (!same_width && !ignores_case_ && !ignores_accents_) return plain(a, b);
    i32 order = 0;
    if (!ignores_accents_) {
      order = plain(a, b);
    } else if (ignores_case_ && !same_width) {
      order = sign_of_order(lower_code(a), lower_code(b));
    } else {
      order = shorter_first(base_letters(a).bytes(), base_letters(b).bytes());
    }
    const bool always_raised = same_width && (a.width() == 1 || ignores_accents_);
    return always_raised && order > 0 ? order + 1 : weight_difference(order, 0);
  }

  static i32 shorter_first(Text a, Text b) {
    return a.size() == b.size() ? first_difference(a, b) : sign_of_order(a.size(), b.size());
  }

  static u32 lower_code(const CharacterReader& reader) {
    lxmcur cursor = reader.cursor();
    return lxoCnvCh2Wide(&cursor, LXS_LOWER, reader.area());
  }

  MappedCharacter base_letters(const CharacterReader& reader) const { return {reader, to_base_letters_, id_}; }

  bool ignores_case_;
  bool ignores_accents_;
  u32 to_base_letters_;
  lxcollid id_;
};

/** Walks on to the first characters that order the strings and returns that order, or 0 when a string ends first. */
i32 walk(CharacterReader& a, CharacterReader& b, const CharacterOrder& order) {
  for (; !a.ended() && !b.ended(); a.advance(), b.advance()) {
    if (same_character(a, b)) continue;
    if (const i32 result = order(a, b); result != 0) return result;
  }
  return 0;
}

i32 compare_single_bytes(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* area) {
  const bool nul_terminated = (flags & LXS_NUL_TERMINATED) != 0;
  if ((flags & LXS_IGNORE_ACCENTS) == 0) {
    if (nul_terminated) {
      return lxpCmpStr(a->current, b->current, alen, blen, flags & ~u32{LXS_LINGUISTIC}, a->handle, id, area);
    }
    if ((flags & LXS_IGNORE_CASE) == 0) return lmebucp(a->current, alen, b->current, blen);
  }
  CharacterReader first{a, alen, flags, area};
  CharacterReader second{b, blen, flags, area};
  const CharacterOrder order_of{flags & ~u32{LXS_BINARY}, id};
  if (const i32 order = walk(first, second, order_of); order != 0) return order;
  if (!nul_terminated) return length_difference(alen, blen);
  if (first.ended()) return second.ended() ? 0 : kLess;
  // The first string is the greater. By how much, its next letter against the second one's NUL tells, or their lengths.
  if (second.passed() == blen) return length_difference(alen, blen);
  const CharacterReader terminator{&second.cursor(), 1, 0, area};
  return std::max(order_of(first, terminator), kLonger);
}

bool compares_bytewise(const lxhnd* handle, u32 flags, lxglo* area) {
  if ((flags & (LXS_IGNORE_CASE | LXS_IGNORE_ACCENTS | LXS_NUL_TERMINATED)) != 0) return false;
  return has(handle, LX_HANDLE_UNIFORM_WIDTH) || (tables_of(handle, area)->flags & LXCS_FLAG_BYTEWISE_ORDER) != 0;
}

}  // namespace

i32 compare_binary(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, lxcollid id, lxglo* area) {
  if (a->single_byte != 0) return compare_single_bytes(a, alen, b, blen, flags, id, area);
  u64 walked = 0;
  return lxoBinCmpMutl(a, alen, b, blen, flags, &walked, &walked, id, area);
}

}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxoBinCmpMutl(lxmcur* a, u64 alen, lxmcur* b, u64 blen, u32 flags, u64* awalked, u64* bwalked,
                             lxcollid id, lxglo* glo) {
  // The difference of the first bytes that differ, which memcmp leaves to where the bytes lie.
  if (compares_bytewise(a->handle, flags, glo)) return byte_order({a->current, alen}, {b->current, blen});
  CharacterReader first{a, alen, flags, glo};
  CharacterReader second{b, blen, flags, glo};
  const i32 order = walk(first, second, {flags, id});
  // Shift-sensitive text answers 1 only where the first string has the wider character, and reports that place too.
  if (order == 0 || (order == kLonger && a->shift_sensitive != 0)) {
    *awalked = first.passed();
    *bwalked = second.passed();
  }
  return order != 0 ? order : second.ended() - first.ended();
}
