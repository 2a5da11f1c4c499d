// The arithmetic of comparison results.
#pragma once

#include <algorithm>
#include <span>

#include "lx.h"
#include "lxcmp.h"

namespace vornik::nls {

using Text = std::span<const u8>;

/** The sorts keep 1 for "the first string merely goes on", and say 2 when it is greater for any other reason. */
inline constexpr i32 kLess = -1;
inline constexpr i32 kLonger = 1;
inline constexpr i32 kGreater = 2;

constexpr i32 weight_difference(i32 a, i32 b) { return a - b == kLonger ? kGreater : a - b; }

constexpr i32 sign_of_order(u64 a, u64 b) { return a < b ? -1 : static_cast<i32>(a > b); }

/** a - b, kept short of LX_COMPARE_ERROR. */
constexpr i32 length_difference(u64 a, u64 b) {
  const auto distance = static_cast<i32>(std::min<u64>(a < b ? b - a : a - b, LX_COMPARE_ERROR - 1));
  return a < b ? -distance : distance;
}

/** The order of two strings of which at least one is empty. */
constexpr i32 order_with_empty(u64 a_length, u64 b_length) {
  return a_length != 0 ? kGreater : sign_of_order(a_length, b_length);
}

/** The difference of the first bytes that differ; 0 when one text begins with the other. */
inline i32 first_difference(Text a, Text b) {
  const auto [in_a, in_b] = std::ranges::mismatch(a, b);
  return in_a == a.end() || in_b == b.end() ? 0 : *in_a - *in_b;
}

/** first_difference, and then the lengths. */
inline i32 byte_order(Text a, Text b) {
  const i32 difference = first_difference(a, b);
  return difference != 0 ? difference : length_difference(a.size(), b.size());
}

/** Whether a comparison went without an object that it needed (a sort, a mapping, a set), or without memory. */
constexpr bool lacked_an_object(u32 status) {
  return status == LX_STATUS_NO_MEMORY || status == LX_STATUS_NO_CHARSET || status == LX_STATUS_LOAD_FAILED ||
         status == LX_STATUS_NO_MAPPING;
}

/** An order that such a comparison gave means nothing: it is not passed on as one, least of all as "equal". */
constexpr i32 unless_lacking(i32 order, const lxglo* area) {
  return lacked_an_object(area->status) ? LX_COMPARE_ERROR : order;
}

}  // namespace vornik::nls
