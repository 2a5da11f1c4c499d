// The boot file: the directory of all data objects, kept whole in slot 0 of the object table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "nls/records/object_header.h"

namespace vornik::nls {

inline constexpr u8 kBootMagic = 0xA5;

/** Bits of lxboot::origin. With either, the table's objects are plain blocks of the allocate callback. */
inline constexpr u32 kBootTemplate = 0x1;
inline constexpr u32 kBootDefaultsOnly = 0x2;
/** Set on a table that lxlinit made, which has an annex of derived data behind its slots (nls/env/derived.h). */
inline constexpr u32 kBootAnnexed = 0x4;

/** The object table has a slot for the eras of each user calendar after those of the boot entries. */
inline constexpr u32 kEraSlots = 7;

}  // namespace vornik::nls

/** Entry i describes slot i of the object table. Within a section the entries are sorted by id. */
struct lxbootent {
  u32 size;
  u16 type;
  u16 tagged_id;  // the id, with two attribute bits on top
  u8 name_size;   // counts the terminating zero
  char name_text[29];
  u8 language;  // a territory's variant: the language it belongs to
  u8 variant;   // high nibble: its position among the entries that share its id; low nibble: their number less one

  constexpr u16 id() const { return tagged_id & LX_ID_MASK; }
  constexpr u32 variant_position() const { return variant >> 4U; }
  constexpr u32 further_variants() const { return variant & 0xFU; }
  constexpr std::string_view name() const { return {name_text, name_size == 0 ? 0 : name_size - size_t{1}}; }
};

/** The header, which the entries follow. */
struct lxboot {
  u32 version;
  u32 second_version;
  u32 size;
  u32 second_size;
  u32 origin;
  u16 starts[LX_OBJECT_SECTIONS + 1];  // the first entry of each type, then the number of entries
  u16 spare_word;
  u8 magic;
  u8 flags;
  u8 spare_bytes[2];

  constexpr u16 count() const { return starts[LX_OBJECT_SECTIONS]; }
  constexpr u16 first(u32 type) const { return starts[type]; }
  constexpr u16 end(u32 type) const { return starts[type + 1]; }
  constexpr bool holds(u32 type, u32 index) const { return index >= first(type) && index < end(type); }
  constexpr u32 table_slots() const { return count() + vornik::nls::kEraSlots; }

  /** The sections lie in order behind entry 0, the boot's own, and a 16-bit index reaches every slot of the table. */
  constexpr bool is_loadable() const {
    return magic == vornik::nls::kBootMagic && version >= vornik::nls::kFileVersion && first(0) >= 1 &&
           std::ranges::is_sorted(starts) && table_slots() <= UINT16_MAX;
  }

  std::span<const lxbootent> entries() const { return {reinterpret_cast<const lxbootent*>(this + 1), count()}; }
  std::span<lxbootent> entries() { return {reinterpret_cast<lxbootent*>(this + 1), count()}; }
  const lxbootent& entry(u32 index) const { return entries()[index]; }
};

static_assert(sizeof(lxbootent) == 40 && offsetof(lxbootent, language) == 38);
static_assert(sizeof(lxboot) == 48 && offsetof(lxboot, starts) == 20 && offsetof(lxboot, magic) == 44);

namespace vornik::nls {

/** An entry without variants. The name must leave room for its terminator. */
constexpr lxbootent boot_entry(lxobjtype type, u16 id, std::string_view name, u32 size) {
  lxbootent entry{};
  entry.size = size;
  entry.type = static_cast<u16>(type);
  entry.tagged_id = id;
  entry.name_size = static_cast<u8>(name.size() + 1);
  std::copy_n(name.begin(), std::min(name.size(), sizeof entry.name_text - 1), entry.name_text);
  return entry;
}

}  // namespace vornik::nls
