#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace vornik::test {

/** For what a process can do only once, such as reading NLS_LANG, or cannot undo. */
inline void in_new_process(void (*checks)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    checks();
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int part = 0; part < result.total_part_count(); ++part) std::cerr << result.GetTestPartResult(part);
    std::_Exit(result.Failed() ? 1 : 0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace vornik::test
