#include <gtest/gtest.h>

#include "tests/support/environment.h"

// The sanitizers' allocators must answer an impossible request with null, as the C library's does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1 halt_on_error=1"; }

int main(int argc, char** argv) {
  vornik::test::use_build_folder_as_home();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
