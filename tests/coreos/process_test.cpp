#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "larch.h"
#include "slz.h"
#include "ssosw.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

TEST(Exit, TheHandlerHasTheLastWordOutsideTheLock) {
  const slzexithdl handler = [](i32 how) {
    std::fprintf(stderr, "how %d, installed %d", how, slzgetexithdl() != nullptr);
  };
  EXPECT_EQ(slzsetexithdl(handler, nullptr), 1);
  EXPECT_EXIT(slzexit(3), testing::ExitedWithCode(3), "how 0, installed 1");
  EXPECT_EXIT(slzabort(), testing::KilledBySignal(SIGABRT), "how 1");
  slzexithdl previous = nullptr;
  slzsetexithdl(nullptr, &previous);
  EXPECT_EQ(previous, handler);
}

TEST(Wrappers, ACreatingOpenGetsItsMode) {
  const TemporaryFolder folder;
  const int descriptor = ss_osw_wopen((folder / "new").c_str(), O_CREAT | O_WRONLY, 0500);
  struct stat status {};
  ASSERT_EQ(fstat(descriptor, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0500U);
  EXPECT_EQ(ssOswClose(descriptor), 0);
}

TEST(Processor, AgreesWithTheCompilersOwnQuery) {
  const std::pair<u32, bool> features[] = {
      {LARCH_POPCNT, __builtin_cpu_supports("popcnt")}, {LARCH_SSE4_2, __builtin_cpu_supports("sse4.2")},
      {LARCH_AVX, __builtin_cpu_supports("avx")},       {LARCH_SSSE3, __builtin_cpu_supports("ssse3")},
      {LARCH_AES, __builtin_cpu_supports("aes")},       {LARCH_RDRAND, __builtin_cpu_supports("rdrnd")},
      {LARCH_AVX2, __builtin_cpu_supports("avx2")},     {LARCH_SSE2, true}};
  larch_qres result{};
  for (const auto& [id, present] : features) {
    ASSERT_EQ(larch_query(id, &result), 0);
    EXPECT_EQ(result.kind, LARCH_KIND_BOOLEAN);
    EXPECT_EQ(result.value, present) << id;
  }
  ASSERT_EQ(larch_query(LARCH_PAGE_SIZE, &result), 0);
  EXPECT_EQ(larch_query(3, &result), LARCH_UNKNOWN_QUERY);
  EXPECT_EQ(larch_query(0, &result), LARCH_BAD_ARGUMENT);
  EXPECT_EQ(result.kind, LARCH_KIND_NUMBER);
  EXPECT_EQ(result.value, getpagesize());
}

TEST(StatusRecord, IsRenderedAsLines) {
  const slerr err{.os_error = ENOENT, .info = {7, 0, -1}};
  char text[200];
  const std::string expected =
      "Solaris-AMD64 Error: 2: No such file or directory\nAdditional information: 7\nAdditional information: -1";
  EXPECT_EQ(slcgems(&err, text, sizeof text), expected.size());
  EXPECT_EQ(text, expected);
  EXPECT_EQ(slcgems(&err, text, 8), 7U);
  EXPECT_STREQ(text, "Solaris");
  EXPECT_EQ(slzerrstr(99999, text, sizeof text), nullptr);
}

}  // namespace
}  // namespace vornik::test
