// Sort keys, built in place: each level has a region of the buffer, and a full region borrows room from the others.

#include <algorithm>
#include <array>
#include <cstring>

#include "nls/collation/uca/elements.h"
#include "nls/env/objects.h"
#include "src/support/bytes.h"

namespace vornik::nls::uca {
namespace {

struct RegionFormat {
  u32 separator_bytes;
  u32 weight_bytes;
  std::array<u32, LXUCA_REGION_COUNT - 1> lenders;  // in the order in which they are asked for room
};

constexpr RegionFormat kFormats[LXUCA_REGION_COUNT] = {
    {0, 2, {LXUCA_SECONDARIES, LXUCA_TERTIARIES, LXUCA_QUATERNARIES}},
    {2, 2, {LXUCA_TERTIARIES, LXUCA_PRIMARIES, LXUCA_QUATERNARIES}},
    {2, 1, {LXUCA_SECONDARIES, LXUCA_PRIMARIES, LXUCA_QUATERNARIES}},
    {1, 2, {LXUCA_TERTIARIES, LXUCA_SECONDARIES, LXUCA_PRIMARIES}},
};

static_assert(std::ranges::all_of(kFormats, [](const RegionFormat& format) { return format.separator_bytes <= 2; }));

/** Room is lent in steps of this many bytes while there are any. */
constexpr u32 kLoan = 2;

u32 regions_of(lxucaparam param) { return static_cast<u32>(deepest_level(param)); }

u64 free_bytes(const lxucakey& key, u32 region) {
  return (region + 1 < LXUCA_REGION_COUNT ? key.regions[region + 1].start : key.end) - key.regions[region].write;
}

void move_region(lxucaregion& region, u8* start) {
  if (start == region.start) return;
  std::memmove(start, region.start, region.write - region.start);
  region = {start, start + (region.write - region.start)};
}

void lend(lxucakey& key, u32 lender, u32 borrower, u32 bytes) {
  for (u32 i = lender; i > borrower; --i) move_region(key.regions[i], key.regions[i].start + bytes);
  for (u32 i = lender + 1; i <= borrower; ++i) move_region(key.regions[i], key.regions[i].start - bytes);
}

/** Finds room for one more weight in a region, down to the last stray bytes of the others. */
[[gnu::noinline]] bool borrow(lxucakey& key, u32 region) {
  const RegionFormat& format = kFormats[region];
  u64 stray_bytes = free_bytes(key, region);
  for (const u32 lender : format.lenders) {
    if (free_bytes(key, lender) >= kLoan) {
      lend(key, lender, region, kLoan);
      return true;
    }
    stray_bytes += free_bytes(key, lender);
  }
  if (stray_bytes < format.weight_bytes) return false;
  for (const u32 lender : format.lenders) {
    if (free_bytes(key, region) < format.weight_bytes && free_bytes(key, lender) != 0) lend(key, lender, region, 1);
  }
  return true;
}

/** Appends a weight unless it is 0; false when the buffer is full. */
template <u32 Region>
[[gnu::always_inline]] inline bool append(lxucakey& key, u32 weight) {
  constexpr u32 kBytes = kFormats[Region].weight_bytes;
  if (weight == 0) return true;
  if (free_bytes(key, Region) < kBytes && !borrow(key, Region)) [[unlikely]]
    return false;
  u8* const at = key.regions[Region].write;
  key.regions[Region].write = at + kBytes;
  if constexpr (kBytes == 1) {
    *at = static_cast<u8>(weight);
  } else {
    store_big_endian<u16>(at, static_cast<u16>(weight));
  }
  return true;
}

[[gnu::always_inline]] inline bool append_element(lxucakey& key, lxucace element) {
  return append<LXUCA_PRIMARIES>(key, primary_of(element)) && append<LXUCA_SECONDARIES>(key, secondary_of(element)) &&
         append<LXUCA_TERTIARIES>(key, tertiary_of(element));
}

/** Appends the weights of the context's elements, then its quaternaries, lending room where a region is full. */
[[gnu::noinline]] u32 append_context(lxucakey& key, const lxucactx& ctx) {
  const lxucace mask = mask_up_to(deepest_level(ctx.param));
  for (const lxucace element : Elements{ctx.element, ctx.element_count}) {
    if (!append_element(key, element & mask)) return LX_STATUS_NO_ROOM;
  }
  for (const u16 weight : std::span{ctx.quaternaries, ctx.quaternary_count}) {
    if (!append<LXUCA_QUATERNARIES>(key, weight)) return LX_STATUS_NO_ROOM;
  }
  return LX_STATUS_OK;
}

/** Whether a region whose next byte is `write` has room for a weight. */
template <u32 Region>
[[gnu::always_inline]] inline bool fits(const lxucakey& key, const u8* write) {
  const u8* limit = key.end;
  if constexpr (Region + 1 < LXUCA_REGION_COUNT) limit = key.regions[Region + 1].start;
  return limit - write >= kFormats[Region].weight_bytes;
}

/** Writes a weight at `at`, which has room for it, and moves on past it; leaves 0 unwritten. */
template <u32 Region>
[[gnu::always_inline]] inline void put(u8*& at, u32 weight) {
  if (weight == 0) return;
  if constexpr (kFormats[Region].weight_bytes == 1) {
    *at = static_cast<u8>(weight);
  } else {
    store_big_endian<u16>(at, static_cast<u16>(weight));
  }
  at += kFormats[Region].weight_bytes;
}

/**
 * What append_context does for one element and at most one quaternary where each region that the strength writes has
 * room for a weight, as most pushes find it: then nothing is lent, whichever weights are 0. False, with nothing
 * written, where a region is full.
 */
template <Level kDeepest>
[[gnu::always_inline]] inline bool append_one(lxucakey& key, const lxucactx& ctx) {
  // The writes go through locals: a store to the buffer could otherwise be one to the key, for all the compiler knows.
  lxucaregion* const regions = key.regions;
  u8* primaries = regions[LXUCA_PRIMARIES].write;
  u8* secondaries = regions[LXUCA_SECONDARIES].write;
  u8* tertiaries = regions[LXUCA_TERTIARIES].write;
  u8* quaternaries = regions[LXUCA_QUATERNARIES].write;
  const bool quaternary = ctx.quaternary_count != 0;
  if (!fits<LXUCA_PRIMARIES>(key, primaries)) return false;
  if (kDeepest >= Level::Secondary && !fits<LXUCA_SECONDARIES>(key, secondaries)) return false;
  if (kDeepest >= Level::Tertiary && !fits<LXUCA_TERTIARIES>(key, tertiaries)) return false;
  if (quaternary && !fits<LXUCA_QUATERNARIES>(key, quaternaries)) return false;
  const lxucace element = ctx.element[0];
  put<LXUCA_PRIMARIES>(primaries, primary_of(element));
  regions[LXUCA_PRIMARIES].write = primaries;
  if constexpr (kDeepest >= Level::Secondary) {
    put<LXUCA_SECONDARIES>(secondaries, secondary_of(element));
    regions[LXUCA_SECONDARIES].write = secondaries;
  }
  if constexpr (kDeepest >= Level::Tertiary) {
    put<LXUCA_TERTIARIES>(tertiaries, tertiary_of(element));
    regions[LXUCA_TERTIARIES].write = tertiaries;
  }
  if (quaternary) {
    put<LXUCA_QUATERNARIES>(quaternaries, ctx.quaternaries[0]);
    regions[LXUCA_QUATERNARIES].write = quaternaries;
  }
  return true;
}

/** Gives the first `kCount` regions room for equally many weights, and the last of them the rest. */
template <u32 kCount>
bool lay_out(lxucakey& key, u8* buffer, u64 size) {
  constexpr u64 kSeparatorBytes = [] {
    u64 bytes = 0;
    for (u32 i = 0; i < kCount; ++i) bytes += kFormats[i].separator_bytes;
    return bytes;
  }();
  constexpr u64 kElementBytes = [] {
    u64 bytes = 0;
    for (u32 i = 0; i < kCount; ++i) bytes += kFormats[i].weight_bytes;
    return bytes;
  }();
  if (size < kSeparatorBytes) return false;

  const u64 elements = (size - kSeparatorBytes) / kElementBytes;
  key.end = buffer + size;
  for (u32 i = kCount; i < LXUCA_REGION_COUNT; ++i) key.regions[i] = {key.end, key.end};
  for (u32 i = 0; i < kCount; ++i) {
    u8* const write = buffer + kFormats[i].separator_bytes;
    // A separator is at most two bytes: stores of their own, where a loop would become a call.
    if (kFormats[i].separator_bytes >= 1) buffer[0] = 0;
    if (kFormats[i].separator_bytes >= 2) buffer[1] = 0;
    key.regions[i] = {buffer, write};
    buffer = write + elements * kFormats[i].weight_bytes;
  }
  return true;
}

bool lay_out(lxucakey& key, u8* buffer, u64 size, u32 count) {
  switch (count) {
    case 1: return lay_out<1>(key, buffer, size);
    case 2: return lay_out<2>(key, buffer, size);
    case 3: return lay_out<3>(key, buffer, size);
    default: return lay_out<4>(key, buffer, size);
  }
}

}  // namespace

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" u32 lxucaInitKeyBufferPosition(lxucakey* key, u8* buf, u64 n, lxucaparam param, lxglo* glo) {
  if (lay_out(*key, buf, n, regions_of(param))) return 1;
  // Where only the fourth separator has no room, callers find the layout of three levels.
  if (deepest_level(param) == Level::Quaternary) lay_out(*key, buf, n, regions_of(LX_COLLATION_TERTIARY));
  glo->consumed = 0;
  return fail(glo, LX_STATUS_NO_ROOM);
}

