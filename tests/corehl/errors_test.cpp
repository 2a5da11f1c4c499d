#include <array>
#include <cstring>
#include <thread>

#include "tests/corehl/running_core.h"
#include "tests/support/nls.h"

namespace vornik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/** An instance of its own, which no error context has taken on. */
class Errors : public RunningCore {
 protected:
  void SetUp() override {
    RunningCore::SetUp();
    errors = lwemist("AMERICAN_AMERICA.US7ASCII", nullptr, 0);
    facility = lwemfaa(errors, 0, "PRODUCT", "FAC", 3, 4);
  }

  void TearDown() override {
    EXPECT_EQ(lwemfaf(errors, facility), 0);
    EXPECT_EQ(lwemdst(errors), 0);
    RunningCore::TearDown();
  }

  i32 record(u32 error, u32 subcode = 0) {
    return lwemrec(errors, facility, error, nullptr, subcode, 3, LSFTXTP, "x", LSFEND);
  }

  lwemctx* errors = nullptr;
  lwemfac* facility = nullptr;
};

TEST_F(Errors, TheFirstFrameBuildsTheLanguage) {
  EXPECT_EQ(record(0), -1);
  EXPECT_EQ(record(3), -1);
  EXPECT_EQ(lwemrec(errors, facility, 5, nullptr, 0, 0, LSFEND), -1);
  EXPECT_EQ(record(3, 240), 0);
  EXPECT_STREQ(errors->state->language_abbreviation, "US");
  EXPECT_STREQ(lwemgne(errors, -1)->product, "PRODUCT");
  void* value = nullptr;
  EXPECT_EQ(lwemgnp(errors, 1, 1, &value), u32{LSFSB4});
  EXPECT_EQ(*static_cast<i32*>(value), 240);
  EXPECT_EQ(lwemgnp(errors, 2, 1, &value), 0U);
  EXPECT_THAT(take_frames(errors), ElementsAre("FAC 3 240 x"));
}

TEST_F(Errors, ACallersAreaIsUsedAndLeftAlone) {
  Nls nls;
  lwemctx* german = lwemist("GERMAN_GERMANY.AL32UTF8", nls, 1);
  lwsfdenv env{};
  ASSERT_EQ(lwemsll(german, &env), 0);
  EXPECT_EQ(env.area, nls.area());
  EXPECT_EQ(nls.item(*env.language, LX_ITEM_CHARSET), "AL32UTF8");
  EXPECT_EQ(german->state->table, nullptr);
  lwemdst(german);
}

TEST_F(Errors, MarksAndDeletions) {
  for (u32 error = 11; error <= 16; ++error) record(error);
  EXPECT_EQ(lwemimk(errors, 7), -1);
  EXPECT_EQ(lwemvep(errors, 0), -1);
  lwemdec(errors, 5);
  EXPECT_EQ(lwemged(errors), 5U);
  for (const i32 n : {1, 2, 4}) lwemnmk(errors, n);
  lwemcmk(errors);
  lwemdtm(errors);
  EXPECT_THAT(take_frames(errors), ElementsAre("FAC 11 x", "*FAC 13 x", "FAC 14 x"));
  record(1);
  record(2);
  lwemdtm(errors);
  EXPECT_EQ(errors->state->frame_count, 0U);
}

TEST_F(Errors, ARecordedErrorIsCopied) {
  std::array<u8, 40> recorded;
  recorded.fill(7);
  ASSERT_EQ(lwemrec(errors, facility, 0, recorded.data(), 0, 3, LSFTXTP, "dropped", LSFEND), 0);
  EXPECT_EQ(lwemgne(errors, 1)->kind, u32{LWEM_KIND_RECORDED});
  EXPECT_EQ(std::memcmp(lwemgne(errors, 1)->recorded, recorded.data(), 40), 0);
}

TEST_F(Errors, AFrameIsWholeOrMissing) {
  lwemilx(errors);
  const long blocks = live_blocks();
  fail_each_allocation([&] {
    const i32 result = record(3, 9);
    EXPECT_EQ(result, allocation_failed() ? -1 : 0);
    EXPECT_EQ(take_frames(errors).size(), result == 0 ? 1U : 0U);
    EXPECT_EQ(live_blocks(), blocks);
  });
}

TEST_F(Errors, AContextSharesTheCoresBlockAndOwnsItsInstance) {
  lemctx ctx;
  fail_each_allocation([&] {
    if (lempint(&ctx, meta, nullptr, 0, nullptr, nullptr, nullptr) != nullptr) return;
    EXPECT_TRUE(allocation_failed());
  });
  EXPECT_EQ(ctx.shared, meta->error_manager->context->shared);
  EXPECT_EQ(ctx.free_record->context, &ctx);
  lemfri(&ctx, nullptr);
  EXPECT_EQ(lemged(&ctx), 1U);
  EXPECT_THAT(take_frames(ctx.state->instance), ElementsAre("*LEM 30 frdptr lemfri"));
  EXPECT_THAT(frames(), IsEmpty());
  lemfre(&ctx);
}

using ErrorThreads = Errors;

TEST_F(ErrorThreads, EachHasItsOwnStack) {
  const auto work = [this] {
    EXPECT_EQ(lwemged(errors), 0U);
    for (u32 depth = 1; depth <= 100; ++depth) {
      record(10 + depth);
      EXPECT_EQ(lwemged(errors), depth);
    }
    lwemdec(errors, 50);
    EXPECT_EQ(lwemgne(errors, 99)->error, 11U);
  };
  for (int generation = 0; generation < 2; ++generation) {
    const std::jthread threads[] = {std::jthread{work}, std::jthread{work}, std::jthread{work}};
  }
  EXPECT_EQ(errors->state->frame_count, 6 * 99U);

  // As if the system had given this thread the id of a dead one.
  sltstgi(errors->threads, &errors->state->tail->previous->thread);
  EXPECT_EQ(lwemged(errors), 0U);
}

}  // namespace
}  // namespace vornik::test
