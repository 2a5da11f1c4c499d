// What the direct roads of the sorts share: the characters that they read where a text lies, and where two texts part.
#pragma once

#include <algorithm>
#include <bit>
#include <climits>

#include "nls/charset/utf8.h"
#include "nls/collation/order.h"
#include "src/support/bytes.h"

namespace vornik::nls::direct {

/** The code points that UTF-8 writes in one or two bytes, by which the direct tables of the sorts are laid out. */
inline constexpr u32 kShortCodes = 0x800;

/** What the readers give for a character that no direct table holds: a longer one, or bytes that are not one. */
inline constexpr u32 kUnread = ~0U;

/**
 * The code of the character of two bytes that UTF-8 text has at `at`, which lies before `end` and has no ASCII byte
 * there; kUnread when the bytes are not such a character. The readers take ASCII bytes in a branch of their own.
 */
[[gnu::always_inline]] inline u32 two_byte_code(const u8* at, const u8* end) {
  const u8 lead = at[0];
  if (lead < 0xC2 || lead >= 0xE0 || end - at < 2 || !utf8::is_trail(at[1])) return kUnread;
  return (lead & 0x1F) << 6 | (at[1] & 0x3F);
}

/** The code of the character of one or two bytes that UTF-8 text has at `at`, before `end`; or kUnread. */
[[gnu::always_inline]] inline u32 short_code(const u8* at, const u8* end) {
  return at[0] < 0x80 ? at[0] : two_byte_code(at, end);
}

/** The bytes of a character that short_code read. */
constexpr u32 short_width(u32 code) { return code < 0x80 ? 1 : 2; }

/**
 * What a direct road finds: the order of two texts; or that they agree as far as the road reads them, so that the
 * rules of the ends or of the deeper levels decide; or that it cannot tell, and the exact road must compare them. It
 * is one word, so that the roads pass it in a register: no order comes near the two values that stand for the others.
 */
class Verdict {
 public:
  constexpr Verdict(i32 order) : value_(order) {}  // an order is a decided verdict
  static constexpr Verdict undecided() { return Verdict{kUndecided}; }
  static constexpr Verdict tied() { return Verdict{kTied}; }

  constexpr bool decided() const { return value_ > kTied; }
  constexpr bool is_tied() const { return value_ == kTied; }
  /** The order, of a decided verdict. */
  constexpr i32 order() const { return value_; }

 private:
  static constexpr i32 kUndecided = INT32_MIN;
  static constexpr i32 kTied = INT32_MIN + 1;

  i32 value_;
};

/** The length of the bytes that two texts begin with alike, compared a word at a time. */
[[gnu::always_inline]] inline u64 common_prefix(Text a, Text b) {
  const u64 most = std::min(a.size(), b.size());
  u64 same = 0;
  for (; most - same >= sizeof(u64); same += sizeof(u64)) {
    if (const u64 bits = load<u64>(&a[same]) ^ load<u64>(&b[same])) return same + std::countr_zero(bits) / CHAR_BIT;
  }
  if (same == most) return most;
  // The last word may reach back over bytes already found equal, which leaves their bits clear.
  if (most >= sizeof(u64)) {
    const u64 bits = load<u64>(&a[most - sizeof(u64)]) ^ load<u64>(&b[most - sizeof(u64)]);
    return most - sizeof(u64) + std::countr_zero(bits) / CHAR_BIT;
  }
  if (most >= sizeof(u32)) {
    const u32 head = load<u32>(&a[0]) ^ load<u32>(&b[0]);
    const u32 bits = load<u32>(&a[most - sizeof(u32)]) ^ load<u32>(&b[most - sizeof(u32)]);
    return head != 0 ? std::countr_zero(head) / CHAR_BIT : most - sizeof(u32) + std::countr_zero(bits) / CHAR_BIT;
  }
  while (same < most && a[same] == b[same]) ++same;
  return same;
}

}  // namespace vornik::nls::direct
