// This program is a host that puts its own allocator and its own open() under the library.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "slf.h"
#include "slts.h"
#include "ssosw.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temporary_folder.h"

static std::string last_opened;

extern "C" i32 ssOswOpen(const char* path, i32 /*flags*/, ...) {
  last_opened = path;
  errno = EACCES;
  return -1;
}

namespace vornik::test {

TEST(ReplacedWrappers, TheLibraryAllocatesThroughTheHost) {
  sltstid id = nullptr;
  ASSERT_EQ(sltstidinit(nullptr, &id), 0);
  EXPECT_EQ(live_blocks(), 1);
  sltstiddestroy(nullptr, &id);
  EXPECT_EQ(live_blocks(), 0);
}

TEST(ReplacedWrappers, TheLibraryOpensThroughTheHost) {
  const TemporaryFolder folder;
  const std::string path = folder.write("settings", "x");
  slosrec err{};
  EXPECT_EQ(SlfFopen2(path.c_str(), nullptr, SLF_ACCESS_READ, 0, SLF_STREAM_FILE, &err, 0), nullptr);
  EXPECT_EQ(last_opened, path);
  EXPECT_EQ(err.code, SLOS_PERMISSION_DENIED);
}

// The linker gives a program its own copy of each variable that it names, and the library has to use that copy.
TEST(ExportedVariables, AreSharedWithTheHost) {
  slts_runmode = SLTS_RUNMODE_PER_THREAD;
  slts_set_running_status(SLTS_STATUS_UNMANAGED);
  EXPECT_EQ(sltsini(), nullptr);
  slts_runmode = SLTS_RUNMODE_PROCESS;
}

}  // namespace vornik::test
