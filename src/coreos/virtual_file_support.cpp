// What the virtual-file layer asks of the platform.
#include <cstring>

#include "lfv.h"
#include "ssmem.h"

// A stem of "abc" gives "libabc.so". The caller's buffer must hold the stem and seven more bytes,
// counting the terminator.
extern "C" char* slfvDirShlibName(char* name, const char* stem) {
  stpcpy(stpcpy(stpcpy(name, "lib"), stem), ".so");
  return name;
}

extern "C" void* slfvMalloc(u64 size) { return ssMemMalloc(size); }

extern "C" void* slfvCalloc(u64 count, u64 size) { return ssMemCalloc(count, size); }

extern "C" void* slfvRealloc(void* block, u64 size) { return ssMemRealloc(block, size); }

extern "C" void slfvFree(void* block) { ssMemFree(block); }
