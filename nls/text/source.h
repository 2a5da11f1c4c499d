// Reading whole characters from a text, within its length and up to its NUL.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstring>

#include "lxs.h"
#include "nls/env/cursor.h"
#include "nls/text/walkers.h"

namespace vornik::nls::text {

enum class Nul : bool { IsData, EndsText };

/** The two ways in which operations read their flags. */
constexpr Nul nul_unless_exact(u64 flags) { return (flags & LXS_EXACT_LENGTH) != 0 ? Nul::IsData : Nul::EndsText; }
constexpr Nul nul_if_terminated(u64 flags) { return (flags & LXS_NUL_TERMINATED) != 0 ? Nul::EndsText : Nul::IsData; }

/** Lengths this large stand for "unknown", also after some bytes were subtracted from all ones. */
constexpr bool is_unlimited(u64 length) { return length > kUnlimited / 2; }

/** The bytes before the first NUL of `unit_bytes`, or all whole units of `limit`. Reads nothing beyond the NUL. */
inline u64 length_before_nul(const u8* bytes, u64 limit, u32 unit_bytes) {
  if (unit_bytes == 1) {
    const auto* characters = reinterpret_cast<const char*>(bytes);
    return is_unlimited(limit) ? std::strlen(characters) : strnlen(characters, limit);
  }
  u64 length = 0;
  while (limit - length >= kUtf16UnitBytes && load<u16>(bytes + length) != 0) length += kUtf16UnitBytes;
  return length;
}

struct Text {
  const u8* bytes;
  u64 length;
  Nul nul;
  bool shifted_out = false;
  u64 slack = 0;  // bytes beyond the length in which the shift bytes after a last character may lie

  static Text at(const lxmcur* cursor, u64 length, Nul nul) {
    return {cursor->current, std::min(length, bytes_left(cursor)), nul, is_shifted_out(cursor)};
  }

  /** The same, but a last character takes its shift bytes along as far as the cursor is known to reach. */
  static Text with_slack_at(const lxmcur* cursor, u64 length, Nul nul) {
    Text text = at(cursor, length, nul);
    if (!is_unlimited(cursor->length)) text.slack = bytes_left(cursor) - text.length;
    return text;
  }
};

/** A position in a text, always at a character and never at a shift byte. Copy it to look ahead. */
template <class AnyWalker>
class Source {
 public:
  static constexpr u32 kUnit = AnyWalker::kUnit;
  static constexpr bool kShifts = AnyWalker::kShifts;

  Source(const Text& text, AnyWalker walker)
      : walker_{walker},
        start_{text.bytes},
        position_{text.bytes},
        left_{text.length},
        slack_{text.slack},
        nul_{text.nul} {
    if (left_ != 0) pass_shift_bytes();
  }

  [[nodiscard]] const AnyWalker& walker() const { return walker_; }
  [[nodiscard]] const u8* position() const { return position_; }
  [[nodiscard]] u64 left() const { return left_; }
  [[nodiscard]] u64 consumed() const { return static_cast<u64>(position_ - start_); }
  [[nodiscard]] u64 characters() const { return characters_; }
  [[nodiscard]] bool ends_at_nul() const { return nul_ == Nul::EndsText; }

  [[nodiscard]] bool at_nul() const { return left_ >= kUnit && position_[0] == 0 && position_[kUnit - 1] == 0; }

  /** The next character; none where the text ends, also when its length or its NUL cuts a character. */
  [[nodiscard]] Character peek() const {
    if (left_ < kUnit) return {};
    const u32 width = walker_.width(position_, left_);
    if (width > left_ || (ends_at_nul() && width_through_nul(width) != 0)) return {};
    return Character::at(position_, width);
  }

  /** The NUL at which the text ends here, behind the bytes of a character that it cuts; none anywhere else. */
  [[nodiscard]] Character terminator() const {
    if (left_ < kUnit || !ends_at_nul()) return {};
    return Character::at(position_, width_through_nul(std::min<u64>(walker_.width(position_, left_), left_)));
  }

