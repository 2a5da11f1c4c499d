// A core for the length of a test, and its error stack in a form that tests can compare.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lem.h"
#include "lpm.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {

/** The calling thread's frames, oldest first, each as "*LMM 3 240 text" with '*' for a mark. Clears the stack. */
inline std::vector<std::string> take_frames(lwemctx* errors) {
  std::vector<std::string> frames;
  for (auto n = static_cast<i32>(lwemged(errors)); n > 0; --n) {
    const lwemframe& frame = *lwemgne(errors, n);
    std::string text = (frame.marked != 0 ? "*" : "") + std::string(frame.facility) + " " + std::to_string(frame.error);
    for (const lwsfddesc* argument = frame.arguments->descriptors; argument->type != LSFEND; ++argument) {
      u32 status = 0;
      text += " ";
      text += argument->type == LSFTXTP ? static_cast<const char*>(argument->pointer)
                                        : std::to_string(static_cast<i64>(lwsfdval(argument, 1, &status)));
    }
    frames.push_back(text);
  }
  lwemces(errors);
  return frames;
}

/** Starts the core with its error manager ready, and checks that shutting it down leaves no block behind. */
class RunningCore : public testing::Test {
 protected:
  void SetUp() override {
    // The first start makes what lasts as long as the process: the NLS lock and the virtual-file records.
    start();
    ASSERT_EQ(lpmshut(), 0);
    blocks_before_ = live_blocks();
    start();
  }

  void TearDown() override {
    EXPECT_EQ(lpmshut(), 0);
    EXPECT_EQ(live_blocks(), blocks_before_);
  }

  std::vector<std::string> frames() const { return take_frames(meta->errors); }

  lpmctx* core = nullptr;
  lpmmeta* meta = nullptr;

 private:
  void start() {
    core = lpminit();
    meta = slslgetmeta();
    ASSERT_EQ(lwemilx(meta->errors), 0);
  }

  long blocks_before_ = 0;
};

/** Runs `attempt` with its first allocation failing, then its second and so on; returns the number of failures. */
template <class Attempt>
long fail_each_allocation(Attempt attempt) {
  for (long successes = 0;; ++successes) {
    SCOPED_TRACE("allocation " + std::to_string(successes) + " fails");
    fail_allocation_after(successes);
    attempt();
    const bool failed = allocation_failed();
    fail_allocation_after(-1);
    if (!failed) return successes;
  }
}

}  // namespace vornik::test
