#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "slf.h"
#include "ssosw.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temporary_folder.h"

/** What an attacker does between the opener's check and its open. */
static std::function<void()> before_next_open;

extern "C" i32 ssOswOpen(const char* path, i32 flags, ...) {
  if (before_next_open) std::exchange(before_next_open, nullptr)();
  return ss_osw_wopen(path, flags, 0600);
}

namespace vornik::test {
namespace {

namespace fs = std::filesystem;

class FileOpener : public testing::Test {
 protected:
  ~FileOpener() override { EXPECT_EQ(live_blocks(), blocks_); }

  slffile* open(const std::string& name, const std::string& directory, u32 access = SLF_ACCESS_READ, u32 options = 0) {
    err = {};
    return SlfFopen2(name.c_str(), directory.c_str(), access, options, SLF_STREAM_FILE, &err, 0);
  }

  /** Opens a file and closes it again; tells why that was refused. */
  std::string refusal(const std::string& name, const std::string& directory, u32 access = SLF_ACCESS_READ,
                      u32 options = 0) {
    if (slffile* file = open(name, directory, access, options)) return SlfFclose(file, &err) == 0 ? "" : "not closed";
    return std::to_string(err.code) + " " + err.text + " " + err.tag;
  }

  TemporaryFolder folder;
  slosrec err{};

 private:
  long blocks_ = live_blocks();
};

TEST_F(FileOpener, RefusesPathsThatCouldHaveBeenRedirected) {
  const std::string home = folder.path();
  folder.write("real/a..b", "");
  fs::create_symlink(folder.write("target", ""), folder / "soft");
  fs::create_hard_link(folder.write("twin", ""), folder / "hard");
  fs::create_directory_symlink(folder / "real", folder / "linked");

  EXPECT_EQ(refusal("a..b", home + "//real/", SLF_ACCESS_READ, SLF_OPTION_CHECK_DIRECTORY), "");
  EXPECT_EQ(refusal("a..b", home + "/linked"), "");
  EXPECT_EQ(refusal("a..b", home + "/linked", SLF_ACCESS_READ, SLF_OPTION_CHECK_DIRECTORY),
            "-9 soft link in path slsfopen4");
  EXPECT_EQ(refusal("target", home + "/real/.."), "-9 parent directory references exis slsfopen2");
  EXPECT_EQ(refusal("..x", ""), "-9 parent directory references exis slsfopen2");
  EXPECT_STREQ(err.further_text, "parent directory references exist");
  EXPECT_EQ(refusal("soft", home), "-9 soft link detected slsfopen4");
  EXPECT_EQ(refusal("hard", home), "-9 hard links detected slsfopen5");
  EXPECT_EQ(refusal("missing", home), "-5 open failed SlfFopen1");
  EXPECT_EQ(refusal(std::string(1021, 'n'), "d/"), "-11 file name too long SlfFopen");
}

TEST_F(FileOpener, ALinkPlantedAfterTheCheckHarmsNothing) {
  const std::string secret = folder.write("secret", "precious");
  const std::string victim = folder / "victim";
  for (const bool exists : {false, true}) {
    for (const auto plant : {link, symlink}) {
      fs::remove(victim);
      if (exists) folder.write("victim", "old");
      before_next_open = [&] {
        fs::remove(victim);
        ASSERT_EQ(plant(secret.c_str(), victim.c_str()), 0);
      };
      EXPECT_NE(refusal("victim", folder.path(), SLF_ACCESS_WRITE), "");
      EXPECT_EQ(read_file(secret), "precious");
    }
  }
}

TEST_F(FileOpener, CreatesTruncatesAppendsAndReads) {
  for (const auto& [options, line] : {std::pair{0, "too long\n"}, {0, "one\n"}, {SLF_OPTION_APPEND, "two\n"}}) {
    slffile* file = open("log", folder.path(), SLF_ACCESS_WRITE, options);
    ASSERT_NE(file, nullptr);
    std::fputs(line, static_cast<FILE*>(file->file));
    EXPECT_EQ(SlfFclose(file, &err), 0);
  }
  slffile* file = open("log", folder.path());
  std::string text;
  char line[8];
  while (SlfFgts(file, line, sizeof line, &err) == 0) text += line;
  EXPECT_EQ(text, "one\ntwo\n");
  EXPECT_EQ(SlfFgts(file, line, sizeof line, &err), SLF_END_OF_FILE);
  SlfFclose(file, &err);
}

TEST_F(FileOpener, AfterAFailedCloseTheSecondFreesTheHandle) {
  slffile* file = open("log", folder.path(), SLF_ACCESS_WRITE);
  close(fileno(static_cast<FILE*>(file->file)));
  EXPECT_EQ(SlfFclose(file, &err), -1);
  EXPECT_EQ(err.code, SLOS_BAD_STREAM);
  EXPECT_EQ(SlfFclose(file, &err), 0);
}

TEST_F(FileOpener, StandardStreamsStayOpen) {
  EXPECT_EQ(SlfFclose(SlfFopen2(nullptr, nullptr, SLF_ACCESS_WRITE, 0, SLF_STREAM_STDOUT, &err, 0), &err), 0);
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
}

TEST_F(FileOpener, BuildsFullNames) {
  char name[15];
  EXPECT_EQ(Slfgfn("lx1boot", "/d", "nlb", 0, name, sizeof name, &err), 0);
  EXPECT_STREQ(name, "/d/lx1boot.nlb");
  EXPECT_EQ(Slfgfn("lx1boot", "/d", "nlb", 0, name, sizeof name - 1, &err), -1);
  EXPECT_STREQ(err.text, "Buffer too short");
}

}  // namespace
}  // namespace vornik::test
