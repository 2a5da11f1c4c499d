// The public memory handle, through which a host puts its own allocator under the core services.
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

typedef void* (*VorMemAllocFn)(void* context, u64 size);
typedef void (*VorMemFreeFn)(void* context, void* block);

#define VORMEM_MAGIC_LIVE 0x4F4D454Du /* "MEMO" */
#define VORMEM_MAGIC_ENDED 0xDEADBEEFu

/** An allocator. Without functions it stands for ssMemMalloc and ssMemFree. */
typedef struct VorMemHandle {
  u32 magic;
  void* context;
  VorMemAllocFn allocate;
  VorMemFreeFn release;
} VorMemHandle;
static_assert(sizeof(VorMemHandle) == 32, "VorMemHandle layout");

/** Makes a handle out of its own allocator's memory. Null when that fails or only one function is given. */
VorMemHandle* VorMemInit(void* context, VorMemAllocFn allocate, VorMemFreeFn release);
/** Ends and frees a handle. Like every operation here, it ignores a null or ended handle. */
void VorMemTerm(VorMemHandle* handle);
/** A block of `size` bytes; null for size 0 or when memory is short. */
void* VorMemAlloc(VorMemHandle* handle, u64 size);
/** As VorMemAlloc, zeroed. */
void* VorMemCalloc(VorMemHandle* handle, u64 size);
/** Frees a block; null is ignored. */
void VorMemFree(VorMemHandle* handle, void* block);

/** The same five operations under the package manager's names. */
VorMemHandle* lmlinit(void* context, VorMemAllocFn allocate, VorMemFreeFn release);
void lmlterm(VorMemHandle* handle);
void* lmlalloc(VorMemHandle* handle, u64 size);
void* lmlcalloc(VorMemHandle* handle, u64 size);
void lmlfree(VorMemHandle* handle, void* block);

VORNIK_API_END
