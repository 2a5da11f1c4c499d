// Stands in for libFuzzer: runs the harness once on each file that it is given.

#include <iostream>
#include <span>

#include "tests/support/temporary_folder.h"
#include "vortypes.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* bytes, size_t size);

int main(int argc, char** argv) {
  for (const char* path : std::span(argv + 1, argc - 1)) {
    std::cerr << path << '\n';
    if (!std::filesystem::is_regular_file(path)) return EXIT_FAILURE;
    const std::string bytes = vornik::test::read_file(path);
    LLVMFuzzerTestOneInput(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  }
  return argc > 1 ? EXIT_SUCCESS : EXIT_FAILURE;
}
