#pragma once

// Times the library beside a peer doing the same work:
//
//   VORNIK_BENCHMARKS(number) {
//     const auto operands = random_operands(4096);
//     table.compare({.name = "lnxadd, 34 digits", .peer = "decimal128", .goal = 1.0, .operations = 4096},
//                   [&] { for (...) lnxadd(...); }, [&] { for (...) keep(peer_add(...)); });
//   }

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vornik::bench {

struct Row {
  std::string name;
  std::string peer;
  double goal = 0;        // the most that our time may be over the peer's; 0 when the row only informs
  size_t operations = 1;  // how many operations one call of either side does
};

class Table {
 public:
  Table(std::string_view group, std::string_view filter) : group_(group), filter_(filter) {}

  /** Runs the two sides in turns and prints the best time of each, so that a busy machine harms neither. */
  void compare(const Row& row, const std::function<void()>& ours, const std::function<void()>& peer) const;

  /** Prints a row that the caller has measured, in `unit` for one operation. */
  void report(const Row& row, double ours, double peer, std::string_view unit = "ns") const;

  /** Whether the filter on the command line names the row or its group. */
  bool wants(std::string_view name) const;

 private:
  std::string_view group_;
  std::string_view filter_;
};

/** Keeps the compiler from dropping the work that produced a value. */
template <class T>
void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

bool register_group(std::string_view name, void (*run)(const Table&));

}  // namespace vornik::bench

#define VORNIK_BENCHMARKS(group)                                                                  \
  static void run_##group(const ::vornik::bench::Table& table);                                   \
  static const bool group##_is_registered = ::vornik::bench::register_group(#group, run_##group); \
  static void run_##group(const ::vornik::bench::Table& table)