extern "C" u32 lxucaPushWeightToBuffer(lxucakey* key, lxucace element, lxucaparam param) {
  return append_element(*key, element & mask_up_to(deepest_level(param))) ? LX_STATUS_OK : LX_STATUS_NO_ROOM;
}

extern "C" u32 lxucaPushKeyToBuffer(lxucakey* key, const lxucactx* ctx) {
  // Most characters have one element.
  if (ctx->element_count == 1 && ctx->quaternary_count <= 1) [[likely]] {
    bool done = false;
    switch (deepest_level(ctx->param)) {
      case Level::None: break;
      case Level::Primary: done = append_one<Level::Primary>(*key, *ctx); break;
      case Level::Secondary: done = append_one<Level::Secondary>(*key, *ctx); break;
      case Level::Tertiary: done = append_one<Level::Tertiary>(*key, *ctx); break;
      case Level::Quaternary: done = append_one<Level::Quaternary>(*key, *ctx); break;
    }
    if (done) [[likely]]
      return LX_STATUS_OK;
  }
  return append_context(*key, *ctx);
}

extern "C" void lxucaReversSecondary(u8** region) {
  constexpr RegionFormat kFormat = kFormats[LXUCA_SECONDARIES];
  const auto [start, write] = *reinterpret_cast<const lxucaregion*>(region);
  if (write - start < kFormat.separator_bytes) return;
  for (u8 *first = start + kFormat.separator_bytes, *end = write; end - first > kFormat.weight_bytes;
       first += kFormat.weight_bytes) {
    end -= kFormat.weight_bytes;
    std::swap_ranges(first, first + kFormat.weight_bytes, end);
  }
}

extern "C" void lxucaCompactKeyBuffer(lxucakey* key, lxucaparam param) {
  const u32 count = regions_of(param);
  lxucaregion& primaries = key->regions[LXUCA_PRIMARIES];
  if (count == 1 && primaries.write == primaries.start && primaries.write != key->end) *primaries.write++ = 0;
  for (u32 i = 1; i < count; ++i) move_region(key->regions[i], key->regions[i - 1].write);
  key->end = key->regions[count - 1].write;
}
