/*
 * Drives the package manager from adding descriptors through loading to deletion. Rows made by
 * linked_in point at entry(), whose template argument decides how far a load gets and which counts
 * its calls in two shared counters. A real library in a temporary home covers the search by
 * version. The last tests cover the lists and stacks, and loads from several threads.
 */
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "lsf.h"
#include "tests/corehl/running_core.h"
#include "tests/support/temporary_folder.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;

// Atomic because threads load packages at once. Nothing sets the counts back, so the exact values
// expected below hold for a test in a process of its own.
std::atomic<int> starts;
std::atomic<int> finishes;

/** How far the entry gets before it returns. */
enum Entry { Fails, MakesNothing, MakesPrivateBlock, Publishes };

template <Entry behaviour>
i32 entry(lpmctx* ctx, void* /*private_block*/, i32 mode, u64, u64) {
  ++(mode == LPM_ENTRY_START ? starts : finishes);
  if (mode != LPM_ENTRY_START) return 0;
  // Relies on the order of the enumerators: the last two make a block.
  void* block = behaviour >= MakesPrivateBlock ? lpmmkpri(ctx, 4) : nullptr;
  if (behaviour == Publishes) lpmarrfuncs(ctx, block, 0, nullptr);
  return behaviour == Fails ? -1 : 0;
}

lpmpkgdesc linked_in(const char* name, lpmpkgentry function = entry<Publishes>) {
  return {name, std::strlen(name), nullptr, 0, nullptr, 0, function, LPM_DESC_STATIC};
}

class Packages : public RunningCore {
 protected:
  i32 add(const std::vector<lpmpkgdesc>& rows) { return lpmapd(core, rows.data(), rows.size(), &bad_index, 0); }
  u32 descriptor_count() const { return core->holder->instance->manager->os.descriptor_count; }

  u32 bad_index = 0;
  u8 errflag = 0;
};

TEST_F(Packages, DescriptorsAreAddedAllOrNone) {
  // The second row clashes with the "lsf" already there, whatever the case of its letters, so the
  // first is not kept either.
  EXPECT_EQ(add({linked_in("one"), linked_in("LSF")}), -2);
  EXPECT_EQ(bad_index, 1U);
  // One row is there from the start, so 100 more are refused and 99 fit: 1 + 99 = 100.
  EXPECT_EQ(add(std::vector(100, linked_in(""))), -3);
  EXPECT_EQ(lpmapd(core, &slpmgprodstabcore[1], 0, &bad_index, 0), 0);
  EXPECT_EQ(descriptor_count(), 1U);
  EXPECT_EQ(add(std::vector(99, linked_in(""))), 0);
}

