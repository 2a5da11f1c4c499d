// The loader's check of a mapping object's contents.
#pragma once

#include "nls/records/mapping_object.h"

namespace vornik::nls {

/**
 * True when the object is the one of that id (LX_ID_BASE_LETTERS or LX_ID_CASE_FOLDING) and no lookup in it can leave
 * its tables. It is in the machine's byte order, its offsets do not decrease, and its header has its true size.
 */
bool is_sound(const lxauxmap& map, u32 id);

}  // namespace vornik::nls
