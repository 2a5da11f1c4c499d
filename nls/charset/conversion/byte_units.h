// Between a set of one-byte characters and units in the machine's order: one table read a character.
#pragma once

#include <cstring>

#include "nls/charset/codecs.h"
#include "nls/charset/mapping_tables.h"

namespace vornik::nls {

/**
 * A set whose characters are all single bytes, without shift states, mapped both ways by its own tables: its bytes
 * take their values from `to_unicode`, and every unit alone finds its byte in the pages. No pair is ever joined.
 */
constexpr bool has_byte_tables(const lxcsobj& cs) {
  return is_single_byte(cs) && !is_shift_sensitive(cs) && codec_of(cs) == Codec::Table;
}

/**
 * Whether any of `count` values equals `value`, eight bytes at a time: cheaper than a test in each step of the loop
 * that wrote them. A lane is zero after the exclusive or exactly where it held the value, and the borrow test below
 * is exact about whether some lane is zero.
 */
template <class Value>
bool holds(const Value* values, u32 count, Value value) {
  constexpr u64 kLanes = sizeof(u64) / sizeof(Value);
  constexpr u64 kOnes = ~u64{0} / ((u64{1} << 8 * sizeof(Value)) - 1);  // 1 in each lane
  constexpr u64 kHighs = kOnes << (8 * sizeof(Value) - 1);
  const u64 pattern = kOnes * value;
  u64 found = 0;
  u32 at = 0;
  for (; at + kLanes <= count; at += kLanes) {
    u64 lanes;  // the caller's units may lie at an odd address
    std::memcpy(&lanes, values + at, sizeof lanes);
    lanes ^= pattern;
    found |= (lanes - kOnes) & ~lanes & kHighs;
  }
  for (; at < count; ++at) {
    Value got;
    std::memcpy(&got, values + at, sizeof got);
    found |= got == value ? 1 : 0;
  }
  return found != 0;
}

/** Writes the units of `count` bytes; true when one of them was undecodable (U+FFFD). */
inline bool bytes_to_units(const lxcsobj& cs, const u8* bytes, u32 count, u16* units) {
  for (u32 at = 0; at < count; ++at) {
    const u16 unit = cs.to_unicode[bytes[at]];
    std::memcpy(units + at, &unit, sizeof unit);
  }
  constexpr u16 kUndecodable = 0xFFFD;
  return holds(units, count, kUndecodable);
}

/** Writes the bytes of `count` units; true when one of them took the replacement byte without standing for it. */
inline bool units_to_bytes(const lxcsobj& cs, const u16* units, u32 count, u8* bytes) {
  const SingleByteEncoder encoder(cs);
  for (u32 at = 0; at < count; ++at) {
    u16 unit;
    std::memcpy(&unit, units + at, sizeof unit);
    bytes[at] = encoder.byte_of(unit);
  }
  if (!holds(bytes, count, cs.replacement_byte)) [[likely]]
    return false;
  for (u32 at = 0; at < count; ++at) {
    u16 unit;
    std::memcpy(&unit, units + at, sizeof unit);
    if (encoder.is_replacement(bytes[at], unit)) return true;
  }
  return false;
}

}  // namespace vornik::nls
