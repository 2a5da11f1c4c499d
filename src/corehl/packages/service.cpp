// The package manager as a service of the core.
#include "src/corehl/service.h"
#include "lpm.h"
#include "src/corehl/errors/recorder.h"
#include "src/corehl/packages/package_call.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

bool fill_state(lpmmeta* meta, lpminst& instance, lpmstate& manager) {
  manager.meta = meta;
  manager.threads = sltsini();
  manager.facility = lwemfaa(meta->errors, 0, kCoreProduct, "LPM", kInternalError, kSecondError);
  u8 errflag = 0;
  return manager.threads != nullptr && manager.facility != nullptr && lpmllil(meta, &manager.packages, &errflag) == 0 &&
         lpmllil(meta, &manager.instances, &errflag) == 0 && lpmcsin(meta, &manager.contexts, &errflag) == 0 &&
         lpmllil(meta, &manager.spare, &errflag) == 0 && sltsmxi(manager.threads, &instance.mutex) == 0 &&
         slpmini(meta, &manager.os, meta->holder, LPM_SERVICE_START) == 0;
}

/** Frees all but the operating-system block, however much of it was made. */
void release(lpmmeta* meta) {
  lpminst& instance = instance_of(meta);
  lpmstate& manager = manager_of(meta);
  u8 errflag = 0;
  if (manager.contexts.mutex.cell != nullptr) lpmcste(meta, &manager.contexts, &errflag);
  for (sltsmx* mutex : {&instance.mutex, &manager.spare.mutex, &manager.instances.mutex, &manager.packages.mutex}) {
    if (mutex->cell != nullptr) sltsmxd(manager.threads, mutex);
  }
  lwemfaf(meta->errors, manager.facility);
  if (manager.threads != nullptr) sltster(manager.threads);
  destroy(&instance);
  destroy(meta->holder);
  destroy(&manager);
  meta->holder = meta->holder_alias = nullptr;
}

i32 start(lpmmeta* meta) {
  auto* manager = create<lpmstate>();
  auto* instance = create<lpminst>();
  auto* holder = create<lpmholder>(instance, 0U);
  if (manager == nullptr || instance == nullptr || holder == nullptr) {
    destroy(holder);
    destroy(instance);
    destroy(manager);
    return -1;
  }
  meta->holder = meta->holder_alias = holder;
  instance->flags = LPM_INST_META;
  instance->context = meta;
  instance->manager = manager;
  if (fill_state(meta, *instance, *manager)) return 0;
  release(meta);
  return -1;
}

i32 stop(lpmmeta* meta) {
  const i32 result = slpmini(meta, &manager_of(meta).os, meta->holder, LPM_SERVICE_STOP);
  release(meta);
  return result;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lpmrist(lpmmeta* meta, slslcell* /*stash*/, i32 mode) { return start_or_stop(meta, mode, start, stop); }
