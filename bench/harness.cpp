/*
 * Collects the benchmark groups that register themselves before main, runs those the command line
 * asks for, and prints a line for each row. main hands a chosen group a Table, whose compare sets
 * up a Stopwatch for either side, samples them in turns and passes the best times per operation to
 * report. The map of groups is sorted by name, which sets the order of the groups in the output.
 */
#include "bench/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

#include "tests/support/environment.h"

namespace vornik::bench {
namespace {

constexpr double kSampleNanoseconds = 2e6;
constexpr int kSamples = 60;

// Built at first use, because groups register from static initialisers of other files, which may
// run before those of this one.
std::map<std::string_view, void (*)(const Table&)>& groups() {
  static std::map<std::string_view, void (*)(const Table&)> registered;
  return registered;
}

/** One side of a row, repeated often enough in each sample for the clock to see it. */
class Stopwatch {
 public:
  // Doubles the repeats until one run lasts 2 ms: work of 0.3 ms goes through 1, 2, 4 and 8
  // repeats and stops at 2.4 ms. The first call is not timed, so one-off costs stay out.
  explicit Stopwatch(const std::function<void()>& work) : work_(work) {
    work_();
    while (run() < kSampleNanoseconds) repeats_ *= 2;
  }

  void sample() { best_ = std::min(best_, run() / static_cast<double>(repeats_)); }
  double best() const { return best_; }

 private:
  double run() const {
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < repeats_; ++i) work_();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }

  const std::function<void()>& work_;
  size_t repeats_ = 1;
  double best_ = std::numeric_limits<double>::infinity();
};

}  // namespace

bool register_group(std::string_view name, void (*run)(const Table&)) { return groups().emplace(name, run).second; }

// An empty filter is found in any name, so without an argument all rows run.
bool Table::wants(std::string_view name) const { return group_ == filter_ || name.find(filter_) != name.npos; }

void Table::compare(const Row& row, const std::function<void()>& ours, const std::function<void()>& peer) const {
  if (!wants(row.name)) return;
  Stopwatch our_watch{ours};
  Stopwatch peer_watch{peer};
  for (int i = 0; i < kSamples; ++i) {
    our_watch.sample();
    peer_watch.sample();
  }
  const auto operations = static_cast<double>(row.operations);
  report(row, our_watch.best() / operations, peer_watch.best() / operations);
}

void Table::report(const Row& row, double ours, double peer, std::string_view unit) const {
  if (!wants(row.name)) return;
  const double ratio = ours / peer;
  // %s needs a terminator, which a string_view does not promise, so group and unit must come from
  // whole C strings.
  std::printf("%-11s %-52s %10.1f %-2s  %-28s %10.1f %-2s %6.2f", group_.data(), row.name.c_str(), ours, unit.data(),
              row.peer.c_str(), peer, unit.data(), ratio);
  if (row.goal > 0) std::printf(" %5.2f%s", row.goal, ratio > row.goal ? "  missed" : "");
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace vornik::bench

int main(int argc, char** argv) {
  using namespace vornik::bench;
  vornik::test::use_build_folder_as_home();
  const std::string_view filter = argc > 1 ? argv[1] : "";
  std::printf("%-11s %-52s %13s  %-28s %13s %6s %5s\n", "group", "work", "ours", "peer", "peer's", "ratio", "goal");
  for (const auto& [name, run] : groups()) {
    // A filter that names a group runs that group alone. Anything else runs all groups, and wants
    // then picks the rows by name.
    if (name == filter || !groups().contains(filter)) run(Table{name, filter});
  }
}
