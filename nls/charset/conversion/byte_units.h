// Between a set of one-byte characters and units in the machine's order: one table read a character.
#pragma once

#include <bit>
#include <cstring>
#include <utility>

#include "nls/charset/codecs.h"
#include "nls/charset/mapping_tables.h"
#include "nls/charset/utf16.h"

namespace vornik::nls {

/**
 * A set whose characters are all single bytes, without shift states, mapped both ways by its own tables: its bytes
 * take their values from `to_unicode`, and every unit alone finds its byte in the pages. No pair is ever joined.
 */
constexpr bool has_byte_tables(const lxcsobj& cs) {
  return is_single_byte(cs) && !is_shift_sensitive(cs) && codec_of(cs) == Codec::Table;
}

/** Values packed into a word, a lane each in the machine's order, so that a word of them is stored at once. */
template <class Value>
struct Lanes {
  static constexpr u32 kCount = sizeof(u64) / sizeof(Value);
  static constexpr u32 kBits = 8 * sizeof(Value);
  static constexpr u64 kOnes = ~u64{0} / ((u64{1} << kBits) - 1);  // 1 in each lane
  static constexpr u64 kHighs = kOnes << (kBits - 1);

  static constexpr u64 put(Value value, u32 lane) {
    return u64{value} << kBits * (std::endian::native == std::endian::little ? lane : kCount - 1 - lane);
  }

  /** The word of the values of each lane; spelt out, as a loop over lanes is not always unrolled. */
  template <class Get>
  [[gnu::always_inline]] static u64 pack(Get get) {
    return [&]<u32... kLane>(std::integer_sequence<u32, kLane...>) { return (put(get(kLane), kLane) | ...); }
    (std::make_integer_sequence<u32, kCount>{});
  }

  /**
   * Not zero exactly when a lane holds the value repeated in `pattern`: a lane is zero after the exclusive or just
   * where it held the value, and the borrow test is exact about whether some lane is zero.
   */
  static u64 matches(u64 lanes, u64 pattern) {
    lanes ^= pattern;
    return (lanes - kOnes) & ~lanes & kHighs;
  }
};

template <class Value>
void store(Value* at, Value value) {
  std::memcpy(at, &value, sizeof value);  // the caller's units may lie at an odd address
}

/** Writes the units of `count` bytes; true when one of them was undecodable (U+FFFD). */
inline bool bytes_to_units(const lxcsobj& cs, const u8* bytes, u64 count, u16* units) {
  using Words = Lanes<u16>;
  constexpr u16 kUndecodable = kReplacementCharacter;
  u64 found = 0;
  u64 at = 0;
  for (; at + Words::kCount <= count; at += Words::kCount) {
    const u64 lanes = Words::pack([&](u32 lane) { return cs.to_unicode[bytes[at + lane]]; });
    std::memcpy(units + at, &lanes, sizeof lanes);
    found |= Words::matches(lanes, Words::kOnes * kUndecodable);
  }
  for (; at < count; ++at) {
    const u16 unit = cs.to_unicode[bytes[at]];
    store(units + at, unit);
    found |= unit == kUndecodable ? 1 : 0;
  }
  return found != 0;
}

/** Writes the bytes of `count` units; true when one of them took the replacement byte without standing for it. */
inline bool units_to_bytes(const lxcsobj& cs, const u16* units, u64 count, u8* bytes) {
  using Bytes = Lanes<u8>;
  const SingleByteEncoder encoder(cs);
  const auto unit_at = [&](u64 at) {
    u16 unit;
    std::memcpy(&unit, units + at, sizeof unit);
    return unit;
  };
  // A replacement byte is rare, and tells of a loss only when its unit is not the one that it stands for.
  u64 suspect = 0;
  u64 at = 0;
  for (; at + Bytes::kCount <= count; at += Bytes::kCount) {
    const u64 lanes = Bytes::pack([&](u32 lane) { return encoder.byte_of(unit_at(at + lane)); });
    std::memcpy(bytes + at, &lanes, sizeof lanes);
    suspect |= Bytes::matches(lanes, Bytes::kOnes * cs.replacement_byte);
  }
  for (; at < count; ++at) {
    bytes[at] = encoder.byte_of(unit_at(at));
    suspect |= bytes[at] == cs.replacement_byte ? 1 : 0;
  }
  if (suspect == 0) [[likely]]
    return false;
  for (at = 0; at < count; ++at) {
    if (encoder.is_replacement(bytes[at], unit_at(at))) return true;
  }
  return false;
}

}  // namespace vornik::nls
