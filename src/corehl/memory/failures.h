// The steps at which the memory manager can fail: the sub-code and the text of its internal error.
#pragma once

#include "vortypes.h"

namespace vornik::core {

// HeapCall::fail records the pair under LMM_ERROR_INTERNAL, with the text as an argument. One
// failed request can leave several, innermost first: when the Fast model gets no memory for a
// malloc, 630 is followed by 610 and then 120.
struct Failure {
  u32 subcode;
  const char* text;
};

namespace heap_failure {
// Recorded after the model's own failure and after the heap's mutex has been ended; for Fast, 600
// or 601 comes before it.
inline constexpr Failure kInitModel{60, "lmmhpinit fail due to underlying init heap fail"};
inline constexpr Failure kInitObject{61, "Unable to allocate memory in lmmhpinit"};
// lmmhpfree then returns without giving back the heap object.
inline constexpr Failure kFreeModel{90, "lmmhpfree fail due to underlying free heap fail"};
inline constexpr Failure kFreeObject{91, "Unable to free memory in lmmhpfree"};
inline constexpr Failure kMalloc{120, "Underlying model-specific malloc call failed"};
// Covers both ways a block can go back, since free_block tries the OS block list before the model.
inline constexpr Failure kFree{240, "Underyling model-specific free call fail"};
inline constexpr Failure kInitMutex{330, "Unable to initialize mutex in lmmhpinit"};
// Shares 330 with kInitMutex, so only the text tells the two apart; 331 is shared in the same way.
inline constexpr Failure kInitRootMutex{330, "Unable to initialize mutex in lmmrist"};
// Also recorded when lmmhpinit fails and start_heap cannot undo the mutex, although the text
// speaks of lmmhpfree.
inline constexpr Failure kFreeMutex{331, "Unable to destroy lock in lmmhpfree"};
inline constexpr Failure kFreeRootMutex{331, "Unable to destroy lock in lmmrist."};
// The codes from 700 to 705 have the same text, so the subcode alone says which step failed.
inline constexpr Failure kStartDescriptor{700, "lmmrist"};
inline constexpr Failure kStartContext{701, "lmmrist"};
inline constexpr Failure kStartInstance{702, "lmmrist"};
inline constexpr Failure kStartPrimary{703, "lmmrist"};
inline constexpr Failure kStartRoot{704, "lmmrist"};
inline constexpr Failure kStartModel{705, "lmmrist"};
}  // namespace heap_failure

namespace os_block_failure {
// A block and the record that describes it have separate codes, for allocation and for release.
inline constexpr Failure kMallocRecord{750, "lmmomallocblklist: Cannot create blk strc"};
inline constexpr Failure kMalloc{751, "lmmomallocblklist: Cannot allocate memory"};
inline constexpr Failure kFree{755, "lmmofreeblklist: Cannot free memory"};
inline constexpr Failure kFreeRecord{756, "lmmofreeblklist: Cannot free blk strc"};
// The marks (2a), (1a) and (1b/c) in the texts separate three pairs; in each, the even code is the
// allocation and the odd one the release.
inline constexpr Failure kAdoptMalloc{760, "lmmoreallocblklist: (2a) Allocate memory fail"};
inline constexpr Failure kAdoptFree{761, "lmmoreallocblklist: (2a) Free memory fail"};
inline constexpr Failure kGrowMalloc{762, "lmmoreallocblklist: (1a) Allocate memory fail"};
inline constexpr Failure kGrowFree{763, "lmmoreallocblklist: (1a) Free memory fail"};
inline constexpr Failure kMoveMalloc{764, "lmmoreallocblklist:(1b/c)Allocate memory fail"};
inline constexpr Failure kMoveFree{765, "lmmoreallocblklist: (1b/c) Free memory fail"};
inline constexpr Failure kFreeAll{770, "lmmohfreeblklist: Error freeing mem blk"};
inline constexpr Failure kCalloc{775, "lmmocallocblklist: Cannot allocate memory"};
inline constexpr Failure kValloc{780, "lmmovallocblklist: Allocate memory fail"};
}  // namespace os_block_failure

namespace standard_failure {
// 340 and 341 name the slwmm calls, while 430 and 405 name the generic ones. HeapCall makes a like
// split: a heap without a parent uses slwmm, the others lmmmalloc and lmmfree.
inline constexpr Failure kVirtualFromSystem{340, "Call to slwmmgetmem failed in lmmstvrt"};
inline constexpr Failure kVirtualToSystem{341, "Call to slwmmputmem failed in lmmstfvrt"};
inline constexpr Failure kInitContext{350, "In Std hpinit: cannot allocate context."};
inline constexpr Failure kEndUsedBlock{355, "In Std hpfree: free fail w/ inuse vrtblk"};
inline constexpr Failure kEndSpareBlock{356, "In Std hpfree: free fail w/ free vrtblk"};
inline constexpr Failure kEndContext{357, "In Std hpfree: free std ctx fail"};
inline constexpr Failure kMallocSmall{360, "In Std malloc: Get small blk fail"};
inline constexpr Failure kMallocLarge{361, "In Std malloc: Get large blk fail"};
inline constexpr Failure kCalloc{365, "In Std calloc: cannot allocate memptr"};
inline constexpr Failure kReallocAligned{372, "In Std realloc: call std valloc fail"};
inline constexpr Failure kReallocMalloc{375, "In Std realloc: std malloc fail"};
inline constexpr Failure kReallocFree{376, "In Std realloc: std free fail."};
inline constexpr Failure kValloc{380, "In Std valloc: std malloc fail"};
inline constexpr Failure kFreeVirtual{390, "In Std free: std free vrt fail"};
inline constexpr Failure kFreeChunk{392, "In Std free: std free chunk fail"};
inline constexpr Failure kChunkVirtual{397, "In Std getchnk: get virtual blk fail"};
inline constexpr Failure kChunkRelease{400, "In Std freechnk: std free fail."};
inline constexpr Failure kVirtualToParent{405, "In Std freevrt: generic free fail"};
inline constexpr Failure kLargeVirtual{412, "In Std getlrg: std get vrt blk fail."};
inline constexpr Failure kSmallChunk{425, "In Std getsml: std get chunk fail."};
inline constexpr Failure kVirtualFromParent{430, "In Std getvrt: generic malloc fail."};
}  // namespace standard_failure

namespace fast_failure {
// The generic malloc of this group is HeapCall::take, which for a heap without a parent goes to
// slwmm and not to another heap.
inline constexpr Failure kInitContext{600, "In Fast hpinit: generic malloc fail."};
// The context has been given back by the time this is recorded.
inline constexpr Failure kInitVirtual{601, "In Fast hpinit: fast get vrt blk fail."};
inline constexpr Failure kEndVirtual{605, "In Fast hpfree: generic free w/ vrt blk fail."};
inline constexpr Failure kEndContext{606, "In Fast hpfree: generic free w/ realhp fail."};
inline constexpr Failure kMalloc{610, "In Fast malloc: fast get vrt blk fail."};
inline constexpr Failure kCalloc{615, "In Fast calloc: fast malloc fail."};
// Whether 620 or 621 applies depends on the alignment in the old block's header.
inline constexpr Failure kReallocAligned{620, "In Fast realloc: fast memalign fail."};
inline constexpr Failure kReallocMalloc{621, "In Fast realloc: fast malloc fail."};
// Failures of lmmfsvalloc end here too, as it forwards to lmmfsmemalign.
inline constexpr Failure kMemalign{625, "In Fast memalign: fast get vrt blk fail."};
inline constexpr Failure kVirtual{630, "In Fast getvrt: generic malloc fail."};
}  // namespace fast_failure

}  // namespace vornik::core
