#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "lxg.h"
#include "nls/env/objects.h"
#include "nls/records/charset_object.h"
#include "tests/nls/env/installation.h"

namespace vornik::test {
namespace {

TEST(StartUp, TheBuiltInObjectsServeWithoutDataFiles) {
  const TemporaryFolder empty;
  const Variable directory("VOR_NLS10", empty.path());
  EXPECT_EQ(PrivateTable().status, LX_STATUS_BUILT_IN_DATA);

  Nls nls;
  EXPECT_EQ(nls::boot_of(nls.area()).count(), 4);
  const lxhnd handle = nls.handle("american_america.us7ascii");
  for (const auto& [item, text] : std::map<u32, std::string>{{0, "sunday"},
                                                             {13, "sat"},
                                                             {14, "january"},
                                                             {37, "dec"},
                                                             {43, "bc"},
                                                             {53, "USD"},
                                                             {58, "DD-MON-YY"},
                                                             {61, "US"},
                                                             {69, "$"},
                                                             {110, " "},
                                                             {121, ""},
                                                             {129, "DD-MON-YY HH.MI.SSXFF AM TZR"},
                                                             {139, ""},
                                                             {143, ""},
                                                             {151, ""}})
    EXPECT_EQ(nls.item(handle, item), text) << item;
  for (const auto& [item, number] : std::map<u32, u32>{{86, 2},
                                                       {87, 2},
                                                       {88, 1},
                                                       {89, 0},
                                                       {91, 1},
                                                       {93, 9},
                                                       {94, 3},
                                                       {95, 9},
                                                       {97, 0},
                                                       {100, 5},
                                                       {101, 1},
                                                       {103, 31}})
    EXPECT_EQ(lxhninfo(&handle, item, nls), number) << item;

  const lxcsobj* ascii = nls.charset("US7ASCII");
  for (const auto& [byte, word] :
       std::map<u8, u16>{{'A', 0xA04}, {'g', 0x808}, {'0', 0x220}, {'\t', 0x140}, {' ', 0x440}})
    EXPECT_EQ(ascii->classes[byte], word) << byte;
  const u16 units[] = {u'é', u'Ä', u'―', u'z', u'猫'};
  char bytes[6]{};
  lxgu2t(reinterpret_cast<u8*>(bytes), ascii, 5, units, 5, 0, nls);
  EXPECT_STREQ(bytes, "e?-z?");
}

TEST(StartUp, OnlyLxlinitAddsAReference) {
  lxglo first;
  lxglo second;
  lxinitc(&first, nullptr, nullptr, 1);
  lxinitc(&second, nullptr, nullptr, 1);
  EXPECT_EQ(first.status, LX_STATUS_OK);
  EXPECT_EQ(second.table, first.table);
  EXPECT_EQ(slxlobcp, 1U);

  u32 status = 1;
  EXPECT_EQ(lxlinit(nullptr, 1, &status), first.table);
  lxlterm(&second);
  EXPECT_EQ(slxlobjp, first.table);
  lxlterm(&first);
  EXPECT_EQ(slxlobjp, nullptr);
  EXPECT_EQ(slxlcbkp, nullptr);
  EXPECT_EQ(slx_lock_count, 0U);
}

TEST(StartUp, APrivateTableIsFreedOnlyWhileAnotherIsPublished) {
  Host host;
  u32 status = 0;
  lxglo area;
  lxinitc(&area, lxlinit(&host.callbacks, 0, &status), &host.callbacks, 0);
  lxhnd handle;
  ASSERT_NE(lxhLaToId("GERMAN", 0, &handle, LX_BUILD_TERMINATED, &area), nullptr);
  u64 bytes = 0;
  for (const auto& block : host.blocks) bytes += block.second;
  EXPECT_LT(bytes, 1U << 20);

  lxlterm(&area);
  EXPECT_FALSE(host.blocks.empty());
  const Nls published;
  lxlterm(&area);
  EXPECT_TRUE(host.blocks.empty());
}

TEST(StartUp, EveryFailedAllocationGivesNoTableAndLeavesNothing) {
  const DataDirectory directory;
  for (const bool built_in : {false, true}) {
    if (built_in) directory.remove(kBootFile);
    // Without memory for the boot file itself the built-in objects, which lack what it lists, do not stand in.
    for (long successes = 0; successes < (built_in ? 5 : 2); ++successes) {
      Host host;
      host.allocations_left = successes;
      u32 status = 0;
      EXPECT_EQ(lxlinit(&host.callbacks, 1, &status), nullptr);
      EXPECT_EQ(status, LX_STATUS_NO_MEMORY);
    }
  }
}

TEST(StartUp, AFailingUnloadIsReportedAndTheWalkGoesOn) {
  Host host;
  host.callbacks.unload = [](void* callbacks, lxobjtab* slot) { return lxldunl(callbacks, slot) - 1; };
  lxglo area;
  lxinitc(&area, nullptr, &host.callbacks, 1);
  ASSERT_NE(lxhci2h(LXCS_ID_UTF8, &area), nullptr);
  ASSERT_NE(lxhci2h(LXCS_ID_UTFE, &area), nullptr);
  lxlterm(&area);
  EXPECT_EQ(area.status, LX_STATUS_UNLOAD_FAILED);
  EXPECT_EQ(slxlobcp, 0U);
}

TEST(StartUp, APrivateAreaSharesTheTableAndKeepsItsOptions) {
  Nls nls;
  const lxhnd handle = nls.handle("");
  EXPECT_EQ(lxGetGloPtr(&handle, nullptr), nls.area());
  lxglo own{.status = 7, .options = 3, .lossy = LX_LOSSY, .cached_ids = {1, 2}};
  ASSERT_EQ(lxGetGloPtr(&handle, &own), &own);
  EXPECT_EQ(own.table_ref, &own.table);
  EXPECT_EQ(own.table, nls->table);
  EXPECT_EQ(own.options, 3U);
  EXPECT_EQ(own.status + own.lossy + own.cached_ids[1], 0U);
}

TEST(StartUp, TheBuiltInListTakesTheSectionsOfTheFirstBootThatDiffers) {
  const lxobjtab* list = slxdfgetobl();
  lxboot usual = nls::boot_of(list);
  slxdfsync(&usual);
  if (slxdf_syncedp == 0) {
    EXPECT_TRUE(std::equal(list + 1, list + SLX_LIST_SLOTS, slxdfoblt_ref + 1));
  }

  Nls nls;
  const lxboot& loaded = nls::boot_of(nls.area());
  const u16 charsets = loaded.first(LX_OBJECT_CHARSET);
  EXPECT_EQ(list[charsets - 1], std::addressof(lxdlter));
  EXPECT_EQ(list[charsets], std::addressof(lxdlchr));
  EXPECT_EQ(list[loaded.first(LX_OBJECT_SORT)], nullptr);
  EXPECT_EQ(nls::boot_of(list).entry(charsets).name(), "US7ASCII");
}

/** Starts NLS in several threads at once, and returns the tables and sets that they held at one moment. */
std::pair<size_t, size_t> distinct_tables_and_sets() {
  constexpr size_t kThreads = 6;
  std::barrier together(kThreads);
  std::vector<const void*> tables(kThreads);
  std::vector<const void*> sets(kThreads);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      together.arrive_and_wait();
      Nls nls;
      lxhnd handle;
      EXPECT_NE(lxhLangEnv(&handle, LX_ENV_LENIENT, nls), nullptr);
      tables[i] = nls->table;
      sets[i] = nls.charset("SHIFT-JIS");
      together.arrive_and_wait();
    });
  }
  for (std::thread& thread : threads) thread.join();
  return {std::set(tables.begin(), tables.end()).size(), std::set(sets.begin(), sets.end()).size()};
}

TEST(StartUpThreads, RacingFirstCallsShareOneTable) {
  EXPECT_EQ(distinct_tables_and_sets(), std::pair(size_t{1}, size_t{1}));
  EXPECT_EQ(slxlobcp, 0U);
}

TEST(StartUp, WithoutAHomeVariableTheLibrarysOwnHomeServes) {
  unsetenv("VORNIK_HOME");
  Nls nls;
  EXPECT_EQ(nls->status, LX_STATUS_OK);
  lxhnd handle;
  EXPECT_NE(lxhLaToId("GERMAN_GERMANY.AL32UTF8", 23, &handle, LX_BUILD_STRICT, nls), nullptr);
}

TEST(StartUp, EachThreadHasItsOwnTableInRunMode2) {
  in_new_process([] {
    slts_runmode = SLTS_RUNMODE_PER_THREAD;
    EXPECT_EQ(distinct_tables_and_sets(), std::pair(size_t{6}, size_t{6}));
    EXPECT_EQ(slxphsavep + lxzinit_flagp, 0U);
  });
}

}  // namespace
}  // namespace vornik::test
