#pragma once

#include "lxcs.h"

namespace vornik::nls {

/**
 * Whether every lookup and conversion can follow a loaded character-set object without leaving it or the character
 * that it is given. The object's directory has been checked.
 */
bool is_sound(const lxcsobj& cs);

}  // namespace vornik::nls
