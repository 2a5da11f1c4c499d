/*
 * Exercises the formatter package on a running core: the names it gives to types and flags, the
 * errors it records, its cleanup, its UTF-16 conversion and its lock. The fixture loads the
 * package, a test puts the formatter it creates into the fixture's field, and teardown cleans that
 * up before it drops the package and shuts the core down. Recorded errors are read back as text
 * through frames(), which also empties the stack.
 */
#include <thread>

#include "lsf.h"
#include "tests/corehl/running_core.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Formatter : public RunningCore {
 protected:
  void SetUp() override {
    RunningCore::SetUp();
    package = lpmloadpkg(core, "lsf");
    ASSERT_NE(package, nullptr);
  }

  void TearDown() override {
    // In a test that sets no formatter this passes null.
    lsfcln(formatter);
    EXPECT_EQ(lpmdelete(core, "lsf"), 0);
    RunningCore::TearDown();
  }

  lpmpkgfns* package = nullptr;
  lsfhnd* formatter = nullptr;
};

TEST(FormatterNames, OfTypesAndFlags) {
  EXPECT_STREQ(lsfotptext(16), "LSF FLOAT");
  EXPECT_STREQ(lsfotptext(41), "LSFVORNUM");
  for (const u32 code : {18, 21, 24, 26, 29, 34, 38, 42}) EXPECT_STREQ(lsfotptext(code), "unknown type");
  EXPECT_STREQ(lsfofgtext(16), "#");
  EXPECT_EQ(lsfofgtext(3), nullptr);
}

TEST_F(Formatter, RecordsStatusesAsErrors) {
  formatter = lsfxtsi(package, nullptr, 0, 1);
  const i32 position = -2;
  // The position -2 shows in two forms below: unsigned in LSF 2, as 2^32 - 2 = 4294967294, and
  // signed in LSF 19.
  for (u32 status = 0; status <= 11; ++status) lsfohwf(formatter, status, &position);
  void* value = nullptr;
  EXPECT_EQ(lsfognp(formatter, 2, 1, &value), u32{LSFSB4});
  EXPECT_THAT(frames(),
              ElementsAre("*LSF 1  0", "*LSF 2 4294967294", "*LSF 3", "*LSF 8 31",
                          "*LSF 500 304 LSF Internal Error. Descriptor Overflow Maximum descriptor size is:  31",
                          "*LSF 12", "*LSF 15", "*LSF 16", "*LSF 19 -2", "*LSF 22"));
}

TEST_F(Formatter, WithoutRecordingCleansUpAfterOthers) {
  formatter = lsfini(package, nullptr);
  lsfohwf(formatter, LWSFD_STATUS_NULL_LIST, nullptr);
  // Puts one foreign frame on the stack. It survives lsfocdtm with 1 and goes with 0; the count of
  // 1 also shows that lsfohwf recorded nothing.
  lpmdelete(meta, "absent");
  lsfocdtm(formatter, 1);
  EXPECT_EQ(lwemged(meta->errors), 1U);
  lsfocdtm(formatter, 0);
  EXPECT_THAT(frames(), IsEmpty());
}

TEST_F(Formatter, AFailedCreationLeavesNothing) {
  std::vector<std::string> recorded;
  fail_each_allocation([&] {
    lsfcln(lsfiniu(package, nullptr, nullptr, LSF_MODE_RECORD));
    for (const std::string& frame : frames()) recorded.push_back(frame);
  });
  EXPECT_THAT(recorded, testing::Contains("*LSF 21"));
}

TEST_F(Formatter, ConvertsUtf16) {
  formatter = lsfiniu(package, nullptr, nullptr, LSF_MODE_UTF16);
  lwemrec(meta->errors, formatter->state->facility, 1, nullptr, 0, 3, LSFEND);
  lwsfdlist* list = lwemgne(meta->errors, 1)->arguments;
  const lwsfdenv env{nullptr, &formatter->state->language, formatter->state->area, 1, formatter};
  u32 status = 0;
  ASSERT_NE(lwsfdi(meta, &env, list, 0, &status, LSFTXTP, u"é€€"), nullptr);
  // In UTF-8 é takes 2 bytes and € takes 3, so with the terminator the length is 2 + 3 + 3 + 1 =
  // 9.
  EXPECT_EQ(list->descriptors[0].length, sizeof "é€€");
  EXPECT_THAT(frames(), ElementsAre("LSF 1 é€€"));

  void* allocation = nullptr;
  u16* units = nullptr;
  u64 count = 0;
  ASSERT_EQ(lsfu8to16(formatter, "aé€", &allocation, &units, &count), 0);
  EXPECT_THAT(std::vector(units, units + count + 1), ElementsAre(u'a', u'é', u'€', 0));
  lmlfree(meta->memory, allocation);
}

using FormatterThreads = Formatter;

TEST_F(FormatterThreads, TheLockHolderMayChangeTheLanguage) {
  Nls nls;
  const lxhnd languages[] = {nls.handle("GERMAN"), nls.handle("FRENCH")};
  formatter = lsfiniu(package, nullptr, nls, 0);
  const auto work = [this](const lxhnd* language) {
    for (int round = 0; round < 2000; ++round) {
      lsfcal(formatter);
      // Setting the language must work under the lock that lsfcal took, and no other thread may
      // change it before the check.
      lsfsli(formatter, language);
      EXPECT_EQ(formatter->state->language.language, language->language);
      lsfcrl(formatter);
    }
  };
  const std::jthread threads[] = {std::jthread{work, &languages[0]}, std::jthread{work, &languages[1]}};
}

}  // namespace
}  // namespace vornik::test
