// Putting text together in a buffer of fixed size.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** Copies bytes between buffers that do not overlap; up to 16 of them as a few moves of fixed size, kept inline. */
inline void copy_bytes(u8* to, const u8* from, u64 count) {
  const auto copy_ends = [&]<size_t kSize>(std::integral_constant<size_t, kSize>) {
    std::memcpy(to, from, kSize);
    std::memcpy(to + count - kSize, from + count - kSize, kSize);
  };
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    copy_ends(std::integral_constant<size_t, 8>{});
  } else if (count >= 4) {
    copy_ends(std::integral_constant<size_t, 4>{});
  } else if (count >= 2) {
    copy_ends(std::integral_constant<size_t, 2>{});
  } else if (count == 1) {
    *to = *from;
  }
}

/**
 * Appends pieces of text, or refuses them whole with LDX_ERROR_NO_ROOM. In a shift-sensitive set every piece, and so
 * the text, starts and ends shifted in.
 */
class TextWriter {
 public:
  TextWriter(const Locale& locale, std::span<u8> buffer)
      : shifts_{locale.has_shifts() ? locale.handle() : nullptr},
        start_{buffer.data()},
        next_{start_},
        end_{start_ + buffer.size()} {}

  Bytes text() const { return {start_, next_}; }
  u64 room() const { return static_cast<u64>(end_ - next_); }

  /** Adds `count` bytes for the caller to fill with single-byte characters; they must fit. */
  u8* extend(u64 count) { return std::exchange(next_, next_ + count); }

  /** Adds bytes that must fit and that join no shifted run. */
  void put(Bytes piece) { copy_bytes(extend(piece.size()), piece.data(), piece.size()); }

  Error repeat(u8 character, u64 count = 1) {
    if (count > room()) return LDX_ERROR_NO_ROOM;
    std::fill_n(extend(count), count, character);
    return LDX_OK;
  }

  /** A single byte, the most common piece, takes no call. */
  [[gnu::always_inline]] Error append(Bytes piece) {
    if (piece.size() == 1 && room() != 0) [[likely]] {
      *next_++ = piece[0];
      return LDX_OK;
    }
    return append_several(piece);
  }

  /** Appends the bytes of one character of the shifted-out state. */
  Error append_shifted(Bytes character) {
    u8 piece[sizeof(u32) + 2] = {shifts_->shift_out};
    u8* end = std::copy_n(character.data(), std::min(character.size(), sizeof(u32)), piece + 1);
    *end++ = shifts_->shift_in;
    return append({piece, end});
  }

 private:
  Error append_several(Bytes piece) {
    const u64 overlap = continues_shifted_run(piece) ? 1 : 0;
    if (piece.size() > room() + 2 * overlap) return LDX_ERROR_NO_ROOM;
    copy_bytes(next_ - overlap, piece.data() + overlap, piece.size() - overlap);
    next_ += piece.size() - 2 * overlap;
    return LDX_OK;
  }

  /** The shift-in byte that ends the text and the shift-out byte that starts the piece then cancel. */
  bool continues_shifted_run(Bytes piece) const {
    return shifts_ != nullptr && next_ != start_ && next_[-1] == shifts_->shift_in && !piece.empty() &&
           piece[0] == shifts_->shift_out;
  }

  const lxhnd* shifts_;
  u8* start_;
  u8* next_;
  u8* end_;
};

}  // namespace vornik::date
