// Making objects usable that were written in the other byte order or in EBCDIC.
#pragma once

#include "nls/env/object_check.h"

namespace vornik::nls {

/** These three take an object whose fixed fields have been reversed and whose directory has been checked. */
void reverse_charset_slots(Region object, const Directory& directory);
void reverse_sort_slots(Region object, const Directory& directory);
void reverse_auxiliary_slots(const Directory& directory);

/** Translates the texts in the tables of an auxiliary object, and sorts those whose order changes with that. */
void translate_auxiliary_slots(const Directory& directory);

/** Translates the text at the start of a region from EBCDIC, up to a zero byte or the region's end. */
void translate_text(Region text);

}  // namespace vornik::nls