TEST_F(Packages, LoadsAreCounted) {
  add({linked_in("counted")});
  lpmpkgfns* functions = lpmloadpkg(core, "counted");
  ASSERT_NE(functions, nullptr);
  EXPECT_EQ(lpmloadpkg(core, "counted"), functions);
  // Two loads need two deletes; just the second runs the entry's finish, and a third is an error.
  EXPECT_EQ(lpmdelete(core, "counted"), 0);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(lpmdelete(core, "counted"), 0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(lpmdelete(meta, "counted"), -1);
  EXPECT_THAT(frames(), ElementsAre("*LPM 60 counted"));
}

TEST_F(Packages, TheFormatterCanDeleteItself) {
  lpmpkgfns* functions = lpmloadpkg(core, "lsf");
  const auto& package = *static_cast<lsfpackage*>(functions->private_block);
  EXPECT_EQ(functions->count, 0U);
  EXPECT_EQ(package.functions, functions);
  EXPECT_EQ(package.context->started, 1);
  EXPECT_EQ(lpmmkpri(package.context, 1), nullptr);
  EXPECT_EQ(lpmdelete(package.context, "lsf"), 0);
}

TEST_F(Packages, FailedLoadsAreRecordedOnlyThroughAStartedContext) {
  add({linked_in("fails", entry<Fails>), linked_in("nothing", entry<MakesNothing>),
       linked_in("half", entry<MakesPrivateBlock>)});
  // The core's context is not started, so its pass records nothing. The three frames come from the
  // pass through meta, where "fails" leaves none.
  for (lpmctx* ctx : {core, meta}) {
    for (const char* name : {"absent", "fails", "nothing", "half"}) EXPECT_EQ(lpmloadpkg(ctx, name), nullptr);
  }
  EXPECT_THAT(frames(), ElementsAre("*LPM 31 absent", "*LPM 32 nothing", "*LPM 33 half"));
  EXPECT_EQ(finishes, 2);
}

TEST_F(Packages, ALoadWithoutMemoryLeavesOneMarkAndNoBlock) {
  const long blocks = live_blocks();
  fail_each_allocation([&] {
    if (lpmloadpkg(meta, "lsf") != nullptr) {
      lpmdelete(meta, "lsf");
    } else {
      EXPECT_THAT(frames(), testing::Contains(testing::StartsWith("*")).Times(1));
    }
    EXPECT_EQ(live_blocks(), blocks);
  });
}

TEST_F(Packages, TheHighestMinorVersionIsLoadedFromTheHome) {
  const TemporaryFolder home;
  for (const char* name : {"libfoo.so.3", "libfoo.so.3.1", "libfoo.so.2.9", "libfoo.so.7"}) home.write(name, "");
  // The one real library among empty files, so the load of "foo" works only if 14 is taken over 1
  // as the minor version.
  std::filesystem::copy(TEST_PACKAGES_DIR "/libxalei.so", home / "libfoo.so.3.14");
  char path[1024] = "";
  // The result is 2 for a major version that is there, 1 for a missing one when others exist, and
  // 0 for a name without a version or without any file.
  for (const auto& [file, result] :
       {std::pair{"libfoo.so.5", 1}, {"libfoo.so", 0}, {"libfoo.so.", 0}, {"libbar.so.3", 0}, {"libfoo.so.7", 2}}) {
    EXPECT_EQ(slpmlocfver(home.path().c_str(), file, path, sizeof path), result) << file;
  }
  EXPECT_EQ(path, home / "libfoo.so.7");
  // A buffer of strlen bytes has no room for the terminator.
  EXPECT_EQ(slpmlocfver(home.path().c_str(), "libfoo.so.7", path, std::strlen(path)), 0);

  setenv("VORNIK_HOME", home.path().c_str(), 1);
  add({{"foo", 3, "libfoo.so.3", 11, "xaleiInit", 9, nullptr, LPM_DESC_LIBRARY},
       {"bar", 3, "libfoo.so.3", 11, "missing", 7, nullptr, LPM_DESC_LIBRARY}});
  EXPECT_EQ(lpmloadpkg(core, "bar"), nullptr);
  ASSERT_NE(lpmloadpkg(core, "foo"), nullptr);
  EXPECT_EQ(lpmdelete(core, "foo"), 0);
  // RTLD_NOLOAD finds just what is still loaded, so null shows that the failed load of "bar" and
  // the deletion of "foo" both let go of the library.
  EXPECT_EQ(dlopen((home / "libfoo.so.3.14").c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST_F(Packages, ListsAndStacks) {
  lpmcsstack stack;
  lpmcselem mine{};
  lpmcselem* found = nullptr;
  ASSERT_EQ(lpmcsin(meta, &stack, &errflag), 0);
  EXPECT_EQ(lpmllre(meta, &stack, &mine.link, &errflag), -1);
  EXPECT_EQ(lpmcspu(meta, &stack, &mine, &errflag), 0);
  EXPECT_EQ(lpmllmem(meta, &stack, &mine.link, &errflag), LPM_MEMBER);
  // Membership of a stack counts per thread: the element pushed here is not seen from another.
  std::jthread{[&] { EXPECT_EQ(lpmcsmem(meta, &stack, &found, &errflag), LPM_NOT_MEMBER); }}.join();
  EXPECT_EQ(lpmcste(meta, &stack, &errflag), -1);
  // With 0 the top element is handed out and stays, with 1 it is taken off.
  for (const u8 remove : {0, 1}) EXPECT_EQ(lpmcspo(meta, &stack, &found, remove, &errflag), 0);
  EXPECT_EQ(found, &mine);
  EXPECT_EQ(lpmcspo(meta, &stack, &found, 1, &errflag), -1);
  EXPECT_EQ(lpmcste(meta, &stack, &errflag), 0);
  EXPECT_THAT(frames(), ElementsAre("*LPM 3 160 List element not found.", "LPM 6 lpmcste().the stack is not empty",
                                    "LPM 3 170 Stack element not found."));
}

using PackageThreads = Packages;

TEST_F(PackageThreads, LoadWhileDescriptorsAreAdded) {
  add({linked_in("shared")});
  const auto work = [this](const char* own) {
    const lpmpkgdesc row = linked_in(own);
    // Local, since the fixture's bad_index would be shared by the threads.
    u32 bad = 0;
    EXPECT_EQ(lpmapd(core, &row, 1, &bad, 0), 0);
    for (int round = 0; round < 200; ++round) {
      const char* name = round % 4 == 0 ? own : "shared";
      EXPECT_NE(lpmloadpkg(core, name), nullptr);
      EXPECT_EQ(lpmdelete(core, name), 0);
    }
  };
  std::vector<std::jthread> threads;
  for (const char* own : {"a", "b", "c", "d"}) threads.emplace_back(work, own);
  threads.clear();
  EXPECT_EQ(starts, finishes);
}

}  // namespace
}  // namespace vornik::test
