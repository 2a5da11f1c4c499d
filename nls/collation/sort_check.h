// The loader's check of a sort's contents.
#pragma once

#include "nls/records/sort_object.h"

namespace vornik::nls {

/**
 * True when no lookup in the sort can leave its tables. The object is in the machine's byte order, and its directory
 * has been checked against its size.
 */
bool is_sound(const lxlingobj& sort);

}  // namespace vornik::nls
