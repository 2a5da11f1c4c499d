/*
 * Times an uncontended lock and unlock of a mutex beside the pthread one, and a count of set bits
 * beside a loop of popcnt instructions. Both rows run on one thread, so they show the bare cost of
 * the calls and not of waiting. The inputs are set up before the timed lambdas, which only borrow
 * them.
 */
#include <algorithm>
#include <random>
#include <vector>

#include "bench/harness.h"
#include "lbiv.h"
#include "slts.h"

namespace vornik::bench {
namespace {

// The attribute allows popcnt here without a flag for the whole build; the machine must have the
// instruction.
[[gnu::target("popcnt"), gnu::noinline]] u64 popcount_loop(const std::vector<u64>& words) {
  u64 count = 0;
  for (const u64 word : words) count += __builtin_popcountll(word);
  return count;
}

VORNIK_BENCHMARKS(base) {
  constexpr size_t kRounds = 1000;
  sltsmx ours;
  sltsmxi(nullptr, &ours);
  pthread_mutex_t bare = PTHREAD_MUTEX_INITIALIZER;
  table.compare(
      {"sltsmna + sltsmnr", "pthread mutex", 1.5, kRounds},
      [&] {
        for (size_t i = 0; i < kRounds; ++i) keep(sltsmna(nullptr, &ours) + sltsmnr(nullptr, &ours));
      },
      [&] {
        for (size_t i = 0; i < kRounds; ++i) keep(pthread_mutex_lock(&bare) + pthread_mutex_unlock(&bare));
      });
  sltsmxd(nullptr, &ours);

  // 1024 words of 64 bits make the 65536 bits that both sides count, so the two sizes change
  // together.
  std::vector<u64> words(1024);
  std::ranges::generate(words, std::mt19937_64{1});
  const auto* bits = reinterpret_cast<const lbiv*>(words.data());
  table.compare(
      {"lbiv_popcount, 65536 bits", "popcnt loop", 1.2}, [&] { keep(lbiv_popcount(nullptr, bits, 0, 65536, 0)); },
      [&] { keep(popcount_loop(words)); });
}

}  // namespace
}  // namespace vornik::bench
