#include "nls/charset/conversion/roads.h"

#include "nls/charset/conversion/encoding.h"

namespace vornik::nls {
namespace {

bool is_utf8(const lxcsobj& cs) { return cs.id == LXCS_ID_AL32UTF8 || cs.id == LXCS_ID_UTF8; }

/** AL16UTF16LE or AL16UTF16, whichever is in the machine's order: the one whose units the short loops write. */
bool has_native_units(const lxcsobj& cs) {
  return cs.id == (std::endian::native == std::endian::little ? LXCS_ID_AL16UTF16LE : LXCS_ID_AL16UTF16);
}

/** Between UTF-8 and units in the machine's order, the general road has the kernels for a run. */
bool has_units_road(const lxcsobj& from, const lxcsobj& to) {
  // Units take their pairs to UTF-8 only where the reader joins them, as it does for the units of this order.
  return (is_utf8(from) && has_native_units(to)) || (has_native_units(from) && is_utf8(to) && keeps_pairs(from, to));
}

/** Whether lxgcnvb hands the pair to a loop of its own before it reaches the general loop of plain sets. */
bool has_own_loop(const lxcsobj& from, const lxcsobj& to) {
  const auto either = [&](auto test) { return test(from) || test(to); };
  return &from == &to || either(is_composite) || either(is_jis) || either(is_gb18030) || either(is_repertoire_index);
}

}  // namespace

Road choose_road(const lxcsobj& from, const lxcsobj& to) {
  Road road{};
  road.from = &from;
  road.to = &to;
  road.from_identity = SetIdentity::of(from);
  road.to_identity = SetIdentity::of(to);
  road.kind = RoadKind::General;
  if (has_own_loop(from, to)) return road;
  if (is_native_utf16(from) || is_native_utf16(to)) {
    if (is_utf8(from) || is_utf8(to)) road.kind = RoadKind::NativeUnits;
    road.decodes = is_native_utf16(to);
    return road;
  }
  if (const RunConverter run = ordinary_run_between(Encoding(from), Encoding(to), keeps_pairs(from, to))) {
    road.kind = has_units_road(from, to) ? RoadKind::Utf8Units : RoadKind::Runs;
    road.run = run;
    road.drops_odd_byte = is_ordered_utf16(from);
    road.decodes = is_ordered_utf16(to);
  }
  if (road.run != nullptr) road.characters_per_pair = static_cast<u8>(Encoding(to).weight(4));
  return road;
}

const Road* road_further_on(const KeptRoads& kept, u32 first, const lxcsobj& from, const lxcsobj& to) {
  for (u32 step = 1; step < kRoadWindow; ++step) {
    const KeptRoad& entry = kept.entries[(first + step) % kKeptRoads];
    if (leads_between(entry, from, to)) return &entry.road;
  }
  return nullptr;
}

bool keep_road(const Road& road, lxglo* area) {
  if (!has_table(area)) return false;
  auto* kept = const_cast<KeptRoads*>(derived<KeptRoads>(area, 0, 0, [] { return new_derived<KeptRoads>(0); }));
  if (kept == nullptr) return false;
  const u32 first = road_entry_of(road.from, road.to);
  for (u32 step = 0; step < kRoadWindow; ++step) {
    KeptRoad& entry = kept->entries[(first + step) % kKeptRoads];
    u32 state = kRoadEmpty;
    if (!std::atomic_ref(entry.state).compare_exchange_strong(state, kRoadWriting, std::memory_order_relaxed)) continue;
    entry.road = road;
    std::atomic_ref(entry.state).store(kRoadReady, std::memory_order_release);
    return true;
  }
  return false;
}

}  // namespace vornik::nls
