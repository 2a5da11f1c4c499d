// Instances of products and packages, and the package records behind them.
#include <cstring>

#include "lfi.h"
#include "lmm.h"
#include "lpm.h"
#include "src/corehl/intrusive_list.h"
#include "src/corehl/packages/core_locks.h"
#include "src/corehl/packages/package_call.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

struct ExtendedContext {
  lpmctx context;
  lpmmeta* meta;
};

lpmctx* copy_context(lpmmeta* meta, bool extended) {
  if (!extended) return create<lpmctx>(*meta);
  auto* copy = create<ExtendedContext>(*meta, meta);
  return copy != nullptr ? &copy->context : nullptr;
}

/** An instance with its context and holder, and nothing else yet. */
lpminst* allocate_instance(lpmmeta* meta, lpmstate* manager, bool extended) {
  auto* instance = create<lpminst>();
  auto* holder = create<lpmholder>(instance, 0U);
  lpmctx* context = copy_context(meta, extended);
  if (instance == nullptr || holder == nullptr || context == nullptr) {
    destroy(context);
    destroy(holder);
    destroy(instance);
    return nullptr;
  }
  context->holder = context->holder_alias = holder;
  context->started = 0;
  instance->context = context;
  instance->manager = manager;
  return instance;
}

/** Links an instance in and gives it its states of the three services. */
i32 equip(const PackageCall& call, lpminst& instance, u64 virtual_block_size) {
  lpmmeta* meta = call.ctx;
  lpmstate& manager = *instance.manager;
  lpmctx* product = instance.context;
  if (sltsmxi(manager.threads, &instance.mutex) != 0) return call.fail(LPM_ERROR_THREADS, "lpmpali().");
  if (instance.package != nullptr) lpmllae(meta, &manager.instances, &instance.link, call.errflag);
  if (slpmali(meta, &instance.node, &instance, call.errflag) != 0)
    return call.fail(LPM_ERROR_STEP_FAILED, "lpmpali().");
  if (call.nested([&] { return lmmcis(meta, &instance.memory, product, virtual_block_size); }) != 0) {
    return call.fail(LPM_ERROR_MEMORY_STATE, "lpmpali().");
  }
  if (lficis(meta, &instance.files, product) != 0) return call.fail(LPM_ERROR_FILE_STATE, "lpmpali().");
  if (lemcis(meta, &instance.errors, product) != 0) return call.fail(LPM_ERROR_ERROR_STATE, "lpmpali().");
  return 0;
}

/** Undoes as much as equip has done, going on after a failed step, and frees the instance. */
i32 release(const PackageCall& call, lpminst* instance) {
  lpmstate& manager = *instance->manager;
  lpmctx* product = instance->context;
  i32 result = 0;
  const auto step = [&](bool needed, const char* text, auto operation, i32 error = LPM_ERROR_STEP_FAILED) {
    if (needed && call.nested(operation) != 0) result = call.fail(error, text);
  };
  step(instance->link.next != nullptr, "lpmpfin() - lpmprec().",
       [&] { return lpmllre(call.ctx, &manager.instances, &instance->link, nullptr); });
  step(instance->node.block != nullptr, "lpmpfin() - slpmfin().",
       [&] { return slpmfin(call.ctx, &instance->node, nullptr); });
  step(
      instance->mutex.cell != nullptr, "lpmpfin(): failure to terminate mutex",
      [&] { return sltsmxd(manager.threads, &instance->mutex); }, LPM_ERROR_THREADS);
  step(instance->errors != nullptr, "lpmpfin() - lemcit().",
       [&] { return lemcit(manager.meta, instance->errors, product); });
  step(instance->files != nullptr, "lpmpfin() - lficit().",
       [&] { return lficit(manager.meta, instance->files, product); });
  step(instance->memory != nullptr, "lpmpfin() - lmmcit().",
       [&] { return lmmcit(manager.meta, instance->memory, product); });

  destroy(product->holder);
  destroy(product);
  if (instance->private_block != nullptr) ssMemFree(instance->private_block);
  destroy(instance);
  return result;
}

i32 drop_package(const PackageCall& call, lpminst& instance) {
  const LoaderLock guard{instance.manager->packages.mutex};
  u32 remaining = 0;
  return lpmpfpb(call.ctx, instance.manager, instance.package, &instance, &remaining, call.errflag);
}

enum class PackageSource { Found, Created, Failed };

