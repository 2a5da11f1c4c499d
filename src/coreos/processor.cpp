#include <cpuid.h>
#include <unistd.h>

#include <iterator>
#include <optional>

#include "larch.h"
#include "src/support/bytes.h"
#include "src/support/published.h"

constinit slarchctx slarchgblctx{};

namespace vornik::core {
namespace {

constexpr u32 kFilled = tag_word("LASC");

struct Registers {
  u32 eax, ebx, ecx, edx;
};

/** All zero for a leaf beyond the processor's highest. */
Registers identify(u32 leaf, u32 sub_leaf = 0) {
  Registers r{};
  __get_cpuid_count(leaf, sub_leaf, &r.eax, &r.ebx, &r.ecx, &r.edx);
  return r;
}

constexpr u32 field(u32 word, int first, int count) { return word >> first & ((1U << count) - 1); }

constexpr u32 kFeatureLeaf = 1;
constexpr u32 kCacheLeaf = 4;
constexpr u32 kExtendedFeatureLeaf = 7;

constexpr u32 kSavesXmm = 0x2;
constexpr u32 kSavesYmm = 0x4;

/** Which register sets the operating system saves, of those two. */
u32 saved_state() {
  if ((identify(kFeatureLeaf).ecx & bit_OSXSAVE) == 0) return 0;
  u32 low = 0;
  u32 high = 0;
  asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low & (kSavesXmm | kSavesYmm);
}

enum class Needs { Nothing, SomeSavedState, AllSavedState };

struct Feature {
  larch_qid query;
  u32 leaf;
  u32 Registers::*where;
  u32 mask;
  Needs needs = Needs::Nothing;
};

// In the order of the bits of the feature word.
constexpr Feature kFeatures[] = {
    {LARCH_POPCNT, kFeatureLeaf, &Registers::ecx, bit_POPCNT},
    {LARCH_SSE4_2, kFeatureLeaf, &Registers::ecx, bit_SSE4_2},
    {LARCH_AVX, kFeatureLeaf, &Registers::ecx, bit_AVX, Needs::AllSavedState},
    {LARCH_SSSE3, kFeatureLeaf, &Registers::ecx, bit_SSSE3},
    {LARCH_SSE3, kFeatureLeaf, &Registers::ecx, bit_SSE3},
    {LARCH_SSE4_1, kFeatureLeaf, &Registers::ecx, bit_SSE4_1},
    {LARCH_AES, kFeatureLeaf, &Registers::ecx, bit_AES},
    {LARCH_SSE, kFeatureLeaf, &Registers::edx, bit_SSE},
    {LARCH_SSE2, kFeatureLeaf, &Registers::edx, bit_SSE2},
    {LARCH_RDRAND, kFeatureLeaf, &Registers::ecx, bit_RDRND},
    {LARCH_AVX2, kExtendedFeatureLeaf, &Registers::ebx, bit_AVX2, Needs::AllSavedState},
    {LARCH_BMI, kExtendedFeatureLeaf, &Registers::ebx, bit_BMI, Needs::SomeSavedState},
    {LARCH_BMI, kExtendedFeatureLeaf, &Registers::ebx, bit_BMI2, Needs::SomeSavedState},
};

u64 read_features() {
  const u32 state = saved_state();
  const Needs met = state == (kSavesXmm | kSavesYmm) ? Needs::AllSavedState
                    : state != 0                     ? Needs::SomeSavedState
                                                     : Needs::Nothing;
  const Registers basic = identify(kFeatureLeaf);
  const Registers extended = identify(kExtendedFeatureLeaf);
  u64 features = 0;
  for (size_t bit = 0; bit < std::size(kFeatures); ++bit) {
    const Feature& feature = kFeatures[bit];
    const Registers& registers = feature.leaf == kFeatureLeaf ? basic : extended;
    if (feature.needs <= met && (registers.*feature.where & feature.mask) != 0) features |= u64{1} << bit;
  }
  return features;
}

/** Slot 0 is the level-1 instruction cache; the data and unified caches take the slot of their level. */
void read_cache_sizes(u32 (&sizes)[4]) {
  constexpr u32 kMostCaches = 16;
  constexpr u32 kNoMoreCaches = 0;
  constexpr u32 kInstructionCache = 2;
  for (u32 index = 0; index < kMostCaches; ++index) {
    const Registers cache = identify(kCacheLeaf, index);
    const u32 type = field(cache.eax, 0, 4);
    const u32 level = field(cache.eax, 5, 2);
    if (type == kNoMoreCaches) break;
    if (level == 0 || (type == kInstructionCache && level != 1)) continue;
    const u32 ways = field(cache.ebx, 22, 10) + 1;
    const u32 partitions = field(cache.ebx, 12, 10) + 1;
    const u32 line_size = field(cache.ebx, 0, 12) + 1;
    const u32 sets = cache.ecx + 1;
    sizes[type == kInstructionCache ? 0 : level] = ways * partitions * line_size * sets;
  }
}

std::optional<larch_qres> answer(u32 id) {
  if (id == LARCH_PAGE_SIZE) return larch_qres{LARCH_KIND_NUMBER, acquire(slarchgblctx.page_size)};
  if (id >= LARCH_L1_INSTRUCTION_CACHE && id <= LARCH_L3_CACHE) {
    return larch_qres{LARCH_KIND_NUMBER, acquire(slarchgblctx.cache_sizes[id - LARCH_L1_INSTRUCTION_CACHE])};
  }
  u64 asked = 0;
  for (size_t bit = 0; bit < std::size(kFeatures); ++bit) asked |= u64{kFeatures[bit].query == id} << bit;
  if (asked == 0) return std::nullopt;
  return larch_qres{LARCH_KIND_BOOLEAN, (acquire(slarchgblctx.features) & asked) != 0};
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

// Racing first queries all store the same description.
extern "C" i32 slarch_osd_init() {
  u32 sizes[4] = {};
  read_cache_sizes(sizes);
  for (size_t slot = 0; slot < std::size(sizes); ++slot) publish(slarchgblctx.cache_sizes[slot], sizes[slot]);
  publish(slarchgblctx.features, read_features());
  publish(slarchgblctx.page_size, static_cast<u32>(getpagesize()));
  return 1;
}

extern "C" i32 slarch_query(u32 id, larch_qres* result) {
  if (acquire(slarchgblctx.tag) != kFilled) {
    slarch_osd_init();
    publish(slarchgblctx.tag, kFilled);
  }
  const std::optional<larch_qres> found = answer(id);
  if (!found) return LARCH_UNKNOWN_QUERY;
  *result = *found;
  return 0;
}

extern "C" i32 larch_query(u32 id, larch_qres* result) {
  return id == 0 || result == nullptr ? LARCH_BAD_ARGUMENT : slarch_query(id, result);
}
