// Starting and stopping the memory manager, and its state for each product.
#include <initializer_list>

#include "lem.h"
#include "lmm.h"
#include "src/corehl/errors/recorder.h"
#include "src/corehl/memory/heap_call.h"
#include "src/corehl/service.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

/** The process-wide records, which come straight from the operating system. */
struct RootRecords {
  // The null defaults matter: create can stop halfway, and release skips the records that are
  // still null.
  lpmmeta* meta = nullptr;
  lwemfac* facility = nullptr;
  sltsctx* threads = nullptr;
  lmmdesc* descriptor = nullptr;
  lmmctx* context = nullptr;
  lmminst* instance = nullptr;
  lmmprimary* primary = nullptr;
  lmmheap* root = nullptr;
  lmmstctx* model = nullptr;
  u32 mark = 0;

  // Collects the pointers in one value before shutdown starts, because the records that hold them
  // are freed one after another.
  static RootRecords of(lpmmeta* meta) {
    lmmctx* context = meta->memory_manager->context;
    lmmprimary* primary = context->instance->primary;
    return {meta,
            primary->facility,
            primary->threads,
            meta->memory_manager,
            context,
            context->instance,
            primary,
            primary->root,
            static_cast<lmmstctx*>(primary->root->model_context)};
  }

  /** Records an error; always false. */
  bool fail(u32 error, const Failure& failure = {0, "lmmrist"}) {
    lmmorec(meta, facility, nullptr, error, failure.subcode, nullptr, &mark, 0, LSFTXTP, failure.text, LSFEND);
    return false;
  }

  // Needs threads to be set already. The size is a local copy because it is passed by address, and
  // the record is cleared before use.
  template <typename Record>
  bool allocate(Record*& record, const Failure& failure) {
    u64 size = sizeof(Record);
    record = static_cast<Record*>(slwmmgetmem(threads, &size, 0));
    if (record == nullptr) return fail(LMM_ERROR_INTERNAL, failure);
    *record = {};
    return true;
  }

  // Undoes nothing when it fails; the caller must then call release, which copes with a partly
  // built set.
  bool create() {
    using namespace heap_failure;
    threads = sltsini();
    if (threads == nullptr) return fail(LMM_ERROR_THREADS_START);
    // The chain stops at the first record that cannot be had, and each record has its own failure
    // code.
    if (!allocate(descriptor, kStartDescriptor) || !allocate(context, kStartContext) ||
        !allocate(instance, kStartInstance) || !allocate(primary, kStartPrimary) || !allocate(root, kStartRoot) ||
        !allocate(model, kStartModel)) {
      return false;
    }
    descriptor->context = context;
    *context = {meta, instance};
    *instance = {primary, root, 0};
    *primary = {meta, root, facility, threads, 0};
    // The cleared model context already describes an empty Standard heap, the same state that
    // lmmsthinit produces with memset.
    root->model_context = model;
    root->model = &lmmgstand;
    root->caller_supplied = 1;
    root->locking = 1;
    return sltsmxi(threads, &root->mutex) == 0 || fail(LMM_ERROR_INTERNAL, kInitRootMutex);
  }

  // The order is fixed: the records need threads to be freed, and a failure to end threads needs
  // the facility to be recorded, so the facility goes last.
  bool release() {
    for (void* record : std::initializer_list<void*>{model, root, primary, instance, context, descriptor}) {
      if (record != nullptr) slwmmputmem(threads, record, 0);
    }
    const bool ended = threads == nullptr || sltster(threads) == 0 || fail(LMM_ERROR_THREADS_END);
    lwemfaf(meta->errors, facility);
    return ended;
  }
};

i32 start(lpmmeta* meta) {
  slmmpreinit(meta);
  RootRecords records{meta, lwemfaa(meta->errors, 0, kCoreProduct, "LMM", kInternalError, kSecondError)};
  // Without a facility there is nothing to record an error with, so only the result tells of the
  // failure.
  if (records.facility == nullptr) return -1;
  if (!records.create()) {
    records.release();
    return -1;
  }
  // Set only after everything has been created, so a failed start does not publish a half-built
  // manager.
  meta->memory_manager = records.descriptor;
  return 0;
}

