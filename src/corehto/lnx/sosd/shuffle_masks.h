// The controls of the byte shuffles with which the vector kernels place and move digits.
#pragma once

#include <algorithm>
#include <array>

#include "src/corehto/lnx/operand.h"
#include "src/support/exported_table.h"

namespace vornik::number {

inline constexpr i32 kLanes = 16;
inline constexpr u8 kClearLane = 0x80;

/** Lane j of the result receives byte mask[j] of the source. */
struct alignas(kLanes) Mask {
  std::array<u8, kLanes> sources;
};

/** Where the first digit of a register lies. */
enum class Layout { TopLaneFirst, MemoryOrder };

/** The control of a lane that wants a byte of the source; a byte outside the register clears it. */
constexpr u8 select_byte(i32 source) { return source >= 0 && source < kLanes ? static_cast<u8>(source) : kClearLane; }

/** N masks; source(index, lane) is the byte that a lane wants. */
template <size_t N, typename Source>
constexpr auto make_masks(Source source) {
  return tabulate<N>([source](i32 index) {
    return Mask{tabulate<kLanes>([&](i32 lane) { return select_byte(source(index, lane)); })};
  });
}

/**
 * For each length of an operand, the mask that places the digits which follow the first `skipped`.
 * source(length, i) is the byte of the fetch that holds the i-th of them.
 */
template <size_t N, typename Source>
constexpr auto make_load_masks(Layout layout, i32 skipped, Source source) {
  return make_masks<N>([=](i32 length, i32 lane) {
    const i32 i = layout == Layout::MemoryOrder ? lane : kLanes - 1 - lane;
    return skipped + i < length - 1 ? source(length, i) : -1;
  });
}

/** For a fetch that starts at the first digit wanted. */
constexpr auto forward_load_masks(Layout layout, i32 skipped) {
  return make_load_masks<kMaxLength + 1>(layout, skipped, [](i32, i32 i) { return i; });
}

/** For a fetch that ends at the operand's last byte. */
constexpr auto end_aligned_load_masks(Layout layout) {
  return make_load_masks<kLanes + 2>(layout, 0, [](i32 length, i32 i) { return kLanes + 1 - length + i; });
}

/** The size of the two overlapping pieces in which an operand of 2 to 16 bytes is fetched. */
constexpr i32 piece_size(i32 length) { return length >= 8 ? 8 : length >= 4 ? 4 : 2; }

inline constexpr auto kLoadHighMasks = forward_load_masks(Layout::TopLaneFirst, 0);
inline constexpr auto kLoadEndMasks = end_aligned_load_masks(Layout::TopLaneFirst);
/** For a register with the operand's first piece in its lower half and its last piece in its upper half. */
inline constexpr auto kLoadPiecesMasks = make_load_masks<kLanes + 1>(Layout::TopLaneFirst, 0, [](i32 length, i32 i) {
  const i32 byte = 1 + i;
  return byte < piece_size(length) ? byte : kLanes / 2 + byte - (length - piece_size(length));
});

inline constexpr i32 kMaxShift = kMaxLength;
inline constexpr auto kShiftDownMasks = make_masks<kMaxShift + 1>([](i32 shift, i32 lane) { return lane + shift; });
inline constexpr auto kShiftAcrossMasks =
    make_masks<kMaxShift + 1>([](i32 shift, i32 lane) { return lane + shift - kLanes; });

/**
 * The 16 bytes at kLanes + p are the mask that takes the digits of a register, from its p-th on, into memory order.
 * p runs from -16 to 31.
 */
inline constexpr auto kUnloadRamp = tabulate<4 * kLanes>([](i32 i) { return select_byte(2 * kLanes - 1 - i); });

}  // namespace vornik::number
