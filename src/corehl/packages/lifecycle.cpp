// Bringing the core up and down.
#include "lem.h"
#include "lfi.h"
#include "lmm.h"
#include "lpm.h"
#include "lx.h"
#include "src/corehl/packages/core_locks.h"
#include "src/corehl/packages/package_call.h"
#include "src/support/run_mode.h"
#include "src/support/scope_exit.h"
#include "src/support/thread_end.h"

extern "C" constexpr lpminitentry lpmiftfs[] = {lmmrist, lpmrist, lfirist, lemrist, nullptr};

namespace vornik::core {
namespace {

/** The cell lies behind the descriptor. */
slslcell* stash_cell(const lpmmeta* meta) { return reinterpret_cast<slslcell*>(meta->stash + 1); }

size_t service_count() {
  size_t count = 0;
  while (lpmiftfs[count] != nullptr) ++count;
  return count;
}

/** Stops the first `running` services and frees the meta context. When one will not stop, everything else stays. */
i32 dismantle(lpmmeta* meta, size_t running) {
  while (running != 0) {
    if (lpmiftfs[--running](meta, stash_cell(meta), LPM_SERVICE_STOP) != 0) return -1;
  }
  // Pending frames keep their arguments in the memory handle, so they go first.
  lwemdst(meta->errors);
  if (meta->owns_memory != 0) lmlterm(meta->memory);
  slslfmeta(meta, stash_cell(meta));
  return 0;
}

i32 shut_down(lpmmeta* meta) {
  lpmstate& manager = manager_of(meta);
  while (manager.shutdown_callback_count != 0) {
    const lpmcallback& callback = manager.shutdown_callbacks[--manager.shutdown_callback_count];
    callback.function(callback.argument);
  }
  meta->started = 0;
  u8 errflag = 0;
  lpmpfin(meta, &manager, std::exchange(manager.core, nullptr), &errflag);
  lpmpistoremeta(nullptr);
  return dismantle(meta, service_count());
}

lpmmeta* create_meta(lxhnd* nls_handle, lxglo* nls_area, u32 use_nls) {
  lpmmeta* meta = nullptr;
  slslcell* cell = nullptr;
  if (slslameta(sizeof(lpmmeta), &meta, &cell) != 0) return nullptr;
  slslini(cell, meta);
  meta->version = LPM_META_VERSION;
  meta->nls_handle = nls_handle;
  meta->nls_area = nls_area;
  meta->use_nls = use_nls;
  return meta;
}

/** Starts the services and the core product. On failure the meta context is gone. */
bool start_up(lpmmeta* meta, VorMemHandle* memory, u64 virtual_block_size) {
  size_t running = 0;
  ScopeExit undo{[&] { dismantle(meta, running); }};
  meta->owns_memory = memory == nullptr ? 1 : 0;
  meta->memory = memory != nullptr ? memory : lmlinit(nullptr, nullptr, nullptr);
  if (meta->memory == nullptr) return false;
  meta->errors = lwemist("AMERICAN_AMERICA.US7ASCII", meta->nls_area, meta->use_nls);
  if (meta->errors == nullptr) return false;
  for (; running < service_count(); ++running) {
    if (lpmiftfs[running](meta, stash_cell(meta), LPM_SERVICE_START) != 0) return false;
  }
  lpmstate& manager = manager_of(meta);
  u8 errflag = 0;
  if (lpmpali(meta, &manager, &manager.core, nullptr, nullptr, 0, &errflag, 0, virtual_block_size) != 0) return false;
  meta->started = 1;
  undo.dismiss();
  return true;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" lpmctx* lpminit() { return lpminitm(nullptr, 0, nullptr, nullptr, 0); }

extern "C" lpmctx* lpminitm(VorMemHandle* memory, u64 virtual_block_size, lxhnd* nls_handle, lxglo* nls_area,
                            u32 use_nls) {
  const LifecycleLock guard;
  lpmmeta* meta = slslgetmeta();
  if (meta == nullptr) {
    lxzinit();
    meta = create_meta(nls_handle, nls_area, use_nls);
    if (meta == nullptr || !start_up(meta, memory, virtual_block_size)) return nullptr;
    // If the services brought NLS up, that started a plain core to look for its data package. This one replaces it.
    if (lpmmeta* provisional = slslgetmeta()) shut_down(provisional);
    lpmpistoremeta(meta);
    if (runs_per_thread()) ThreadEnd::release_at_end(ThreadState::Core, [] { lpmshut(); });
  }
  return manager_of(meta).core->context;
}

extern "C" i32 lpmshut() {
  const LifecycleLock guard;
  lpmmeta* meta = slslgetmeta();
  return meta != nullptr ? shut_down(meta) : 0;
}

extern "C" i32 lpmterm(lpmctx* /*unused*/) {
  return slts_runmode == SLTS_RUNMODE_NO_SHUTDOWN || slts_runmode == SLTS_RUNMODE_PER_THREAD ? 0 : lpmshut();
}
