#pragma once

#include <chrono>
#include <thread>

namespace vornik::test {

/** Waits for a condition that another thread or a signal will bring about; false when it never comes. */
template <class Condition>
[[nodiscard]] bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{1};
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{1});
  }
  return true;
}

}  // namespace vornik::test