PackageSource find_or_create_package(const PackageCall& call, lpminst& instance, const char* name, u64 length) {
  lpmlist& packages = instance.manager->packages;
  const LoaderLock guard{packages.mutex};
  instance.package = reinterpret_cast<lpmpkg*>(sentinel_list::find(
      packages.head, [&](lpmlink* link) { return has_name(*reinterpret_cast<lpmpkg*>(link), name, length); }));
  if (instance.package != nullptr) return PackageSource::Found;
  if (lpmpapb(call.ctx, instance.manager, &instance.package, name, length, call.errflag) == 0) {
    return PackageSource::Created;
  }
  call.fail(LPM_ERROR_STEP_FAILED, "llpmpali().");
  return PackageSource::Failed;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lpmpali(lpmmeta* meta, lpmstate* manager, lpminst** out, lpmpkg** package, const char* name,
                       u64 name_length, u8* errflag, u32 extended, u64 virtual_block_size) {
  const PackageCall call{meta, errflag};
  if (out == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "lpmpali().");
  *out = nullptr;
  lpminst* instance = allocate_instance(meta, manager, extended != 0);
  if (instance == nullptr) return call.fail(LPM_ERROR_NO_MEMORY, "lpmpali()");

  const PackageSource source =
      package != nullptr ? find_or_create_package(call, *instance, name, name_length) : PackageSource::Found;
  if (source == PackageSource::Failed || equip(call, *instance, virtual_block_size) != 0) {
    // The instance holds no reference yet, so a package that others use must not lose one.
    if (source == PackageSource::Created) drop_package(call, *instance);
    release(call, instance);
    return -1;
  }
  if (package != nullptr) *package = instance->package;
  *out = instance;
  return 0;
}

extern "C" i32 lpmpfin(lpmctx* ctx, lpmstate* /*manager*/, lpminst* instance, u8* errflag) {
  const PackageCall call{ctx, errflag};
  if (instance == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "lpmpfin().");
  i32 result = 0;
  if (instance->package != nullptr) {
    if (drop_package(call, *instance) != 0) result = call.fail(LPM_ERROR_STEP_FAILED, "lpmpfin() - lpmpfpb().");
    if ((instance->flags & LPM_INST_LOADED) != 0 && --instance->references != 0) return result;
  }
  return release(call, instance) == 0 ? result : -1;
}

extern "C" i32 lpmpapb(lpmctx* ctx, lpmstate* manager, lpmpkg** out, const char* name, u64 name_length, u8* errflag) {
  const PackageCall call{ctx, errflag};
  if (manager == nullptr || out == nullptr || name == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "lpmpapb().");
  auto* package = static_cast<lpmpkg*>(ssMemMalloc(sizeof(lpmpkg) + name_length + 1));
  if (package == nullptr) return call.fail(LPM_ERROR_NO_MEMORY, "lpmpapb()");
  auto* name_copy = static_cast<char*>(std::memcpy(package + 1, name, name_length));
  name_copy[name_length] = '\0';
  *package = {{}, LPM_PKG_CREATED, nullptr, name_copy, name_length, nullptr, 0, {}};
  lpmllae(ctx, &manager->packages, &package->link, errflag);
  slpmapb(ctx, &package->os, errflag);
  *out = package;
  return 0;
}

extern "C" i32 lpmpfpb(lpmctx* ctx, lpmstate* manager, lpmpkg* package, lpminst* instance, u32* remaining,
                       u8* errflag) {
  const PackageCall call{ctx, errflag};
  if (package == nullptr || remaining == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "lpmpfpb().");
  if (--package->references > 0) {
    *remaining = static_cast<u32>(package->references);
    return 0;
  }
  constexpr u32 kNeedsFinish = LPM_PKG_LOCATED | LPM_PKG_ENTRY_RAN;
  if ((package->flags & kNeedsFinish) == kNeedsFinish) {
    call.nested([&] { return package->entry(instance->context, instance->private_block, LPM_ENTRY_FINISH, 0, 0); });
  }
  i32 result = 0;
  if (lpmllre(ctx, &manager->packages, &package->link, errflag) != 0) {
    result = call.fail(LPM_ERROR_STEP_FAILED, "lpmpfpb() - lpmllre().");
  }
  if (slpmfpb(ctx, &package->os, errflag) != 0) result = call.fail(LPM_ERROR_STEP_FAILED, "lpmpfpb() - slpmfpb().");
  if (package->functions != nullptr) ssMemFree(package->functions);
  ssMemFree(package);
  *remaining = 0;
  return result;
}
