// Loading and unloading packages, and what a package's entry calls.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "lpm.h"
#include "src/corehl/packages/core_locks.h"
#include "src/corehl/packages/package_call.h"
#include "ssmem.h"

namespace vornik::core {
namespace {

constexpr i32 kBrokenListInLoad = 30;
constexpr i32 kBrokenListInDelete = 60;

/** The instance of a loaded package, or null; nothing when the list is broken. The instance list is locked. */
std::optional<lpminst*> find_loaded(const PackageCall& call, const char* name, i32 broken_subcode) {
  lpmstate& manager = manager_of(call.ctx);
  const LoaderLock guard{manager.packages.mutex};
  const u64 length = std::strlen(name);
  lpmlink* link = nullptr;
  while (lpmllne(call.ctx, &manager.instances, link, &link, call.errflag) == 0) {
    if (link == nullptr) return nullptr;
    auto* instance = reinterpret_cast<lpminst*>(reinterpret_cast<u8*>(link) - offsetof(lpminst, link));
    if ((instance->flags & LPM_INST_LOADED) != 0 && has_name(*instance->package, name, length)) return instance;
  }
  call.fail(LPM_ERROR_INTERNAL, "Invalid list structure pointer", broken_subcode);
  return std::nullopt;
}

/** Adds the load's references and finds the entry, if that is still to be done. */
bool retain_and_locate(const PackageCall& call, lpminst& instance) {
  const LoaderLock guard{instance.manager->packages.mutex};
  lpmpkg& package = *instance.package;
  ++instance.references;
  ++package.references;
  if (package.entry == nullptr) {
    if (slpmloc(call.ctx, &package.os, package.name, package.name_length, &package.entry) != 0) return false;
    package.flags = (package.flags | LPM_PKG_LOCATED) & ~u32{LPM_PKG_ENTRY_RAN};
  }
  instance.flags |= LPM_INST_LOADED;
  return true;
}

/** How far a load has come. Its error is recorded when no lock is held any more. */
struct Load {
  lpminst* instance = nullptr;
  i32 error = 0;
};

Load acquire_instance(const PackageCall& call, const char* name) {
  lpmstate& manager = manager_of(call.ctx);
  const LoaderLock guard{manager.instances.mutex};
  const std::optional<lpminst*> loaded = find_loaded(call, name, kBrokenListInLoad);
  if (!loaded) return {};
  lpminst* instance = *loaded;
  lpmpkg* package = nullptr;
  if (instance == nullptr &&
      lpmpali(call.ctx, &manager, &instance, &package, name, std::strlen(name), call.errflag, 0, 0) != 0) {
    return {nullptr, LPM_ERROR_NO_INSTANCE};
  }
  if (retain_and_locate(call, *instance)) return {instance};
  lpmpfin(call.ctx, &manager, instance, call.errflag);
  return {nullptr, LPM_ERROR_NO_ENTRY};
}

/** Runs the entry under the instance's mutex. 0 when the package has published its functions. */
i32 run_entry(const PackageCall& call, lpminst& instance) {
  lpmpkg& package = *instance.package;
  if (call.nested([&] { return package.entry(instance.context, instance.private_block, LPM_ENTRY_START, 0, 0); }) !=
      0) {
    return -1;
  }
  if (instance.private_block == nullptr) return call.fail(LPM_ERROR_NO_PRIVATE_BLOCK, package.name);
  package.flags |= LPM_PKG_ENTRY_RAN;
  if (package.functions == nullptr) return call.fail(LPM_ERROR_NO_FUNCTIONS, package.name);
  package.flags |= LPM_PKG_PUBLISHED;
  lpmpce(call.ctx);
  return 0;
}

lpmpkgfns* publish_once(const PackageCall& call, lpminst& instance) {
  const LockGuard guard{instance.mutex};
  const bool published = (instance.package->flags & LPM_PKG_PUBLISHED) != 0 || run_entry(call, instance) == 0;
  return published ? instance.package->functions : nullptr;
}

/** Returns the error still to be recorded, 0 for success, or -1. */
i32 unload(const PackageCall& call, const char* name) {
  lpmstate& manager = manager_of(call.ctx);
  const LoaderLock guard{manager.instances.mutex};
  const std::optional<lpminst*> loaded = find_loaded(call, name, kBrokenListInDelete);
  if (!loaded) return -1;
  if (*loaded == nullptr) return LPM_ERROR_NOT_LOADED;
  return lpmpfin(call.ctx, &manager, *loaded, call.errflag) == 0 ? 0 : LPM_ERROR_NOT_FINISHED;
}

void* allocate_for_package(lpmctx* ctx, u64 size, const char* shortage) {
  void* block = ssMemMalloc(size);
  if (block == nullptr) {
    u8 errflag = 0;
    PackageCall{ctx, &errflag}.fail(LPM_ERROR_NO_MEMORY, shortage);
    lpmpce(ctx);
  }
  return block;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lpmapd(lpmctx* ctx, const lpmpkgdesc* descriptors, u32 count, u32* bad_index, u64 unused) {
  return ctx != nullptr ? slpmadp(ctx, &manager_of(ctx).os, descriptors, count, bad_index, unused, 1, 1) : -1;
}

extern "C" lpmpkgfns* lpmloadpkg(lpmctx* ctx, const char* name) {
  if (ctx == nullptr || name == nullptr) return nullptr;
  u8 errflag = 0;
  const PackageCall call{ctx, &errflag};
  const auto [instance, error] = acquire_instance(call, name);
  if (error != 0) call.fail(error, name);
  if (error == LPM_ERROR_NO_INSTANCE) lpmpce(ctx);
  if (instance == nullptr) return nullptr;

  lpmpkgfns* functions = publish_once(call, *instance);
  if (functions == nullptr) {
    const LoaderLock guard{instance->manager->instances.mutex};
    lpmpfin(ctx, instance->manager, instance, &errflag);
  }
  return functions;
}

extern "C" i32 lpmdelete(lpmctx* ctx, const char* name) {
  if (ctx == nullptr || name == nullptr) return -1;
  // A package may delete itself through its own context, which then goes.
  lpmctx context = *ctx;
  context.holder = context.holder_alias = manager_of(ctx).meta->holder;
  u8 errflag = 0;
  const PackageCall call{&context, &errflag};
  const i32 error = unload(call, name);
  if (error > 0) call.fail(error, name);
  lpmpce(&context);
  return error == 0 ? 0 : -1;
}

extern "C" void* lpmmkpri(lpmctx* ctx, u64 size) {
  lpminst& instance = instance_of(ctx);
  if (instance.private_block != nullptr) return nullptr;
  instance.private_block = allocate_for_package(ctx, size, "lpmmkpri(): Out of Memory.");
  return instance.private_block;
}

extern "C" lpmpkgfns* lpmarrfuncs(lpmctx* ctx, void* private_block, i32 count, const lpmfn* functions) {
  lpmpkg* package = instance_of(ctx).package;
  if (package == nullptr || count < 0) return nullptr;
  if (package->functions != nullptr) return package->functions;
  const u64 size = sizeof(lpmpkgfns) + static_cast<u64>(count) * sizeof(lpmfn);
  auto* array = static_cast<lpmpkgfns*>(allocate_for_package(ctx, size, "lpmarrfuncs(): Out of Memory."));
  if (array == nullptr) return nullptr;
  array->private_block = private_block;
  array->count = static_cast<u32>(count);
  std::copy_n(functions, count, array->functions);
  package->functions = array;
  return array;
}
