// The names of NLS data files, without their extension.
#pragma once

#include <array>
#include <cstdio>

#include "nls/records/boot_file.h"

namespace vornik::nls {

inline constexpr const char* kDataFileExtension = ".nlb";

/** The numbers in the names of the two boot files. */
inline constexpr u16 kDataBoot = 1;
inline constexpr u16 kProfileBoot = 2;

using FileName = std::array<char, 16>;

inline FileName boot_file_name(u16 number) {
  FileName name{};
  std::snprintf(name.data(), name.size(), "lx%uboot", number);
  return name;
}

/** "lx", then in hexadecimal the type, four digits of the id and, for a territory's later variants, the position. */
inline FileName object_file_name(u32 type, const lxbootent& entry) {
  const u32 variant = type == LX_OBJECT_TERRITORY ? entry.variant_position() : 0;
  FileName name{};
  // A precision of 0 prints nothing for the value 0.
  std::snprintf(name.data(), name.size(), "lx%x%04x%.0x", type & 0xFU, entry.id(), variant);
  return name;
}

}  // namespace vornik::nls
