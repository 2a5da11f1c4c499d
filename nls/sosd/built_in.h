// The shapes of the built-in objects.
#pragma once

#include <array>

#include "nls/records/america.h"
#include "nls/records/boot_file.h"
#include "nls/records/charset_object.h"
#include "slx.h"

// The smaller directory. Slot 0 stays blank, and one slot each follows for the language, the
// territory and the character set.
struct lxdlbot_image {
  lxboot header;
  std::array<lxbootent, 4> entries;
};

struct slxdflbot_image {
  lxboot header;
  std::array<lxbootent, SLX_LIST_SLOTS> entries;
};

struct lxdllan_image {
  lxlangobj record;
  std::array<u8, 500> texts;
};

struct lxdlter_image {
  lxterrobj record;
  std::array<u8, 368> texts;
};

// The offsets in page_entries count from the start of page_entries itself, so pages must follow it
// directly and name must come after pages. Reordering these fields breaks the lookups as well as
// the offsets that the record keeps.
struct lxdlchr_image {
  lxcsobj record;
  std::array<vornik::nls::PageEntry, vornik::nls::kByteValues> page_entries;
  std::array<std::array<u8, vornik::nls::kByteValues>, 4> pages;
  std::array<char, 12> name;
};

struct lxdlucs_image {
  vornik::nls::CharsetHead head;
};

struct lxdlutf16le_image {
  vornik::nls::CharsetHead head;
  std::array<u16, vornik::nls::kByteValues> classes;
};

struct lxd2022arr_image {
  std::array<vornik::nls::CompositeObject, 4> sets;
};

// These sizes also go into the object headers and directory entries, so a changed field or new
// padding has to stop the build here.
static_assert(sizeof(lxdlbot_image) == 208 && sizeof(slxdflbot_image) == 20408 && sizeof(lxdllan_image) == 824);
static_assert(sizeof(lxdlter_image) == 596 && sizeof(lxdlchr_image) == 5560 && sizeof(lxdlutf16le_image) == 652);

namespace vornik::nls {

/** The object that serves a type when there are no data files. */
struct DefaultObject {
  // Points at the constant image itself; nothing is copied and nobody frees it.
  const void* image;
  lxbootent entry;
};

/** By type. */
inline constexpr std::array<DefaultObject, 3> kDefaultObjects{{
    {__builtin_addressof(lxdllan), boot_entry(LX_OBJECT_LANGUAGE, kDefaultId, "AMERICAN", sizeof(lxdllan_image))},
    {__builtin_addressof(lxdlter), boot_entry(LX_OBJECT_TERRITORY, kDefaultId, "AMERICA", sizeof(lxdlter_image))},
    {__builtin_addressof(lxdlchr), boot_entry(LX_OBJECT_CHARSET, kDefaultId, "US7ASCII", sizeof(lxdlchr_image))},
}};

}  // namespace vornik::nls
