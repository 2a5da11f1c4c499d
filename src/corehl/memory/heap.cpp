// The front end of the heaps: checks, locking and the life of a heap, whatever its model.
#include "lmm.h"
#include "src/corehl/memory/heap_call.h"
#include "src/corehl/packages/core_locks.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

template <typename Operation>
[[gnu::noinline]] auto under_mutex(lmmheap* heap, Operation operation) {
  // A heap without a parent takes its mutex through LoaderLock, the others through LockGuard;
  // either guard holds it until the operation has returned.
  if (heap->parent == nullptr) {
    const LoaderLock guard{heap->mutex};
    return operation();
  }
  const LockGuard guard{heap->mutex};
  return operation();
}

i32 free_block(lmmctx* ctx, lmmheap* heap, void* block, u32 flags, u32* mark) {
  if (heap->os_blocks != nullptr) [[unlikely]] {
    const i32 result = lmmofreeblklist(ctx, heap, block, flags, mark);
    // LMM_NOT_OS_BLOCK hands the block on to the model; any other result, failures included, is
    // final.
    if (result != LMM_NOT_OS_BLOCK) return result;
  }
  return heap->model->free(ctx, heap, block, flags, mark);
}

bool end_mutex(const HeapCall& call) {
  if (call.heap->locking == 0 || sltsmxd(call.primary().threads, &call.heap->mutex) == 0) return true;
  call.fail(heap_failure::kFreeMutex);
  return false;
}

i32 start_heap(const HeapCall& call) {
  lmmheap* heap = call.heap;
  if (heap->locking != 0 && sltsmxi(call.primary().threads, &heap->mutex) != 0) {
    return call.fail(heap_failure::kInitMutex);
  }
  if (heap->model->hinit(call.ctx, heap, &heap->model_context, call.flags, call.mark) == 0) return 0;
  // The mutex was made first, so it is undone here before the caller drops the object.
  end_mutex(call);
  return call.fail(heap_failure::kInitModel);
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lmmhpinit(lmmctx* ctx, lmmheap** heap, lmmheap* parent, u32 flags, u64 /*reserved*/, const char* file,
                         u32 /*line*/, const lmmmodel* model) {
  lmmheap blank{};
  // Until the real object exists, this one on the stack serves as the heap of the call: take and
  // give_back need only its parent, so the object's memory comes from there.
  blank.parent = parent;
  u32 mark = 0;
  const HeapCall call{ctx, &blank, flags, &mark};
  if (heap == nullptr || parent == nullptr) {
    call.refuse(LMM_ERROR_BAD_ARGUMENT, "lmmhpinit");
    return -1;
  }
  blank.model = model != nullptr ? model : &lmmgstand;
  // Remembered so that lmmhpfree gives back only objects that lmmhpinit allocated.
  blank.caller_supplied = *heap != nullptr ? 1 : 0;
  blank.locking = (flags & LMM_NO_LOCK) == 0 ? 1 : 0;

  lmmheap* object = *heap != nullptr ? *heap : static_cast<lmmheap*>(call.take(sizeof(lmmheap), file));
  if (object == nullptr) return call.fail(heap_failure::kInitObject);
  *object = blank;
  // From here the call must name the final object, because the mutex and the model context are set
  // up inside it.
  if (start_heap({ctx, object, flags, &mark}) != 0) {
    if (blank.caller_supplied == 0) call.give_back(object);
    return -1;
  }
  *heap = object;
  return 0;
}

extern "C" i32 lmmhpfree(lmmctx* ctx, lmmheap* heap, u32 flags) {
  u32 mark = 0;
  const HeapCall call{ctx, heap, flags, &mark};
  if (heap == nullptr) {
    call.refuse(LMM_ERROR_BAD_ARGUMENT, "lmmhpfree");
    return -1;
  }
  // OS blocks, model and mutex are ended in turn, even if an earlier step fails. The object goes
  // last, since those steps read its fields, and it is kept if the model or the mutex fails. A
  // failure of the OS blocks alone still comes back as os_result.
  const i32 os_result = lmmohfreeblklist(ctx, heap, flags, &mark);
  const bool model_ended = heap->model->hfree(ctx, heap, flags, &mark) == 0;
  const bool mutex_ended = end_mutex(call);
  if (!model_ended) return call.fail(heap_failure::kFreeModel);
  if (!mutex_ended) return -1;
  const i32 result = heap->caller_supplied == 0 ? call.give_back(heap) : 0;
  return result != 0 ? call.fail(heap_failure::kFreeObject, result) : os_result;
}

extern "C" void* lmmmalloc(lmmctx* ctx, lmmheap* heap, u64 size, u32 flags, const char* /*file*/, u32 /*line*/) {
  u32 mark = 0;
  // A size of 0 is a bad argument here, not an empty block.
  if (heap == nullptr || size == 0 || size > LMM_MAX_REQUEST) [[unlikely]] {
    const u32 error = heap == nullptr || size == 0 ? LMM_ERROR_BAD_ARGUMENT : LMM_ERROR_TOO_LARGE;
    HeapCall{ctx, heap, flags, &mark}.refuse(error, "lmmmalloc");
    return nullptr;
  }
  const auto allocate = [=, state = &mark] { return heap->model->malloc(ctx, heap, size, flags, state); };
  void* block = heap->locking != 0 ? under_mutex(heap, allocate) : allocate();
  // Runs after the mutex has been released. fail does not use the heap, so null will do.
  return block != nullptr ? block : HeapCall{ctx, nullptr, flags, &mark}.fail_null(heap_failure::kMalloc);
}

extern "C" i32 lmmfree(lmmctx* ctx, lmmheap* heap, void* block, u32 flags) {
  u32 mark = 0;
  // Unlike free in C, a null block is refused with an error and -1.
  if (heap == nullptr || block == nullptr) [[unlikely]] {
    HeapCall{ctx, heap, flags, &mark}.refuse(LMM_ERROR_BAD_ARGUMENT, "lmmfree");
    return -1;
  }
  const auto release = [=, state = &mark] { return free_block(ctx, heap, block, flags, state); };
  const i32 result = heap->locking != 0 ? under_mutex(heap, release) : release();
  return result == 0 ? 0 : HeapCall{ctx, nullptr, flags, &mark}.fail(heap_failure::kFree, result);
}

extern "C" lmmheap* lmmtophp(lmmctx* ctx) { return ctx->instance->top; }
