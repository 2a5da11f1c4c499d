// What the loader checks before the normalisation code may follow a character set's data.
#pragma once

#include "lxcs.h"

namespace vornik::nls::unicode {

/** True when every page, string and state of the normalisation sub-table lies within it. Its directory is trusted. */
bool has_sound_normalisation(const lxcsobj& charset);

}  // namespace vornik::nls::unicode
