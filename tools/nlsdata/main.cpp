// Writes the NLS data files into a directory, and the era file beside it: nlsdata DIRECTORY

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>

#include "tools/nlsdata/data_directory.h"
#include "tools/nlsdata/era_file.h"
#include "tools/nlsdata/families.h"

namespace vornik::nlsdata {
namespace {

// The character sets and sorts must be in `all` before the locales are built, since those look up
// ids there by name.
DataObjects shipped_objects() {
  DataObjects all;
  const auto ship = [&](DataObjects family) { std::ranges::move(family, std::back_inserter(all)); };
  ship(charset_objects());
  ship(sort_objects());
  ship(uca_objects());
  ship(mapping_objects());
  ship(locale_objects(all));
  return all;
}

}  // namespace
}  // namespace vornik::nlsdata

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nlsdata DIRECTORY\n";
    return 2;
  }
  try {
    // The parent is worked out from the path's text alone, so the directory need not exist yet:
    // out/data gives out/. The era file is written before the objects are built, and stays if
    // building them fails.
    vornik::nlsdata::write_era_file((std::filesystem::path(argv[1]) / "..").lexically_normal());
    vornik::nlsdata::write_data_directory(argv[1], vornik::nlsdata::shipped_objects());
  } catch (const std::exception& error) {
    std::cerr << "nlsdata: " << error.what() << '\n';
    return 1;
  }
}
