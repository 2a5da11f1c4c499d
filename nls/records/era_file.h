// The era file of a calendar, in the machine's byte order: a header, the eras, then the deviations.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "lxe.h"

namespace vornik::nls {

inline constexpr u32 kEraFileMagic = 0x00BC614E;

struct EraRecord {
  std::array<std::array<char, LXE_ERA_NAME_SIZE>, LXE_ERA_NAMES> names;
  std::array<u8, LXE_ERA_NAMES> lengths;
  i32 first_day;
  i32 last_day;  // 0 while the era runs

  bool is_sound() const { return std::ranges::max(lengths) < LXE_ERA_NAME_SIZE; }
  bool holds(i32 day) const { return first_day <= day && (last_day == 0 || day <= last_day); }

  /** Of a sound record. */
  std::string_view name(size_t which) const { return {names[which].data(), lengths[which]}; }

  void set_name(size_t which, std::string_view text) {
    lengths[which] = static_cast<u8>(std::min<size_t>(text.size(), LXE_ERA_NAME_SIZE - 1));
    *std::copy_n(text.data(), lengths[which], names[which].data()) = '\0';
  }
};

/** The header. The whole file, read as it is, is the calendar's era object. */
struct lxecalfile {
  u32 magic;
  u16 era_count;
  u16 deviation_count;

  static u32 era_offset(u32 index) { return sizeof(lxecalfile) + index * sizeof(EraRecord); }
  u32 size() const { return era_offset(era_count) + deviation_count * sizeof(lxedeviation); }

  /** Of an era object. */
  std::span<const lxedeviation> deviations() const {
    const u8* start = reinterpret_cast<const u8*>(this) + era_offset(era_count);
    return {reinterpret_cast<const lxedeviation*>(start), deviation_count};
  }
};

static_assert(sizeof(lxecalfile) == 8 && sizeof(EraRecord) == 136 && offsetof(EraRecord, first_day) == 128);

}  // namespace vornik::nls