// A mutex that cannot be destroyed does not stop the shutdown; it only turns the result into -1.
i32 stop(lpmmeta* meta) {
  RootRecords records = RootRecords::of(meta);
  const bool unlocked = sltsmxd(records.threads, &records.root->mutex) == 0 ||
                        records.fail(LMM_ERROR_INTERNAL, heap_failure::kFreeRootMutex);
  // The spare blocks must go back while the context and the model that lists them still exist.
  lmmfrthp(records.context);
  meta->memory_manager = nullptr;
  // release stands first in the condition so that it runs even when the mutex failed.
  return records.release() && unlocked ? 0 : -1;
}

// Expects the process-wide context, whose primary record leads to the root heap.
template <typename Record>
Record* from_root(lmmctx* ctx) {
  lmmheap* root = ctx->instance->primary->root;
  return static_cast<Record*>(lmmmalloc(ctx, root, sizeof(Record), LMM_BOOKKEEPING, "lmmcis", __LINE__));
}

/** Frees those of a product's records that exist; stops at the first failure. */
i32 free_to_root(lmmctx* ctx, std::initializer_list<void*> records, u32 flags) {
  for (void* record : records) {
    if (record != nullptr && lmmfree(ctx, ctx->instance->primary->root, record, flags) != 0) return -1;
  }
  return 0;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lmmrist(lpmmeta* meta, slslcell* /*stash*/, i32 mode) { return start_or_stop(meta, mode, start, stop); }

// Gives a product its own descriptor, context and instance, and a top heap below the root, while
// the primary record stays shared. Needs lmmrist to have started the manager. The product and
// state are written only on success.
extern "C" i32 lmmcis(lpmmeta* meta, lmmctx** state, lpmctx* product, u64 virtual_block_size) {
  lmmctx* ctx = meta->memory_manager->context;
  lmmprimary* primary = ctx->instance->primary;
  // The primary record is shared, so a size given for one product becomes the default for the
  // others too; 0 leaves the present one.
  if (virtual_block_size != 0) primary->virtual_block_size = virtual_block_size;

  auto* descriptor = from_root<lmmdesc>(ctx);
  auto* context = descriptor != nullptr ? from_root<lmmctx>(ctx) : nullptr;
  auto* instance = context != nullptr ? from_root<lmminst>(ctx) : nullptr;
  lmmheap* top = nullptr;
  // A null instance stands for a failure of any of the three allocations, since each depends on
  // the one before.
  if (instance == nullptr || lmmhpinit(ctx, &top, primary->root, 0, 0, "lmmcis", __LINE__, nullptr) != 0) {
    free_to_root(ctx, {instance, context, descriptor}, LMM_BOOKKEEPING | LMM_NO_MARK);
    return -1;
  }
  *instance = {primary, top, 0};
  *context = {product, instance};
  *descriptor = *meta->memory_manager;
  // These two assignments must follow the copy, which brings in the process-wide context and kind.
  descriptor->context = context;
  descriptor->kind = LMM_PRODUCT_DESCRIPTOR;
  product->memory_manager = descriptor;
  *state = context;
  return 0;
}

// The heap goes first, since it is reached through the state. If that fails, the product's records
// are kept.
extern "C" i32 lmmcit(lpmmeta* meta, lmmctx* state, lpmctx* product) {
  lmmctx* ctx = meta->memory_manager->context;
  if (lmmhpfree(ctx, lmmtophp(state), 0) != 0) return -1;
  // The list is filled before the first record is freed, so the instance is read from the state
  // while the state still exists.
  return free_to_root(ctx, {state->instance, state, product->memory_manager}, LMM_BOOKKEEPING);
}
