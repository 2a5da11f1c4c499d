#include <cstdlib>

#include "slz.h"
#include "src/support/locks.h"

constinit sltsim slzexithdlmx{};

namespace {

constinit slzexithdl exit_handler = nullptr;

void announce(i32 how) {
  if (const slzexithdl handler = slzgetexithdl()) handler(how);
}

}  // namespace

extern "C" i32 slzsetexithdl(slzexithdl handler, slzexithdl* previous) {
  const vornik::LockGuard guard{slzexithdlmx};
  if (previous != nullptr) *previous = exit_handler;
  exit_handler = handler;
  return 1;
}

extern "C" slzexithdl slzgetexithdl() {
  const vornik::LockGuard guard{slzexithdlmx};
  return exit_handler;
}

extern "C" void slzexit(i32 status) {
  announce(SLZ_ENDING_EXIT);
  std::exit(status);
}

extern "C" void slzabort() {
  announce(SLZ_ENDING_ABORT);
  std::abort();
}
