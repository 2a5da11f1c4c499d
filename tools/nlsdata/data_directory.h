#pragma once

#include <filesystem>

#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

/** Writes a file for each object and the boot file that lists them, and removes the data files of earlier runs. */
void write_data_directory(const std::filesystem::path& directory, DataObjects objects);

}  // namespace vornik::nlsdata
