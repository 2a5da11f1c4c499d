// What the builders and changers of handles share beyond the exported setters.
#pragma once

#include "nls/env/objects.h"

namespace vornik::nls {

/** Sets the bits of `mask` in `word`, or clears them. */
inline void assign_bits(u32& word, u32 mask, bool on) { word = on ? word | mask : word & ~mask; }

/** The object at an index that came from a caller, and so may belong to another type or to none. */
template <class Object>
const Object* checked_object(u16 index, lxobjtype type, lxglo* area) {
  if (!boot_of(area).holds(type, index)) return fail<const Object*>(area, LX_STATUS_LOAD_FAILED);
  return object_at<Object>(index, type, area);
}

/** False when the language cannot be loaded. */
bool set_date_language(u16 index, lxhnd* handle, lxglo* area);

}  // namespace vornik::nls
