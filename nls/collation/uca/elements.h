// Collation elements, their levels and the weighting of variable ones.
#pragma once

#include <algorithm>
#include <span>

#include "lxs.h"
#include "lxuca.h"
#include "nls/collation/collation_id.h"
#include "nls/collation/order.h"

namespace vornik::nls::uca {

using Elements = std::span<const lxucace>;

inline constexpr u32 kPrimaryShift = 16;
inline constexpr u32 kSecondaryShift = 6;
inline constexpr u32 kMostSecondary = 0x3FF;
inline constexpr u32 kMostTertiary = 0x3F;
inline constexpr u32 kCommonTertiary = 2;

/** Primaries that lead a weight of two elements, whose second half is therefore never variable. */
inline constexpr u32 kFirstLeadPrimary = 0xFB00;
inline constexpr u32 kLastLeadPrimary = 0xFB3F;

constexpr lxucace make_element(u32 primary, u32 secondary = 0, u32 tertiary = 0) {
  return primary << kPrimaryShift | secondary << kSecondaryShift | tertiary;
}
constexpr u32 primary_of(lxucace element) { return element >> kPrimaryShift; }
constexpr u32 secondary_of(lxucace element) { return element >> kSecondaryShift & kMostSecondary; }
constexpr u32 tertiary_of(lxucace element) { return element & kMostTertiary; }

/** True for a table value that is an element itself, not a tag with an index. */
constexpr bool is_element(u32 value) {
  return primary_of(value) < kFirstLeadPrimary || (primary_of(value) >= 0xFFD0 && primary_of(value) <= 0xFFFD);
}

/** The level numbers. */
enum class Level : u32 { None, Primary, Secondary, Tertiary, Quaternary };

/** The level of a level word. */
constexpr Level level_named(u32 word) {
  switch (word) {
    case LX_COLLATION_PRIMARY: return Level::Primary;
    case LX_COLLATION_SECONDARY: return Level::Secondary;
    case LX_COLLATION_TERTIARY: return Level::Tertiary;
    default: return Level::Quaternary;
  }
}

/** The deepest level that the options compare. */
constexpr Level deepest_level(lxucaparam param) { return level_named(strength_of(param)); }

/** The bits of an element that belong to the levels up to `level`. */
constexpr lxucace mask_up_to(Level level) {
  switch (level) {
    case Level::None: return 0;
    case Level::Primary: return ~make_element(0, kMostSecondary, kMostTertiary);
    case Level::Secondary: return ~make_element(0, 0, kMostTertiary);
    default: return ~0U;
  }
}

/** The result of a comparison that two weights decide. */
constexpr i32 order_of(u32 a, u32 b) {
  if (a == b) return 0;
  return a < b ? kLess : kGreater;
}

/** An element with its quaternary weight. */
struct Weights {
  lxucace element;
  u16 quaternary;

  [[nodiscard]] constexpr u32 on(Level level) const {
    switch (level) {
      case Level::Primary: return primary_of(element);
      case Level::Secondary: return secondary_of(element);
      case Level::Tertiary: return tertiary_of(element);
      default: return quaternary;
    }
  }

  /** Without the weights of the deeper levels. */
  [[nodiscard]] constexpr Weights up_to(Level level) const {
    return {element & mask_up_to(level), level >= Level::Quaternary ? quaternary : u16{0}};
  }

  [[nodiscard]] constexpr bool none() const { return element == 0 && quaternary == 0; }
};

inline constexpr u16 kCommonQuaternary = 0xFFFF;
inline constexpr u16 kHiraganaQuaternary = 0xFFF0;

/** True when the options take the weights of variable elements away. */
constexpr bool hides_variables(lxucaparam param) { return (param & LX_COLLATION_VARIABLE_MASK & ~LXUCA_BLANKED) == 0; }

/** Only shifted weighting at strength 4 has a fourth level. */
constexpr bool has_quaternaries(lxucaparam param) {
  return (param & (LX_COLLATION_VARIABLE_MASK | LX_COLLATION_STRENGTH_MASK)) == LX_COLLATION_QUATERNARY;
}

/** The options of a comparison: the collation's, where case-insensitivity lowers a deeper strength to secondary. */
constexpr lxucaparam options_for(lxcollid id, u32 flags) {
  const lxucaparam param = with_sort_index(id, 0);
  return (flags & LXS_IGNORE_CASE) == 0 || ignores_case(id) ? param : with_strength(param, LX_COLLATION_SECONDARY);
}

/** The primary weights from `first` to before `end`. */
struct PrimaryRange {
  u32 first;
  u32 end;

  [[nodiscard]] constexpr bool holds(lxucace element) const {
    return primary_of(element) >= first && primary_of(element) < end;
  }
};

/** Shifts a variable element to the fourth level, and blanks the accents that follow one. */
constexpr Weights shift(lxucace element, bool variable, u32& after_variable) {
  if (primary_of(element) == 0) {
    return after_variable != 0 || element == 0 ? Weights{} : Weights{element, kCommonQuaternary};
  }
  after_variable = variable ? 1 : 0;
  return variable ? Weights{0, static_cast<u16>(primary_of(element))} : Weights{element, kCommonQuaternary};
}

}  // namespace vornik::nls::uca
