// With each allocation failing in turn, NLS reports the shortage, keeps nothing, and works on the next call.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "lxg.h"
#include "lxh.h"
#include "lxl.h"
#include "slx.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/new_process.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

/** What an operation gave: its result as bytes, and the status that it left. */
struct Outcome {
  std::string result;
  u32 status = LX_STATUS_OK;

  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << testing::PrintToString(outcome.result) << ", status " << outcome.status;
  }
};

/**
 * Runs an operation with its first, second ... allocation failing, until one run has none left to fail. A run that
 * met a failure gives what a sound run gives, or says that memory ran short; it keeps no block; and the next run
 * without a failure gives what a sound run gives.
 */
template <class Operation>
void fail_each_allocation_of(Operation operation) {
  const Outcome sound = operation();
  ASSERT_EQ(sound.status, LX_STATUS_OK) << sound;
  for (long successes = 0;; ++successes) {
    const long blocks = live_blocks();
    fail_allocation_after(successes);
    const Outcome outcome = operation();
    const bool failed = allocation_failed();
    fail_allocation_after(-1);
    EXPECT_EQ(live_blocks(), blocks) << "after " << successes << " allocations";
    if (!failed) break;
    EXPECT_TRUE(outcome == sound || outcome.status == LX_STATUS_NO_MEMORY) << outcome << " after " << successes;
    EXPECT_EQ(operation(), sound) << "again after " << successes << " allocations";
  }
}

/** Runs `use` on an area over a new table of its own, which it frees afterwards. */
template <class Use>
Outcome on_new_table(Use use) {
  u32 status = LX_STATUS_OK;
  lxobjtab* table = lxlinit(nullptr, 0, &status);
  if (table == nullptr) return {"", status};
  lxglo area;
  lxinitc(&area, table, nullptr, 0);
  const Outcome outcome = use(&area);
  lxlfterm(&area);
  return outcome;
}

TEST(Memory, StartingNlsReportsAShortage) {
  fail_each_allocation_of([] {
    return on_new_table([](lxglo* area) {
      const auto& boot = *static_cast<const lxboot*>(area->table[0]);
      return Outcome{std::to_string(boot.count()), area->status};
    });
  });
}

TEST(Memory, BuildingAHandleReportsAShortage) {
  for (const std::string specification :
       {"GERMAN_GERMANY.ISO-8859-15", "JAPANESE_JAPAN.SHIFT-JIS", "FRENCH.HZ-GB-2312"}) {
    fail_each_allocation_of([&] {
      return on_new_table([&](lxglo* area) {
        lxhnd handle;
        if (lxhLaToId(specification.data(), specification.size(), &handle, LX_BUILD_STRICT, area) == nullptr)
          return Outcome{"", area->status};
        handle.area = nullptr;
        return Outcome{std::string(reinterpret_cast<const char*>(&handle), sizeof handle), area->status};
      });
    });
  }
}

TEST(Memory, ChangingTheSetOfAHandleReportsAShortageAndLeavesTheHandleAsItWas) {
  fail_each_allocation_of([] {
    return on_new_table([](lxglo* area) {
      const std::string specification = "FRENCH_FRANCE.AL32UTF8";
      lxhnd handle;
      if (lxhLaToId(specification.data(), specification.size(), &handle, LX_BUILD_STRICT, area) == nullptr)
        return Outcome{"", area->status};
      const lxhnd before = handle;
      if (lxhlmod(&handle, "ISO-2022-CN", 11, LX_ITEM_CHARSET, 0, 0, area) == 0) {
        EXPECT_EQ(std::memcmp(&handle, &before, sizeof handle), 0);
        return Outcome{"", area->status};
      }
      handle.area = nullptr;
      return Outcome{std::string(reinterpret_cast<const char*>(&handle), sizeof handle), area->status};
    });
  });
}

TEST(Memory, FindingASetReportsAShortage) {
  fail_each_allocation_of([] {
    return on_new_table([](lxglo* area) {
      const lxcsobj* charset = lxhchtoid("WE8ISO8859P1", 12, area);
      return Outcome{charset == nullptr ? "" : "found", area->status};
    });
  });
}

TEST(Memory, ConvertingReportsAShortage) {
  const std::string text = "日本語の text, ‰ and ｶﾅ";
  for (const char* name : {"ISO-2022-JP", "ISO-2022-CN", "HZ-GB-2312", "CP930"}) {
    fail_each_allocation_of([&] {
      return on_new_table([&](lxglo* area) {
        const lxcsobj* from = lxhchtoid("AL32UTF8", 8, area);
        const lxcsobj* to = lxhchtoid(name, static_cast<i64>(std::strlen(name)), area);
        if (from == nullptr || to == nullptr) return Outcome{"", area->status};
        std::string out(8 * text.size(), '\0');
        const u64 written = lxgcnv(out.data(), to, out.size(), text.data(), from, text.size(), area);
        return Outcome{out.substr(0, written), area->status};
      });
    });
  }
}

TEST(Memory, ASettingIsNotJudgedByAShortageOfMemory) {
  in_new_process([] {
    setenv("NLS_LANG", "GERMAN_GERMANY.AL32UTF8", 1);
    const auto environment = [] {
      return on_new_table([](lxglo* area) {
        lxhnd handle;
        if (lxhLangEnv(&handle, LX_ENV_STRICT, area) == nullptr) return Outcome{"", area->status};
        return Outcome{"built", area->status};
      });
    };
    on_new_table([](lxglo*) { return Outcome{}; });  // the core starts with the first table, and stays
    // The first check of the setting runs short, with the first, the second ... allocation failing.
    for (long successes = 0;; ++successes) {
      fail_allocation_after(successes);
      const Outcome outcome = environment();
      const bool failed = allocation_failed();
      fail_allocation_after(-1);
      if (!failed) {
        EXPECT_EQ(outcome, (Outcome{"built", LX_STATUS_OK}));
        break;
      }
      EXPECT_TRUE(outcome.result == "built" || outcome.status == LX_STATUS_NO_MEMORY) << outcome;
    }
  });
}

TEST(Memory, TheNlsLockIsMadeWholeOrNotAtAllAndTriedAgain) {
  in_new_process([] {
    for (long successes = 0;; ++successes) {
      const long blocks = live_blocks();
      fail_allocation_after(successes);
      const i32 result = lxzinit();
      const bool failed = allocation_failed();
      fail_allocation_after(-1);
      if (!failed) {
        EXPECT_EQ(result, 0);
        EXPECT_NE(slx_sltscontext, nullptr);
        EXPECT_EQ(lxzinit_flagp, 1U);
        break;
      }
      EXPECT_NE(result, 0) << successes;
      EXPECT_EQ(slx_sltscontext, nullptr) << successes;
      EXPECT_EQ(lxzinit_flagp, 0U) << successes;
      EXPECT_EQ(live_blocks(), blocks) << successes;
    }
  });
}

}  // namespace
}  // namespace vornik::test
