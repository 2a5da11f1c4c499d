/*
 * Ends sleeping threads with sltstkill and checks that SIGTERM, which it uses, is afterwards as
 * the host left it. kill_many does the work for several scenes, which differ in the mode and in
 * who else handles SIGTERM. Its kills must reach no other handler, so it expects an empty journal
 * and no pending kills at the end.
 */
#include <array>
#include <thread>

#include "sltsk.h"
#include "tests/coreos/signals/scene.h"

namespace vornik::test {
namespace {

class Sleeper {
 public:
  Sleeper() {
    const auto sleep_for_ever = [](void*) -> void* {
      // pause() returns after a handled signal, so the loop keeps the thread alive until it is
      // really ended.
      for (;;) pause();
    };
    sltstcr(nullptr, sleep_for_ever, nullptr, nullptr, &handle_);
  }

  const sltsthnd* handle() const { return &handle_; }

 private:
  sltstcell cell_{};
  // Points into the object itself, so a Sleeper must stay where it was made; a copy would refer to
  // the cell of the original.
  sltsthnd handle_ = &cell_;
};

void kill_many() {
  sltsctx* ctx = sltsini();
  for (int round = 0; round < 20; ++round) {
    const std::array<Sleeper, 4> sleepers;
    // All four kills are sent before the first join, so that several are under way at once.
    for (const Sleeper& sleeper : sleepers) ASSERT_EQ(sltstkill(ctx, sleeper.handle()), 0);
    for (const Sleeper& sleeper : sleepers) ASSERT_EQ(sltstjn(ctx, sleeper.handle()), 0);
  }
  sltstcell nobody{};
  const sltsthnd handle = &nobody;
  // An empty cell names no thread. The failed kill must also take back its count in pending_kills.
  EXPECT_EQ(sltstkill(ctx, &handle), -ESRCH);
  EXPECT_EQ(ctx->pending_kills, 0);
  EXPECT_EQ(journal.take(), "");
}

SCENE(Kill, EndsItsTargetsAndGivesTheSignalBack) {
  signal(SIGTERM, host_handler);
  kill_many();
  EXPECT_EQ(sslsigprobe(SIGTERM), as_handler(host_handler));
}

SCENE(Kill, ReachesItsTargetsInThreadedMode) {
  signal(SIGTERM, host_handler);
  start_threaded_mode();
  add(SIGTERM, 'm');
  kill_many();
  raise(SIGTERM);
  // Only the raise shows here: m is this thread's handler and H the host's.
  EXPECT_EQ(journal.take(), "mH");
}

TEST(Kill, LeavesTheDefaultActionOfTheSignalInThreadedMode) {
  expect_killed(SIGTERM, "", [] {
    start_threaded_mode();
    kill_many();
    raise(SIGTERM);
  });
}

SCENE(Kill, KeepsItsHandlerOutOfReachOfCallers) {
  const i32 id = add(SIGUSR1, 'u');
  // Ids with the top bit set are refused as unknown, even when the rest of the id is valid.
  constexpr u32 kInternalBit = 1U << 31;
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR1, id | kInternalBit), -1);
  EXPECT_EQ(err.code, 21114);
  EXPECT_EQ(sslssmodhdlr(&err, SIGUSR1, id | kInternalBit, SSLSS_DISABLE), -1);
  EXPECT_EQ(err.code, 21114);
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR1, id), 0);
  start_threaded_mode();
  const i32 other = sslssreghdlr(&err, SIGUSR2, as_handler(note_letter), letter('v'), kInternalBit);
  std::thread{[] { raise(SIGUSR2); }}.join();
  // Passing the bit as a flag must not make the handler run in other threads: this one sees the
  // signal ignored.
  EXPECT_EQ(journal.take(), "");
  EXPECT_EQ(sslssunreghdlr(&err, SIGUSR2, other), 0);
}

SCENE(Kill, FailsWhenTheSignalIsReserved) {
  add(SIGTERM, '-', SSLSS_SOLE);
  sltsctx* ctx = sltsini();
  const Sleeper sleeper;
  // The sole handler keeps sltstkill from registering its own, so it fails before anything is
  // sent.
  EXPECT_EQ(sltstkill(ctx, sleeper.handle()), -1);
  EXPECT_EQ(ctx->pending_kills, 0);
}

}  // namespace
}  // namespace vornik::test
