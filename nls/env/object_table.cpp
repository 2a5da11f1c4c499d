// Filling the slots of an object table on demand, and emptying them, through the table's callbacks.

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "lxe.h"
#include "lxl.h"
#include "nls/env/callbacks.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"
#include "nls/records/file_names.h"
#include "nls/sosd/built_in.h"
#include "nls/sosd/lock.h"
#include "ssmem.h"

namespace vornik::nls {
namespace {

/** What came of a request for an object: none is tried for an index of another type. */
struct Loaded {
  void* object = nullptr;
  bool tried = false;
};

Loaded load_slot(lxldcbk_table& callbacks, lxobjtab* table, u16 index, u32 type) {
  const lxboot& boot = boot_of(table);
  own_context(callbacks, callbacks.unload_context);
  void* context = own_context(callbacks, callbacks.load_context);
  if (callbacks.load == nullptr) return {};
  if (type < LX_OBJECT_SECTIONS && boot.holds(type, index))
    return {callbacks.load(context, object_file_name(type, boot.entry(index)).data(), table, index), true};
  if (type >= LX_OBJECT_ERAS && index >= boot.count() && index < boot.table_slots())
    return {callbacks.load(context, lxetbn[index - boot.count() + 1]->short_name, table, index), true};
  return {};
}

bool is_built_in_composite(const void* object) {
  return std::ranges::any_of(lxd2022arr.sets, [&](const CompositeObject& set) { return &set == object; });
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

constinit lxldcbk_table lxldcbk = {lxldalc, &lxldcbk, lxldfre, &lxldcbk, lxldlod, &lxldcbk,
                                   lxldunl, &lxldcbk, lxldlbb, &lxldcbk, lxldfre, &lxldcbk};

constinit lxldcbk_table lxldcbk7q = {
    .load = lxldlod7q, .load_context = &lxldcbk7q, .load_boot = lxldlbb7q, .load_boot_context = &lxldcbk7q};

extern "C" lxldcbk_table* lxldini(lxldcbk_table* callbacks) {
  if (callbacks == nullptr) return &lxldcbk;
  const auto fill = [](auto& function, void*& context, auto default_function, void* default_context) {
    if (function != nullptr) return;
    function = default_function;
    context = default_context;
  };
  fill(callbacks->allocate, callbacks->allocate_context, lxldalc, callbacks);
  fill(callbacks->free, callbacks->free_context, lxldfre, callbacks);
  fill(callbacks->load, callbacks->load_context, lxldlod, callbacks);
  fill(callbacks->unload, callbacks->unload_context, lxldunl, callbacks);
  fill(callbacks->load_boot, callbacks->load_boot_context, lxldlbb, callbacks);
  fill(callbacks->free_boot, callbacks->free_boot_context, callbacks->free, callbacks->free_context);
  return callbacks;
}

extern "C" void* lxldalc(void* /*context*/, u64 size) { return size == 0 ? nullptr : ssMemMalloc(size); }

extern "C" u32 lxldfre(void* /*context*/, void* block) {
  if (block != nullptr) ssMemFree(block);
  return 1;
}

extern "C" u32 lxldunl(void* callbacks, lxobjtab* slot) {
  const NlsLock lock;
  const auto& table = *static_cast<const lxldcbk_table*>(callbacks);
  void* object = std::atomic_ref(*slot).exchange(nullptr);
  return object == nullptr || table.free == nullptr ? 1 : table.free(table.free_context, object);
}

extern "C" void* lxdgetobj(u16 index, u32 type, lxglo* area) {
  if (index >= boot_of(area).table_slots()) return fail<void*>(area, LX_STATUS_LOAD_FAILED);
  const std::atomic_ref slot(table_of(area)[index]);
  if (void* object = slot.load(std::memory_order_acquire)) return object;
  const NlsLock lock;
  if (slot.load(std::memory_order_relaxed) == nullptr) lxdlobj(index, type, area);
  return slot.load(std::memory_order_relaxed);
}

extern "C" u32 lxdlobj(u16 index, u32 type, lxglo* area) {
  // A failed load is tried once in the life of the table, unless memory or file descriptors ran short, which may pass.
  SlotAnnex* annex = annex_of(table_of(area), index);
  if (annex != nullptr && (std::atomic_ref(annex->flags).load(std::memory_order_relaxed) & kSlotUnloadable) != 0)
    return fail(area, LX_STATUS_LOAD_FAILED);
  // What was derived from an earlier object of the slot may not hold for the one that comes now.
  if (annex != nullptr && (std::atomic_ref(annex->flags).load(std::memory_order_relaxed) & kSlotLoaded) != 0)
    retire_derived(*annex);
  errno = 0;
  const auto [object, tried] = load_slot(*area->callbacks, table_of(area), index, type);
  if (object == nullptr) {
    if (tried && ran_out_of_memory()) return fail(area, LX_STATUS_NO_MEMORY);
    if (tried && ran_out_of_descriptors()) return fail(area, LX_STATUS_LOAD_FAILED);
    if (tried && annex != nullptr) std::atomic_ref(annex->flags).fetch_or(kSlotUnloadable, std::memory_order_relaxed);
    return fail(area, LX_STATUS_LOAD_FAILED);
  }
  if (annex != nullptr) std::atomic_ref(annex->flags).fetch_or(kSlotLoaded, std::memory_order_relaxed);
  std::atomic_ref(table_of(area)[index]).store(object, std::memory_order_release);  // a host's callback may not have
  return 1;
}

extern "C" u32 lxdunld(lxldcbk_table* callbacks, lxobjtab* table) {
  if (table == nullptr) return LX_STATUS_OK;
  auto* boot = static_cast<lxboot*>(table[0]);
  const bool holds_copies = (boot->origin & (kBootTemplate | kBootDefaultsOnly)) != 0;
  free_derived(table);
  bool done = true;
  for (u32 index = boot->table_slots() - 1; index != 0; --index) {
    if (table[index] == nullptr || is_built_in_composite(table[index])) continue;
    if (holds_copies) {
      done &= release(*callbacks, table[index]);
    } else if (callbacks->unload != nullptr) {
      done &= callbacks->unload(own_context(*callbacks, callbacks->unload_context), &table[index]) != 0;
    }
  }
  done &= release(*callbacks, static_cast<void*>(table));
  done &= holds_copies ? release(*callbacks, boot) : release_boot(*callbacks, boot);
  return done ? LX_STATUS_OK : LX_STATUS_UNLOAD_FAILED;
}
