#pragma once

#include <filesystem>

namespace vornik::nlsdata {

/** Writes the Japanese eras that began after the last one that the library has built in. */
void write_era_file(const std::filesystem::path& directory);

}  // namespace vornik::nlsdata
