// libFuzzer's way into the harness that VORNIK_HARNESS names.

#include "tests/fuzz/harnesses.h"

// A damaged file may ask for any amount of memory, and must get null as it would from the C library.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const u8* bytes, size_t size) {
  using namespace vornik::fuzz;
  Input input({reinterpret_cast<const char*>(bytes), size});
  VORNIK_HARNESS(input, Locales::shipped());
  return 0;
}
