#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temporary_folder.h"

namespace vornik::test {

inline constexpr const char* kAl16Utf16File = "lx207d0.nlb";

/** Gives the library a data directory of its own, whose files a test may damage. */
class DamagedData : public testing::Test {
 protected:
  DamagedData() {
    std::filesystem::copy(VORNIK_BUILD_DIR "/nls/data", folder_.path());
    setenv("VOR_NLS10", folder_.path().c_str(), 1);
  }
  ~DamagedData() override { unsetenv("VOR_NLS10"); }

  TemporaryFolder folder_;
};

}  // namespace vornik::test
