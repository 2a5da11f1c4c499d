// The built-in object of set 799.
#pragma once

#include <array>
#include <cstddef>

#include "nls/records/charset_object.h"
#include "nls/records/object_header.h"
#include "nls/records/repertoire_index.h"

/** The fields of lxcsobj before its class table, of which only a few are filled, and the value of each code. */
struct lxdlwkb_image {
  lxobjhdr header;
  u16 id;
  u16 item_number;
  lxcsflags flags;
  u8 before_width[offsetof(lxcsobj, width) - offsetof(lxcsobj, trail_count)];
  u8 width;
  u8 after_width[offsetof(lxcsobj, classes) - offsetof(lxcsobj, last_lead)];
  std::array<u16, vornik::nls::kRepertoireSize> values;
};

static_assert(sizeof(lxdlwkb_image) == 4140 && offsetof(lxdlwkb_image, values) == offsetof(lxcsobj, classes));

namespace vornik::nls {

constexpr lxdlwkb_image repertoire_object() {
  return {.header = built_in_header(LX_OBJECT_CHARSET, sizeof(lxdlwkb_image), 0),
          .id = LXCS_ID_REPERTOIRE_INDEX,
          .item_number = kDefaultItemNumber,
          .flags = LXCS_FLAG_FIXED_WIDTH,
          .width = 2,
          .values = repertoire_values()};
}

inline u32 repertoire_value(u32 code) {
  return lxdlwkb.values[code < kRepertoireSize - 1 ? code : kUnknownRepertoireCode];
}

}  // namespace vornik::nls
