#pragma once

#include <type_traits>

#include "slts.h"

namespace vornik {

/** Whether the host has asked for one core and one set of NLS data in each thread. */
inline bool runs_per_thread() { return slts_runmode == SLTS_RUNMODE_PER_THREAD; }

/**
 * The one State of the process or, in per-thread mode, of the calling thread. State must be small, since thread-local
 * storage is scarce in a library that is loaded late: keep tables on the heap and their pointers here.
 */
template <class State>
class ProcessOrThread {
  static_assert(sizeof(State) <= 160 && std::is_trivially_destructible_v<State>);

 public:
  static State& get() { return runs_per_thread() ? of_thread_ : of_process_; }

 private:
  static inline constinit State of_process_{};
  static inline constinit thread_local State of_thread_{};
};

/** The same choice for state whose two variables are declared elsewhere, as exported ones are. */
template <class State>
State& process_or_thread(State& of_process, State& of_thread) {
  return runs_per_thread() ? of_thread : of_process;
}

}  // namespace vornik
