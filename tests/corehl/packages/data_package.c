/* A data package whose every file named "stem.txt" holds the package's stem. */
#include <string.h>

#include "lpm.h"

/* A null path asks by number, passed in through size, and just 1 has an answer. Otherwise the path
   must contain a slash, and size receives the length without the terminator. */
static const void* find_file(const char* path, u32* size) {
  static const char* const time_zone_files[] = {"zones.dat", "zones_large.dat"};
  if (path == NULL) return *size == 1 ? time_zone_files : NULL;
  if (strcmp(strrchr(path, '/'), "/stem.txt") != 0) return NULL;
  *size = sizeof STEM - 1;
  return STEM;
}

i32 ENTRY(lpmctx* ctx, void* private_block, i32 mode) {
  const lpmfn functions[] = {(lpmfn)find_file};
  if (mode != LPM_ENTRY_START) return 0;
  private_block = lpmmkpri(ctx, 8);
  return lpmarrfuncs(ctx, private_block, 1, functions) != NULL ? 0 : -1;
}
