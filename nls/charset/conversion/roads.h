// The road of lxgcnvb between two sets that are not both plain, chosen on the first conversion between them and kept
// with the table, so that a short text pays for the conversion of its characters and little else. Plain sets (UTF-8,
// GB18030 and table sets without shift states) are told in a few tests of the two, which cost less than finding a road.
//
// A road depends only on what the two sets are (their ids, flags and widths) and whether they are one object. The table
// keeps a bounded number of roads, found by the addresses of the two sets and checked against what they are, so a set
// that comes to another's address after it is freed never takes that set's road. A table without an annex keeps none:
// every conversion then takes the general road, which comes to the same.
#pragma once

#include "nls/charset/conversion/ordinary_runs.h"
#include "nls/env/derived.h"
#include "src/support/bytes.h"

namespace vornik::nls {

enum class RoadKind : u8 {
  General,      // lxgcnvb behind its first checks, for every pair that has no other road
  Runs,         // a run of ordinary characters, and where it stops the general loop; no source of these has a shift
                // state, which the area then must not keep
  Utf8Units,    // Runs between a UTF-8 set and the units of AL16UTF16LE or AL16UTF16 that are in the machine's order
  NativeUnits,  // between a UTF-8 set and set 1000: a run for a short text, else the general road
};

struct Road;

/** Converts as lxgcnvb does, for the road's two sets, a text and a room that are not empty. */
using RoadEntry = u64 (*)(const Road& road, void* dst, u64 dstsize, const void* src, u64 srclen, u16 flags, lxglo* glo);

/** What a set is, as far as the choice of a road goes: its id, item number and flags in one word, and its width. */
struct SetIdentity {
  u64 word;
  u8 width;

  static SetIdentity of(const lxcsobj& cs) { return {load<u64>(&cs.id), cs.width}; }
  bool is_of(const lxcsobj& cs) const { return word == load<u64>(&cs.id) && width == cs.width; }
};

static_assert(offsetof(lxcsobj, flags) + sizeof(lxcsflags) - offsetof(lxcsobj, id) == sizeof(u64));

struct Road {
  const lxcsobj* from;
  const lxcsobj* to;
  SetIdentity from_identity;
  SetIdentity to_identity;
  RoadEntry enter;  // what the caller sets for the kind of road
  RunConverter run;
  RoadKind kind;
  bool drops_odd_byte;     // the source is AL16UTF16 or AL16UTF16LE, whose last odd byte is passed over
  bool decodes;            // NativeUnits: set 1000 is the destination
  u8 characters_per_pair;  // Runs: what a supplementary character counts in the destination's characters
};

/** Roads kept by a table: a window of a few entries from where the two addresses hash to. */
inline constexpr u32 kKeptRoads = 64;
inline constexpr u32 kRoadWindow = 4;

/** States of a kept entry, which once written never changes. */
inline constexpr u32 kRoadEmpty = 0;
inline constexpr u32 kRoadWriting = 1;
inline constexpr u32 kRoadReady = 2;

struct KeptRoad {
  u32 state;  // kRoad...; read and written atomically
  Road road;
};

struct KeptRoads : DerivedBlock {
  static constexpr DerivedKind kKind = DerivedKind::CharsetRoads;
  KeptRoad entries[kKeptRoads];
};

inline u32 road_entry_of(const lxcsobj* from, const lxcsobj* to) {
  constexpr u64 kMix = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio
  const u64 key = (reinterpret_cast<uintptr_t>(from) ^ reinterpret_cast<uintptr_t>(to) << 1) * kMix;
  return static_cast<u32>(key >> (64 - std::bit_width(kKeptRoads - 1)));
}

/** The roads of an area's table; null before the first is kept, and for a table without an annex. */
inline const KeptRoads* kept_roads(const lxglo* area) {
  if (!has_table(area)) return nullptr;
  const SlotAnnex* annex = annex_of(table_of(area), 0);
  return annex == nullptr ? nullptr : find_derived<KeptRoads>(*annex, 0);
}

inline bool leads_between(const KeptRoad& entry, const lxcsobj& from, const lxcsobj& to) {
  const u32 state = std::atomic_ref(const_cast<u32&>(entry.state)).load(std::memory_order_acquire);
  const Road& road = entry.road;
  return state == kRoadReady && road.from == &from && road.to == &to && road.from_identity.is_of(from) &&
         road.to_identity.is_of(to);
}

/** The kept road between two sets further on in the window than its first entry, or null. */
const Road* road_further_on(const KeptRoads& kept, u32 first, const lxcsobj& from, const lxcsobj& to);

/** The kept road between two sets, or null. */
[[gnu::always_inline]] inline const Road* kept_road(const lxcsobj& from, const lxcsobj& to, const lxglo* area) {
  const KeptRoads* kept = kept_roads(area);
  if (kept == nullptr) return nullptr;
  const u32 first = road_entry_of(&from, &to);
  if (leads_between(kept->entries[first], from, to)) [[likely]]
    return &kept->entries[first].road;
  return road_further_on(*kept, first, from, to);
}

/** The road that lxgcnvb takes between two sets. */
Road choose_road(const lxcsobj& from, const lxcsobj& to);

/**
 * Keeps a road in the area's table, making its block on first use; false when the table has no annex, no memory for
 * the block, or no free entry where the road belongs.
 */
bool keep_road(const Road& road, lxglo* area);

}  // namespace vornik::nls
