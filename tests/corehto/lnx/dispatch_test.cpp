// The choice of kernels, and the hooks that steer it.
#include <gtest/gtest.h>

#include <thread>

#include "tests/corehto/lnx/numbers.h"

namespace vornik::test {
namespace {

template <typename Kernel, typename Call>
void expect_dispatch(Kernel*& cell, Kernel* portable, Kernel* vector, void (*hook)(i32), Call call) {
  // The vector kernel is expected just where the processor has SSE4.2, the same condition that the
  // dispatch has to apply.
  Kernel* const best = __builtin_cpu_supports("sse4.2") ? vector : portable;
  const auto expect_call_leaves = [&](Kernel* kernel) {
    EXPECT_EQ(result_of(call), number("4"));
    EXPECT_EQ(cell, kernel);
  };
  hook(SLNX_CHOOSE_AGAIN);
  // After a reset the cell holds neither kernel but a function that chooses; the first call
  // through it must return the right result and also store the choice.
  EXPECT_TRUE(cell != portable && cell != vector);
  expect_call_leaves(best);
  // Events other than the two named ones must leave the choice alone.
  hook(0);
  hook(3);
  EXPECT_EQ(cell, best);
  hook(SLNX_USE_PORTABLE);
  expect_call_leaves(portable);
  hook(SLNX_CHOOSE_AGAIN);
  expect_call_leaves(best);
}

TEST(Dispatch, TheFirstCallChoosesAndTheHooksSteer) {
  const NumberBytes six = length_prefixed(number("6"));
  // Each call is built to give 4, the one value that expect_dispatch() checks.
  expect_dispatch(lnxadd__larch_dydif, lnxaddgen, sslnxadd, slnxadd_dydi_notifcb,
                  [](u8* out, u64* outlen) { lnxadd(lnxqtwo, 0, lnxqtwo, 0, out, outlen); });
  expect_dispatch(lnxsub__larch_dydif, lnxsubgen, sslnxsub, slnxsub_dydi_notifcb,
                  [&](u8* out, u64* outlen) { lnxsub(six.data(), 0, lnxqtwo, 0, out, outlen); });
  expect_dispatch(lnxmul__larch_dydif, lnxmulgen, sslnxmul, slnxmul_dydi_notifcb,
                  [](u8* out, u64* outlen) { lnxmul(lnxqtwo, 0, lnxqtwo, 0, out, outlen); });
  expect_dispatch(lnxsum__larch_dydif, lnxsumgen, sslnxsum, slnxsum_dydi_notifcb, [](u8* out, u64* outlen) {
    // lnxsum() adds into its output, so 2 is stored there first and then added to itself.
    lnxcopy(lnxqtwo, 0, out, outlen);
    lnxsum(out, outlen, out, *outlen);
  });
  expect_dispatch(lnxvsum__larch_dydif, lnxvsumgen, sslnxvsum, slnxvsum_dydi_notifcb, [](u8* out, u64* outlen) {
    NumberBytes acc = length_prefixed(kZeroNumber);
    // With a cap of 0 the accumulator has only the one byte that zero fills. The total 4 needs
    // two, so it goes to `out` and the status is 0.
    EXPECT_EQ(lnxvsum(acc.data(), nullptr, 0, number("4").data(), 2, out, outlen), 0);
  });
}

TEST(DispatchThreads, CallsAreRightWhileTheCellChanges) {
  const auto work = [](i32 event) {
    for (int i = 0; i < 1000; ++i) {
      EXPECT_EQ(binary(lnxadd, {193, 2}, {193, 3}), (NumberBytes{193, 4}));
      slnxadd_dydi_notifcb(event);
    }
  };
  // One thread leaves the cell alone, one sets the portable kernel and one resets it, all during
  // additions. The destructors join the threads before the test ends.
  const std::jthread threads[] = {std::jthread{work, 0}, std::jthread{work, SLNX_USE_PORTABLE},
                                  std::jthread{work, SLNX_CHOOSE_AGAIN}};
}

}  // namespace
}  // namespace vornik::test
