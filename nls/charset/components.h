// The components of a composite set: which one a sequence or a character selects, and how each spells its characters.
#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "nls/records/charset_object.h"

namespace vornik::nls {

inline constexpr u8 kHighBit = 0x80;

inline std::span<const u8> designation_of(const Component& component) {
  return {component.designation, std::min<size_t>(component.designation_length, sizeof component.designation)};
}

inline std::span<const u8> shift_of(const Component& component) {
  return {component.shift, std::min<size_t>(component.shift_length, sizeof component.shift)};
}

constexpr u32 internal_width(const Component& component) { return static_cast<u8>(component.internal_width); }

/** Whether one external byte behind a control byte is the internal form, as for half-width katakana. */
constexpr bool is_one_byte_kind(const Component& component) {
  return internal_width(component) == 2 && component.prefix[0] >= 0x80 && component.prefix[0] <= 0x9F;
}

constexpr u32 external_width(const Component& component) {
  return internal_width(component) <= 1 || is_one_byte_kind(component) ? 1 : 2;
}

/**
 * The printable byte with which the designations begin, as "~" in HZ, or 0 where they begin with a control byte. As a
 * character of the first component it is written twice, and read back from the two.
 */
constexpr u8 doubled_byte(const CompositeObject& set) {
  const u8 first = set.components[0].designation_length != 0 ? set.components[0].designation[0] : 0;
  return first > ' ' && first < 0x7F ? first : 0;
}

/** The first component whose sequence the bytes at `s` begin with, or are the beginning of. */
template <class SequenceOf>
std::optional<u8> find_sequence(const CompositeObject& set, SequenceOf sequence_of, const u8* s, u64 available) {
  for (u8 index = 0; index < kMaxComponents; ++index) {
    const std::span<const u8> sequence = sequence_of(set.components[index]);
    const u64 compared = std::min<u64>(available, sequence.size());
    if (compared != 0 && sequence[0] == s[0] && std::equal(s, s + compared, sequence.begin())) return index;
  }
  return std::nullopt;
}

/** The component of the internal-form character at `s`. */
inline std::optional<u8> find_component(const CompositeObject& set, const u8* s, u64 available) {
  if (s[0] < kHighBit) return 0;
  std::optional<u8> unprefixed;
  for (u8 index = 0; index < kMaxComponents; ++index) {
    const Component& component = set.components[index];
    const u32 width = internal_width(component);
    if (s[0] == component.prefix[0] &&
        (is_one_byte_kind(component) || width == 3 || (width == 4 && available >= 2 && s[1] == component.prefix[1]))) {
      return index;
    }
    if (index > 0 && width == 2 && !unprefixed) unprefixed = index;
  }
  return unprefixed;
}

}  // namespace vornik::nls
