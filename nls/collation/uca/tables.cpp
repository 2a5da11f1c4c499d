/*
 * Turns code points and packed table values into collation elements. `supplementary_value` finds
 * the table value of a surrogate pair, and `listed_elements` unpacks a value, either pointing into
 * the sort's tables or filling the caller's `room`. `implicit_elements` needs no table of the
 * sort: it computes two elements from the code point and the Han ranges.
 */
#include "nls/collation/uca/tables.h"

#include "nls/collation/unicode/utf16.h"

namespace vornik::nls::uca {
namespace {

// The bases lie 0x40 apart, while a code point shifted right by 15 bits is at most 0x21, so the
// groups never overlap.
constexpr u32 kCoreHanBase = 0xFB40;
constexpr u32 kOtherHanBase = 0xFB80;
constexpr u32 kUnlistedBase = 0xFBC0;
constexpr u32 kImplicitLowBits = 15;

struct HanRange {
  u32 first;
  u32 last;
  u32 base;
};

// The ideographs of Unicode 6.1. Later ones weigh as unlisted characters, so that stored keys keep their order.
constexpr HanRange kHanRanges[] = {
    {0x4E00, 0x9FCC, kCoreHanBase},    {0xF900, 0xFA6D, kCoreHanBase},    {0xFA70, 0xFAD9, kCoreHanBase},
    {0x3400, 0x4DB5, kOtherHanBase},   {0x20000, 0x2A6D6, kOtherHanBase}, {0x2A700, 0x2B734, kOtherHanBase},
    {0x2B740, 0x2B81D, kOtherHanBase}, {0x2F800, 0x2FA1D, kOtherHanBase},
};

}  // namespace

u32 supplementary_value(const lxlingobj& sort, u16 high, u16 low) {
  const u32* starts = sort.start<u32>(SortTable::UcaSupplementary);
  // One array holds the starts and, after them, the values. A high surrogate without entries has
  // equal neighbouring starts, so its pairs come out unmapped.
  const u32* start = starts + utf16::payload(high);
  const u32 index = utf16::payload(low);
  return index < start[1] - start[0] ? starts[kUcaSupplementaryStarts + start[0] + index] : kUnmapped;
}

void implicit_elements(std::span<const u16> text, u32 secondary, lxucace* pair) {
  const u32 code = utf16::starts_with_pair(text.data(), text.size()) ? utf16::code_point(text[0], text[1]) : text[0];
  constexpr u32 kMarker = 1 << kImplicitLowBits;
  pair[0] = make_element(lxucaGetImplicitWeightBase(code) + (code >> kImplicitLowBits), secondary, kCommonTertiary);
  // The marker bit keeps this primary from being zero: U+20000 gives 0xFB84 and 0x8000.
  pair[1] = make_element(code % kMarker | kMarker);
}

Elements listed_elements(const lxlingobj& sort, u32 value, lxucace* room) {
  if (is_element(value)) {
    room[0] = value;
    return {room, 1};
  }
  switch (tag_of(value)) {
    case SortTag::Expansion: {
      const u32* words = sort.start<u32>(SortTable::UcaExpansions) + index_of(value);
      const u32 count = static_cast<u16>(words[0]);
      // An oversized count yields no elements. Otherwise the result points into the table and
      // `room` stays unused.
      return {words + 1, count <= kMaxUcaExpansion ? count : 0};
    }
    case SortTag::UcaSplitPrimary: {
      const UcaSplitPrimary& entry = sort.start<UcaSplitPrimary>(SortTable::UcaSplitPrimaries)[index_of(value)];
      room[0] = make_element(entry.first_primary);
      room[1] = make_element(entry.second_primary) | entry.second_lower_weights;
      return {room, 2};
    }
    case SortTag::UcaPair: {
      // The index counts 16-bit units here, not whole entries.
      const auto& entry = *reinterpret_cast<const UcaPair*>(sort.start<u16>(SortTable::UcaPairs) + index_of(value));
      room[0] = make_element(entry.first_primary) | entry.first_lower_weights;
      room[1] = make_element(entry.second_primary);
      return {room, 2};
    }
    default: return {room, 0};
  }
}

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" u32 lxucaGetImplicitWeightBase(u32 cp) {
  for (const HanRange& range : kHanRanges) {
    if (cp >= range.first && cp <= range.last) return range.base;
  }
  return kUnlistedBase;
}

extern "C" u32 lxucaCalcImplicitKey(lxucace* pair, const u16* s, u64 n, u32 secondary) {
  // One unit is read even when `n` is 0.
  implicit_elements({s, std::clamp<u64>(n, 1, 2)}, secondary, pair);
  return make_element(0, secondary);
}
