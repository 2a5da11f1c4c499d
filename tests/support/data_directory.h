// A data directory whose files a test may damage or remove.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/environment.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {

inline const std::filesystem::path kShippedData = VORNIK_BUILD_DIR "/nls/data";
inline const std::string kBootFile = "lx1boot.nlb";
inline const std::string kAl16Utf16File = "lx207d0.nlb";

/** A file's bytes with one bit changed. Bits beyond the seventh lie in the bytes that follow. */
inline std::string flipped(std::string file, size_t byte, size_t bit) {
  file.at(byte + bit / 8) ^= static_cast<char>(1 << bit % 8);
  return file;
}

/** Stands in for the shipped data directory, whose files it has until they are replaced. */
class DataDirectory {
 public:
  DataDirectory() {
    for (const auto& file : std::filesystem::directory_iterator(kShippedData))
      std::filesystem::create_symlink(file.path(), folder_ / file.path().filename().string());
  }

  void remove(const std::string& file) const { std::filesystem::remove(folder_ / file); }
  void replace(const std::string& file, std::string_view bytes) const {
    remove(file);
    folder_.write(file, bytes);
  }

 private:
  TemporaryFolder folder_;
  Variable variable_{"VOR_NLS10", folder_.path()};
};

}  // namespace vornik::test
