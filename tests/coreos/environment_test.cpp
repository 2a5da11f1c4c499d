// The library reads its files once, so each test needs the process of its own that CTest gives it.

#include <gtest/gtest.h>

#include "slz.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

/** The answer, or "result/code/location". */
std::string outcome(i32 result, const slerr& err, const std::string& buffer) {
  if (result >= 0) return buffer.substr(0, result);
  return std::to_string(result) + "/" + std::to_string(err.code) + "/" + std::to_string(err.info[1]);
}

std::string variable(std::string_view name, size_t size = 64, u32 flags = 0) {
  slerr err{};
  std::string buffer(size + 1, '#');
  const i32 result = slzgetevar(&err, name.data(), name.size(), buffer.data(), size, flags);
  EXPECT_EQ(buffer[std::max(result, 0)], '#');
  return outcome(result, err, buffer);
}

std::string directory(decltype(slzgetohvorbase)* look_up, const std::string& home, size_t size = 300) {
  slerr err{};
  std::string buffer(size, '#');
  const i32 result = look_up(&err, home.empty() ? nullptr : home.data(), home.size(), buffer.data(), size);
  EXPECT_TRUE(result < 0 || buffer[result] == '\0');
  return outcome(result, err, buffer);
}

TEST(Variables, AreCopiedWithoutATerminator) {
  slerr err{};
  ASSERT_EQ(slzsetevar(&err, "A-", 1, "B-", 1), 1);
  setenv("B", "value", 1);
  setenv("EMPTY", "", 1);
  setenv("LOOP", "LOOP", 1);
  EXPECT_EQ(variable(std::string_view{"AB", 1}), "B");
  EXPECT_EQ(variable("A", 64, SLZ_FOLLOW_NAMES), "value");
  EXPECT_EQ(variable("LOOP", 64, SLZ_FOLLOW_NAMES), "-2/21100/0");
  EXPECT_EQ(variable("B", 5), "value");
  EXPECT_EQ(variable("B", 4), "-2/21101/0");
  EXPECT_EQ(variable("EMPTY"), "-1/21104/0");
  EXPECT_EQ(variable(""), "-2/21100/0");
  EXPECT_EQ(variable(std::string(32, 'N')), "-2/21101/0");
}

TEST(Variables, OnlyListedOnesComeFromTheHomesFile) {
  const TemporaryFolder home;
  home.write("env.vor", "#" + std::string(542, '-') + "ZKV_ADMIN=/tail/of/a/comment\nZKV_ADMIN=\nOTHER=/x\n" +
                            "  ZKV_ADMIN = /net/adm  # comment\nZKV_ADMIN=/second\n");
  unsetenv("VORNIK_HOME");
  EXPECT_EQ(variable("ZKV_ADMIN"), "-1/21104/0");
  setenv("VORNIK_HOME", home.path().c_str(), 1);
  EXPECT_EQ(variable("ZKV_ADMIN"), "/net/adm");
  EXPECT_EQ(variable("ZKV_ADMIN", 3), "-2/21100/0");
  EXPECT_EQ(variable("OTHER"), "-1/21104/0");

  home.write("env.vor", "ZKV_ADMIN=/new");
  EXPECT_EQ(variable("ZKV_ADMIN"), "/net/adm");
  u32 code = 0;
  char value[4];
  EXPECT_EQ(slzgetevarf_ohome(home.path().data(), home.path().size(), &code, "ZKV_ADMIN", 9, value, sizeof value), 4);
}

TEST(Directories, TheBaseComesFromTheLastLineOfTheHome) {
  const TemporaryFolder folder;
  const std::string home = folder / "h1";
  const std::pair<std::string, std::string> cases[] = {
      {home + ":/base:h1:x", "/base"},
      {home + "/:/base:  # comment", "/base"},
      {home + ":/base:h1", "/base:h1"},
      {home + ":/old\n" + home + ":/new\n" + home + "0:/neighbour", "/new"},
      {home + ":/base::x", "-1/8275/4"},
      {home + "0:/neighbour", "-1/8275/4"},
      {home + ":/" + std::string(300, 'b'), "-2/7204/7"},
  };
  EXPECT_EQ(directory(slzgetohvorbase, home), "-1/7204/6");
  for (const auto& [table, expected] : cases) {
    folder.write("h1/install/vorbasetab", table);
    EXPECT_EQ(directory(slzgetohvorbase, home + "/"), expected) << table;
  }
  EXPECT_EQ(directory(slzgetohvorbase, "/"), "-2/7202/0");
}

TEST(Directories, TheOwnHomeIsCachedAndUnharmedByOtherLookups) {
  const TemporaryFolder home;
  home.write("install/vorbasetab", home.path() + ":/base");
  setenv("VORNIK_HOME", home.path().c_str(), 1);
  EXPECT_EQ(directory(slzgetohvorbase, "/no/such/home"), "-1/7204/6");
  EXPECT_EQ(directory(slzgetohvorbase, ""), "/base");
  EXPECT_EQ(directory(slzgetohvorbasehome, "", 3), "-2/7204/12");
  EXPECT_EQ(directory(slzgetohvorbasehome, ""), home.path());
  setenv("VORNIK_HOME", "/elsewhere", 1);
  EXPECT_EQ(directory(slzgetohvorbase, ""), "/base");
  EXPECT_EQ(directory(slzgetohvorbasehome, ""), home.path());
  EXPECT_EQ(directory(slzgetohvorbasehome, "", 3), "-1/7204/9");
}

TEST(Directories, WithoutATableTheVariablesAnswer) {
  setenv("VORNIK_HOME", "/no/such/home", 1);
  EXPECT_EQ(directory(slzgetohvorbase, ""), "-1/8275/0");
  setenv("VORNIK_BASE", "/base", 1);
  EXPECT_EQ(directory(slzgetohvorbase, ""), "/base");
  EXPECT_EQ(directory(slzgetohvorbase, "", 5), "-2/7202/0");
  EXPECT_EQ(directory(slzgetohvorbaseconfig, ""), "/no/such/home");
  EXPECT_EQ(directory(slzgetohvorbaseconfig, "/srv/h1"), "/srv/h1");
  EXPECT_EQ(directory(slzgetohvorbaseconfig, "/srv/h1", 7), "-2/7204/8");
  EXPECT_EQ(directory(slzgetohvorbasehome, "/srv/h1", 7), "-1/7204/10");
}

TEST(Directories, NoHomeIsLongerThanTheirLimit) {
  const std::string home = "/" + std::string(1023, 'h');
  setenv("VORNIK_HOME", home.c_str(), 1);
  EXPECT_EQ(directory(slzgetohvorbasehome, "", 2000), "-2/7204/13");
  EXPECT_EQ(directory(slzgetohvorbaseconfig, "", 2000), "-2/7204/11");
  EXPECT_EQ(directory(slzgetohvorbasehome, home, 2000), "-1/7204/11");
  EXPECT_EQ(directory(slzgetohvorbaseconfig, home, 2000), "-2/7204/9");
  slerr err{};
  char buffer[2000];
  EXPECT_EQ(slzgetohvorbasehome(&err, nullptr, 0, buffer, sizeof buffer), -2);
  EXPECT_EQ(err.info[0], 1024);
}

}  // namespace
}  // namespace vornik::test
