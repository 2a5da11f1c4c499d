// What all NLS data files share: version, flags, and the header of a data object.
#pragma once

#include <cstddef>

#include "lx.h"

namespace vornik::nls {

/** The version that data files are written with, and the oldest that is loaded. */
inline constexpr u32 kFileVersion = 0x02100000;

/** Bits of a file's flag byte. */
inline constexpr u8 kFileAscii = 0x01;  // clear: names and texts are EBCDIC
inline constexpr u8 kFileBigEndian = 0x10;

inline constexpr u8 kObjectMagic = 'Z';

/** Most objects divide their data into 47 slots by 48 offsets; the last slot holds the object's name. */
inline constexpr size_t kOffsetCount = 48;
inline constexpr size_t kNameSlot = 46;

/** Built-in objects never pass through the loader, whose checks they would fail; their flags say nothing about them. */
inline constexpr u32 kBuiltInVersion = 0x01100000;
inline constexpr u32 kBuiltInSecondVersion = 0x0B100000;
inline constexpr u8 kBuiltInFlags = kFileAscii | kFileBigEndian;

/** The header of an object in a data file of this machine. */
constexpr lxobjhdr file_header(lxobjtype kind, u32 size, u32 data_length) {
  lxobjhdr header{};
  header.version = kFileVersion;
  header.size = size;
  header.data_length = data_length;
  header.kind = static_cast<u16>(kind);
  header.magic = kObjectMagic;
  header.flags = kFileAscii;
  return header;
}

/** The header of a built-in object. */
constexpr lxobjhdr built_in_header(lxobjtype kind, u32 size, u32 data_length) {
  lxobjhdr header = file_header(kind, size, data_length);
  header.version = kBuiltInVersion;
  header.second_version = kBuiltInSecondVersion;
  header.flags = kBuiltInFlags;
  return header;
}

}  // namespace vornik::nls
