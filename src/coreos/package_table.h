#pragma once

#include <optional>

#include "lpm.h"

namespace vornik::core {

/** The descriptor of a package, whatever the letter case. Its texts are terminated and last until shutdown. */
std::optional<lpmpkgdesc> find_descriptor(slpmblock& table, const char* name, u64 length);

}  // namespace vornik::core
