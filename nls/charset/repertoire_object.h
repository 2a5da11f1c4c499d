// The built-in object of set 799.
#pragma once

#include <array>
#include <cstddef>

#include "nls/records/charset_object.h"
#include "nls/records/object_header.h"
#include "nls/records/repertoire_index.h"

/** The value of each code takes the place of the class table. */
struct lxdlwkb_image {
  vornik::nls::CharsetHead head;
  std::array<u16, vornik::nls::kRepertoireSize> values;
};

static_assert(sizeof(lxdlwkb_image) == 4140 && offsetof(lxdlwkb_image, values) == offsetof(lxcsobj, classes));

namespace vornik::nls {

constexpr lxdlwkb_image repertoire_object() {
  return {two_byte_head(LXCS_ID_REPERTOIRE_INDEX, sizeof(lxdlwkb_image)), repertoire_values()};
}

inline u32 repertoire_value(u32 code) {
  return lxdlwkb.values[code < kRepertoireSize - 1 ? code : kUnknownRepertoireCode];
}

}  // namespace vornik::nls
