#include <gtest/gtest.h>

#include <cstdio>

#include "leh.h"
#include "slz.h"
#include "tests/support/counting_allocator.h"

namespace vornik::test {
namespace {

class ExceptionFrames : public testing::Test {
 protected:
  ExceptionFrames() {
    const auto count_throw = [](void* count, const char*, const void*) { ++*static_cast<int*>(count); };
    LehInitialize(
        &ctx, count_throw, [](void*, const char* message) { std::fprintf(stderr, "panic: %s\n", message); }, &throws);
  }

  /** Runs `work` in a frame, and `handler` when an exception arrives there. */
  template <class Work, class Handler>
  void attempt(Work work, Handler handler) {
    lehframe frame;
    lehpinf(&ctx, &frame);
    if (setjmp(frame.jump) == 0) {
      work();
    } else {
      handler(frame);
    }
    lehptrf(&ctx, &frame);
  }

  /** `work` must let the exception of raise() escape. */
  template <class Work>
  void expect_escape(Work work, int expected_throws) {
    const long blocks = live_blocks();
    attempt(work, [this](lehframe& frame) {
      caught = true;
      EXPECT_STREQ(static_cast<const char*>(frame.payload), "cargo");
      EXPECT_EQ(frame.payload_length, 6U);
      EXPECT_EQ(frame.line, 7U);
      frame.pending = 0;
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(throws, expected_throws);
    EXPECT_EQ(ctx.top, nullptr);
    EXPECT_EQ(ctx.depth, 0);
    EXPECT_EQ(live_blocks(), blocks);
  }

  void raise(const void* payload = "cargo") { lehpdt(&ctx, "ldx", payload, 6, "file", 7); }

  lehctx ctx;
  int throws = 0;
  bool caught = false;
};

TEST_F(ExceptionFrames, AnExceptionThatIsNotAcceptedTravelsOutward) {
  expect_escape([&] { attempt([&] { raise(); }, [](lehframe&) {}); }, 2);
}

TEST_F(ExceptionFrames, AHandlerMayThrowItsOwnPayload) {
  expect_escape([&] { attempt([&] { raise(); }, [&](lehframe& frame) { raise(frame.payload); }); }, 2);
}

TEST_F(ExceptionFrames, ARethrowCarriesItsPayloadPastAHandlingFrame) {
  const auto handler_that_fails = [&](lehframe&) { attempt([&] { raise(); }, [](lehframe&) {}); };
  expect_escape([&] { attempt([&] { raise("other"); }, handler_that_fails); }, 3);
}

TEST_F(ExceptionFrames, AnIdMatchesItsPrefixes) {
  EXPECT_EQ(lehpcmp(&ctx, "ldx.year", "ldx"), 0);
  EXPECT_EQ(lehpcmp(&ctx, "ld", "ldx"), -1);
}

TEST_F(ExceptionFrames, MisuseEndsTheProcessThroughBothHooks) {
  slzsetexithdl([](i32 how) { std::fprintf(stderr, "ending %d\n", how); }, nullptr);
  EXPECT_DEATH(attempt([&] { raise(); }, [](lehframe&) {}), "panic: ldx\nending 1");
  EXPECT_DEATH(attempt([&] { raise(); }, [&](lehframe&) { raise(); }), "panic: ldx");
  lehframe forgotten;
  EXPECT_DEATH(attempt([&] { lehpinf(&ctx, &forgotten); }, [](lehframe&) {}), "panic: Bad Frame");
}

}  // namespace
}  // namespace vornik::test
