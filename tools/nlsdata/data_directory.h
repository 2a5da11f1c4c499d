#pragma once

#include <filesystem>

#include "nls/records/file_names.h"
#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

/** Writes one data file; its name gets the extension. */
void write_file(const std::filesystem::path& directory, const nls::FileName& name, const Bytes& bytes);

/** Writes a file for each object and the boot file that lists them, and removes the data files of earlier runs. */
void write_data_directory(const std::filesystem::path& directory, DataObjects objects);

}  // namespace vornik::nlsdata
