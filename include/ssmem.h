/*
 * The allocation wrappers. All heap memory of the library comes through the ssMem names, which are weak: a host that
 * defines them puts its own allocator under the whole library. Each behaves as the C library function it is named for.
 * The ss_mem names are the library's own definitions, which a replacement may call.
 */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

struct sltsctx;

/* X(result, replaceable name, own name, parameters) */
#define SSMEM_WRAPPERS(X)                                          \
  X(void*, ssMemMalloc, ss_mem_walc, (u64 size))                   \
  X(void, ssMemFree, ss_mem_wfre, (void* block))                   \
  X(void*, ssMemCalloc, ss_mem_wcalloc, (u64 count, u64 size))     \
  X(void*, ssMemRealloc, ss_mem_wrealloc, (void* block, u64 size)) \
  X(char*, ssMemStrdup, ss_mem_wstrdup, (const char* text))

SSMEM_WRAPPERS(VORNIK_DECLARE_WRAPPER)

/** A block of *size bytes from ssMemMalloc; null without a thread-layer context. `flags` is not read. */
void* slwmmgetmem(struct sltsctx* threads, const u64* size, u32 flags);

/** Frees a block of slwmmgetmem and returns 0; -1, with nothing freed, without a thread-layer context. */
i32 slwmmputmem(struct sltsctx* threads, void* block, u32 flags);

VORNIK_API_END