  /** Moves over a character and the shift bytes after it; returns the number of those. */
  u64 advance(Character character) {
    pass(character.width(), 1);
    return character.is_nul() && ends_at_nul() ? 0 : pass_shift_bytes();
  }

  /** peek and advance in one. */
  Character next() {
    const Character character = peek();
    if (character) advance(character);
    return character;
  }

  /** Moves over the NUL that ends the text, if it is here. */
  bool take_nul() {
    if (!ends_at_nul() || !at_nul()) return false;
    pass(kUnit, 1);
    return true;
  }

  void pass(u64 bytes, u64 characters) {
    position_ += bytes;
    left_ -= bytes;
    characters_ += characters;
  }

  /** Moves over all characters that fit in `max_bytes`. */
  void skip_all(u64 max_bytes = kUnlimited) {
    if constexpr (kShifts) {
      skip(kUnlimited, max_bytes);
    } else {
      u64 span = std::min(left_, max_bytes);
      if (ends_at_nul()) span = length_before_nul(position_, span, kUnit);
      if constexpr (AnyWalker::kFixed) {
        pass(span - span % kUnit, span / kUnit);
      } else {
        skip_variable(span);
      }
    }
  }

  /** Moves over up to `count` characters that fit in `max_bytes`. */
  void skip(u64 count, u64 max_bytes = kUnlimited) {
    if constexpr (AnyWalker::kFixed) {
      skip_all(std::min(count, max_bytes / kUnit) * kUnit);
    } else {
      for (const u64 first = consumed(); count != 0; --count) {
        const Character character = peek();
        if (!character || consumed() - first + character.width() > max_bytes) break;
        advance(character);
      }
    }
  }

  /** Puts the cursor that the text came from here. */
  void commit(lxmcur* cursor) const {
    cursor->current = const_cast<u8*>(position_);
    if constexpr (kShifts) cursor->shift_state = walker_.shifted_out ? LX_SHIFTED_OUT : LX_SHIFTED_IN;
  }

 private:
  /** The bytes up to and including a NUL among the next `width`; 0 without one. */
  [[nodiscard]] u32 width_through_nul(u32 width) const {
    if constexpr (kUnit > 1) return at_nul() ? kUnit : 0;
    for (u32 i = 0; i < width; ++i) {
      if (position_[i] == 0) return i + 1;
    }
    return 0;
  }

  u64 pass_shift_bytes() {
    u64 count = 0;
    if constexpr (kShifts) {
      for (; (left_ != 0 || slack_ != 0) && walker_.shift(*position_); ++position_, ++count)
        --(left_ != 0 ? left_ : slack_);
    }
    return count;
  }

  void skip_variable(u64 span) {
    const u64 rest = left_ - span;
    if (walker_.ascii_based) {
      while (left_ - rest >= kBlockBytes + kMaxCodeBytes) skip_block();
    }
    while (left_ > rest) {
      const u32 width = walker_.width(position_, left_ - rest);
      if (width > left_ - rest) break;
      pass(width, 1);
    }
  }

  /** Moves over the characters that start in the next block, looking only at those that are not ASCII. */
  void skip_block() {
    u64 beyond_ascii = 0;
    for (u32 at = 0; at < kBlockBytes; at += sizeof(__m128i))
      beyond_ascii |=
          static_cast<u64>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i_u*>(position_ + at))))
          << at;
    u32 end = 0;
    u32 trail_bytes = 0;
    while (beyond_ascii != 0) {
      const u32 lead = std::countr_zero(beyond_ascii);
      const u32 width = walker_.width(position_ + lead, kMaxCodeBytes);
      trail_bytes += width - 1;
      end = lead + width;
      beyond_ascii &= kUnlimited << end;
    }
    const u32 bytes = std::max(end, kBlockBytes);
    pass(bytes, bytes - trail_bytes);
  }

  static constexpr u32 kBlockBytes = 48;  // so that the end of its last character is still a bit of a 64-bit mask

  AnyWalker walker_;
  const u8* start_;
  const u8* position_;
  u64 left_;
  u64 slack_;
  u64 characters_ = 0;
  Nul nul_;
};

}  // namespace vornik::nls::text
