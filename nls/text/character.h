// One character of some character set, held by value.
#pragma once

#include <algorithm>
#include <bit>

#include "src/support/bytes.h"
#include "vortypes.h"

namespace vornik::nls::text {

/** A room, length or count without a limit. */
inline constexpr u64 kUnlimited = ~u64{0};

inline constexpr u32 kUtf16UnitBytes = 2;

/** Up to six bytes, followed by zeros, so that no table lookup can stray beyond the text. Width 0 is no character. */
class Character {
 public:
  constexpr Character() = default;

  static Character at(const u8* bytes, u32 width) {
    u64 packed = 0;
    for (u32 i = 0; i < width; ++i) packed |= u64{bytes[i]} << 8 * i;
    return {packed, width};
  }

  static constexpr Character byte(u8 value) { return {value, 1}; }
  static constexpr Character unit(u16 value) { return {swap_bytes(value), kUtf16UnitBytes}; }
  static constexpr Character nul(u32 width) { return {0, width}; }

  /** The character whose bytes, read big-endian, are `code`: as few whole units of `unit_bytes` as hold it. */
  static constexpr Character of_code(u32 code, u32 unit_bytes = 1) {
    const u32 units = (std::bit_width(code | 1) - 1) / (8 * unit_bytes) + 1;
    const u32 width = units * unit_bytes;
    return {swap_bytes(code) >> 8 * (sizeof code - width), width};
  }

  /** What a primitive writes into the room it is given; it returns the width. */
  static Character written_by(auto write) {
    u64 packed = 0;
    const u32 width = write(reinterpret_cast<u8*>(&packed));
    return {packed, width};
  }

  constexpr explicit operator bool() const { return width_ != 0; }
  constexpr bool operator==(const Character&) const = default;

  [[nodiscard]] constexpr u32 width() const { return width_; }
  [[nodiscard]] constexpr bool is_multibyte() const { return width_ > 1; }
  [[nodiscard]] constexpr bool is_nul() const { return packed_ == 0; }
  [[nodiscard]] constexpr u8 operator[](u32 index) const { return static_cast<u8>(packed_ >> 8 * index); }
  [[nodiscard]] const u8* bytes() const { return reinterpret_cast<const u8*>(&packed_); }

  /** The bytes of a character of one to four as a big-endian number. */
  [[nodiscard]] constexpr u32 code() const { return swap_bytes(packed_) >> 8 * (sizeof packed_ - width_); }

  [[nodiscard]] constexpr Character first_unit() const { return {static_cast<u16>(packed_), kUtf16UnitBytes}; }

  [[nodiscard]] constexpr Character followed_by(Character next) const {
    return {packed_ | next.packed_ << 8 * width_, width_ + next.width_};
  }

  void store(u8* out) const {
    for (u32 i = 0; i < width_; ++i) out[i] = (*this)[i];
  }

 private:
  static_assert(std::endian::native == std::endian::little, "the first byte is the least significant");

  constexpr Character(u64 packed, u32 width) : packed_{packed}, width_{width} {}

  u64 packed_ = 0;
  u32 width_ = 0;
};

}  // namespace vornik::nls::text
