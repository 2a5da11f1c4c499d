#include "nls/charset/conversion/roads.h"

#include "nls/charset/conversion/encoding.h"

namespace vornik::nls {
namespace {

bool is_utf8(const lxcsobj& cs) { return cs.id == LXCS_ID_AL32UTF8 || cs.id == LXCS_ID_UTF8; }

/** AL16UTF16LE or AL16UTF16, whichever is in the machine's order: the one whose units the short loops write. */
bool has_native_units(const lxcsobj& cs) {
  return cs.id == (std::endian::native == std::endian::little ? LXCS_ID_AL16UTF16LE : LXCS_ID_AL16UTF16);
}

Run utf8_to_native_units(const lxcsobj& from, const u8* source, u64 size, const lxcsobj&, u8* out, u64 room) {
  return utf8_to_units(from, source, size, out, room);
}

Run native_units_to_utf8(const lxcsobj&, const u8* source, u64 size, const lxcsobj& to, u8* out, u64 room) {
  return units_to_utf8(to, source, size, out, room);
}

/**
 * The run of the general road, where the two sets have one. Between UTF-8 and units in the machine's order, the same
 * kernels behind a plain loop for short texts, which converts the same characters and stops where they stop.
 */
RunConverter run_between(const lxcsobj& from, const lxcsobj& to) {
  const bool pairs = keeps_pairs(from, to);
  const RunConverter run = ordinary_run_between(Encoding(from), Encoding(to), pairs);
  if (run == nullptr) return nullptr;
  if (is_utf8(from) && has_native_units(to)) return utf8_to_native_units;
  // Units take their pairs to UTF-8 only where the reader joins them, as it does for the units of this order.
  if (has_native_units(from) && is_utf8(to) && pairs) return native_units_to_utf8;
  return run;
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
  road.from_identity = identity_of(from);
  road.to_identity = identity_of(to);
  road.kind = RoadKind::General;
  if (const PlainRoad plain = plain_road(from, to); plain.run != nullptr) {
    road.kind = RoadKind::Runs;
    road.run = plain.run;
    road.flat = plain.flat;
    road.goes_on_as_gb18030 = is_gb18030(from) || is_gb18030(to);
  } else if (has_own_loop(from, to)) {
    return road;
  } else if (is_native_utf16(from) || is_native_utf16(to)) {
    if (is_utf8(from) || is_utf8(to)) road.kind = RoadKind::NativeUnits;
    road.decodes = is_native_utf16(to);
    return road;
  } else if (const RunConverter run = run_between(from, to); run != nullptr) {
    road.kind = RoadKind::Runs;
    road.run = run;
    road.drops_odd_byte = is_ordered_utf16(from);
  }
  if (road.kind == RoadKind::Runs) road.characters_per_pair = static_cast<u8>(Encoding(to).weight(4));
  return road;
}

bool keep_road(const Road& road, lxglo* area) {
  if (!has_table(area)) return false;
  auto* kept = const_cast<KeptRoads*>(derived<KeptRoads>(area, 0, DerivedKind::ConversionRoads, 0, [] {
    return static_cast<KeptRoads*>(new_derived(DerivedKind::ConversionRoads, 0, sizeof(KeptRoads)));
  }));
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
