/*
 * Links a heap with the source of its memory and with the error records. take and give_back go to
 * the parent heap, or to the slwmm calls when there is none, so a block must return through a call
 * whose heap has the same parent. refuse and fail both end in lmmorec, which drops the error if
 * the flags ask for silence or the owner has not started.
 */
#include "src/corehl/memory/heap_call.h"

#include "src/corehl/errors/recorder.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

constexpr u32 kQuietFlags = LMM_SILENT | LMM_NO_MARK;

/** Runs an operation of the parent heap, whose errors join those of the call. */
template <typename Call>
auto in_parent(const HeapCall& call, Call operation) {
  const bool marks = (call.flags & kQuietFlags) == 0 && call.ctx->owner->started != 0;
  return marks ? nested_call(call.primary().meta->errors, call.mark, operation) : operation();
}

}  // namespace

void HeapCall::refuse(u32 error, const char* operation) const {
  lmmorec(nullptr, nullptr, ctx, error, 0, nullptr, mark, flags, LSFTXTP, operation, LSFEND);
}

i32 HeapCall::fail(const Failure& failure, i32 result) const {
  lmmorec(nullptr, nullptr, ctx, LMM_ERROR_INTERNAL, failure.subcode, nullptr, mark, flags, LSFTXTP, failure.text,
          LSFEND);
  return result;
}

void* HeapCall::take(u64 size, const char* caller, u32 parent_flags) const {
  if (heap->parent == nullptr) return size < kImpossibleSize ? slwmmgetmem(primary().threads, &size, flags) : nullptr;
  // Passed down so that a quiet call stays quiet in the parent too.
  parent_flags |= flags & kQuietFlags;
  return in_parent(*this, [&] { return lmmmalloc(ctx, heap->parent, size, parent_flags, caller, __LINE__); });
}

i32 HeapCall::give_back(void* block, u32 parent_flags) const {
  if (heap->parent == nullptr) return slwmmputmem(primary().threads, block, flags);
  parent_flags |= flags & kQuietFlags;
  return in_parent(*this, [&] { return lmmfree(ctx, heap->parent, block, parent_flags); });
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" void lmmorec(lpmmeta* meta, lwemfac* facility, lmmctx* ctx, u32 error, u32 subcode, const void* recorded,
                        u32* mark, u32 flags, ...) {
  // Without a context the meta itself stands in as the owner.
  const lpmctx* owner = ctx != nullptr ? ctx->owner : meta;
  if ((flags & LMM_SILENT) != 0 || owner == nullptr || owner->started == 0) return;
  // If either is absent, both are taken from the primary, so that they belong together.
  if (ctx != nullptr && (meta == nullptr || facility == nullptr)) {
    meta = ctx->instance->primary->meta;
    facility = ctx->instance->primary->facility;
  }
  va_list arguments;
  va_start(arguments, flags);
  record_error({meta->errors, facility, error, subcode, recorded}, (flags & LMM_NO_MARK) != 0 ? nullptr : mark,
               arguments);
  va_end(arguments);
}
