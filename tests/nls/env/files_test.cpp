/*
 * Checks where data files are found, how their paths are joined, how a written file takes the
 * place of an old one, and how a callback can supply the bytes instead of the operating system.
 * The environment decides which directory is used, so the tests set a variable or VORNIK_HOME
 * before they open anything. The callback test installs state for its whole process and is
 * therefore run in a new one.
 */
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

TEST(DataFiles, ADirectoryVariableEndsWithASlashOrDoesNotFit) {
  char buffer[8];
  EXPECT_LE(slxldgnv("VOR_NLS10", buffer, sizeof buffer), 0);
  // The result counts the slash but not the terminator. "/a/bcd" takes 6 + 1 + 1 = 8 bytes and
  // just fits; "/a/bcde" would need 9.
  for (const auto& [value, result] :
       {std::pair{"/a/b", 5}, {"/a/b/", 5}, {"/a/bcd", 7}, {"/a/bcde", -1}, {"/a/bcde/", -1}}) {
    const Variable variable("VOR_NLS10", value);
    EXPECT_EQ(slxldgnv("VOR_NLS10", buffer, sizeof buffer), result) << value;
    EXPECT_TRUE(result < 0 || (buffer[result - 1] == '/' && buffer[result] == '\0')) << value;
  }
}

TEST(DataFiles, PathsHaveOneSeparator) {
  char path[32];
  for (const auto& [directory, expected] :
       {std::pair<const char*, const char*>{nullptr, "n.x"}, {"", "n.x"}, {"d", "d/n.x"}, {"d/", "d/n.x"}}) {
    slxcfna(path, directory, "n", ".x");
    EXPECT_STREQ(path, expected);
  }
}

TEST(DataFiles, AnExistingFileIsReplacedOnlyAtClose) {
  const TemporaryFolder folder;
  EXPECT_EQ(slxcfot(folder.path().c_str(), "data", ".nlb", "r"), nullptr);
  for (const auto& [content, before_close] : {std::pair{"one", "one"}, {"two", "one"}}) {
    slxcfhnd* file = slxcfot(folder.path().c_str(), "data", ".nlb", "w");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(write(file->descriptor, content, 3), 3);
    // With no earlier file the bytes go straight to the final name. In the second round "one" must
    // stay readable until the close.
    EXPECT_EQ(read_file(folder / "data.nlb"), before_close);
    EXPECT_EQ(slxcfct(file), 0);
    EXPECT_EQ(read_file(folder / "data.nlb"), content);
    EXPECT_FALSE(std::filesystem::exists(folder / "data.tmp"));
  }
}

TEST(DataFiles, TheOlderReleaseHasADirectoryOfItsOwn) {
  const TemporaryFolder home;
  for (const std::string file : {"lx1boot.nlb", "lx00001.nlb"})
    home.write("nls/data/7qdata/" + file, read_file(kShippedData / file));
  setenv("VORNIK_HOME", home.path().c_str(), 1);
  lxglo area;
  lxinitc(&area, nullptr, lxldini(&lxldcbk7q), 1);
  EXPECT_EQ(area.status, LX_STATUS_OK);
  EXPECT_NE(lxdgetobj(1, LX_OBJECT_LANGUAGE, &area), nullptr);
  EXPECT_EQ(lxdgetobj(2, LX_OBJECT_LANGUAGE, &area), nullptr);
  lxlterm(&area);
  setenv("VORNIK_HOME", VORNIK_BUILD_DIR, 1);
}

const void* serve_shipped_file(const char* path, u32* size) {
  static std::map<std::string, std::string> files;
  // The static map keeps the bytes alive after the return, and adding other paths does not move
  // them.
  const std::string& bytes = files[path] = read_file(kShippedData / std::filesystem::path(path).filename());
  *size = bytes.size();
  return bytes.empty() ? nullptr : bytes.data();
}

void use_served_files() {
  const TemporaryFolder home;
  setenv("VORNIK_HOME", home.path().c_str(), 1);
  const Variable ignored("VOR_NLS10", "/nowhere");
  ASSERT_EQ(lfvini(LFV_MODE_CALLBACK, "nls", nullptr, serve_shipped_file, 0), 0);
  lfvSetOHome(home.path().c_str());
  Nls nls;
  EXPECT_EQ(nls.item(nls.handle("FRENCH"), LX_ITEM_DAY), "dimanche");

  slxcfhnd* file = lxlfopn(&lxldcbk, "lx00001", 0);
  ASSERT_NE(file, nullptr);
  // The seek returns position 25 and the read moves to 26. The failed seek must leave it there, so
  // the remaining length is the file size less 26.
  EXPECT_EQ(slxcfstlfv(file, offsetof(lxobjhdr, magic), LFV_SEEK_SET), 25);
  EXPECT_EQ(slxcfgclfv(file), 'Z');
  EXPECT_EQ(slxcfstlfv(file, 100000, LFV_SEEK_CUR), -1);
  std::string rest(4096, '\0');
  EXPECT_EQ(slxcfrtlfv(rest.data(), 2, 2048, file) + 26U, file_size(kShippedData / "lx00001.nlb"));
  EXPECT_EQ(slxcfgclfv(file), -1);
  EXPECT_EQ(slxcfct(file), 0);

  // The temporary file comes from the operating system even so.
  const std::string target = home.write("old.nlb", "old");
  EXPECT_EQ(slxcfct(slxcfot(home.path().c_str(), "old", ".nlb", "w")), 0);
  EXPECT_EQ(read_file(target), "");
}

TEST(DataFiles, TheVirtualFileLayerCanServeThem) { in_new_process(use_served_files); }

}  // namespace
}  // namespace vornik::test
