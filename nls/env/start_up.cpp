// Bringing an object table up, sharing it between areas, and taking it down.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lxl.h"
#include "nls/env/callbacks.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"
#include "nls/records/file_names.h"
#include "nls/sosd/built_in.h"
#include "nls/sosd/data_files.h"
#include "nls/sosd/lock.h"
#include "src/support/run_mode.h"
#include "src/support/thread_end.h"

// Builds the table of object pointers, with the boot file in slot 0, from a boot file or else from
// built-in copies, and shares it through these three variables or their per-thread twins.
// Publication picks the right trio and holds the NLS lock while it is used. lxlinit creates or
// joins the shared table and counts references, lxinitc points an area to a table, lxlterm drops a
// reference, and lxlfterm withdraws and unloads. These calls nest while the lock is held, so one
// thread must be able to take it again.
constinit lxobjtab* slxlobjp = nullptr;
constinit lxldcbk_table* slxlcbkp = nullptr;
constinit u64 slxlobcp = 0;

namespace vornik::nls {
namespace {

constinit thread_local lxobjtab* slxlobjt_ = nullptr;
constinit thread_local lxldcbk_table* slxlcbkt_ = nullptr;
constinit thread_local u64 slxlobct_ = 0;

/** The published table of the process or the thread, with the NLS lock held for as long as this lives. */
struct Publication {
  // Declared first, so the lock is held before the references below are bound and is released
  // last.
  NlsLock lock;
  lxobjtab*& table = process_or_thread(slxlobjp, slxlobjt_);
  lxldcbk_table*& callbacks = process_or_thread(slxlcbkp, slxlcbkt_);
  u64& references = process_or_thread(slxlobcp, slxlobct_);

  // Forgets the table without freeing it; the caller must still hold the pointer to unload it.
  void withdraw() const {
    table = nullptr;
    callbacks = nullptr;
    references = 0;
  }

  /** A thread's own table goes with it, however many references it has left. */
  static void release_at_thread_end() {
    if (!runs_per_thread()) return;
    ThreadEnd::release_at_end(ThreadState::NlsData, [] {
      const Publication published;
      if (published.table == nullptr) return;
      // The area carries its own copy of the pointer, which survives when lxlfterm sets the
      // published one to null. Calling lxlfterm and not lxlterm is what bypasses the reference
      // count.
      lxglo area{.callbacks = published.callbacks, .table = published.table};
      area.table_ref = &area.table;
      lxlfterm(&area);
    });
  }
};

/** Comes before the NLS lock: the first registration starts the core, which takes locks of its own and calls NLS. */
void prepare() {
  lfvini2(LFV_MODE_PACKAGE, kComponent, kFullPackage, nullptr, kReducedPackage, LFV_PREFER_DEFAULT);
  lxzinit();
}

/** Null when there is no usable boot file, and also when memory ran out while one was read: see ran_out_of_memory. */
lxboot* load_boot(lxldcbk_table& callbacks) {
  void* context = own_context(callbacks, callbacks.load_boot_context);
  if (callbacks.load_boot == nullptr) return nullptr;
  // errno is cleared before each attempt so that ran_out_of_memory judges that attempt alone. A
  // profile file that is merely missing leads on to the data file, but a lack of memory returns at
  // once with errno intact for bring_up to see.
  errno = 0;
  void* loaded = callbacks.load_boot(context, boot_file_name(kProfileBoot).data(), LX_BOOT_PROFILE);
  if (loaded == nullptr && ran_out_of_memory()) return nullptr;
  errno = 0;
  if (loaded == nullptr) loaded = callbacks.load_boot(context, boot_file_name(kDataBoot).data(), LX_BOOT_DATA);
  auto* boot = static_cast<lxboot*>(loaded);
  if (boot == nullptr || boot->is_loadable()) return boot;
  release_boot(callbacks, boot);
  // Wipes what the release may have left in errno, so that bring_up takes an unusable boot file
  // for a missing one and turns to the built-in data.
  errno = 0;
  return nullptr;
}

// The slots are cleared because null is how loaded_object reports an object that is not loaded. On
// failure the boot file still belongs to the caller, which knows whether to give it back with
// release_boot or release.
lxobjtab* new_table(const lxldcbk_table& callbacks, lxboot* boot) {
  auto* table = static_cast<lxobjtab*>(allocate(callbacks, table_bytes(boot->table_slots())));
  if (table == nullptr) return nullptr;
  std::fill_n(table, boot->table_slots(), nullptr);
  table[0] = boot;
  begin_annex(table);
  return table;
}

// These slots point to the library's own constant objects, not to allocated blocks, so they must
// be neither written to nor freed. A set that the boot directory does not list is passed over.
void install_composite_sets(lxobjtab* table) {
  for (const CompositeObject& set : lxd2022arr.sets) {
    u32 not_found = 0;
    const u16 index = lxpe2i(set.id, table, LX_OBJECT_CHARSET, &not_found, 0);
    if (not_found == 0) table[index] = const_cast<CompositeObject*>(&set);
  }
}

bool begins_with_defaults(const lxboot& boot) {
  // The range test comes before the entry is read, since a type without entries has no first one.
  // A directory that fails for one type makes bring_up drop the whole boot file.
  return std::ranges::all_of(kDefaultObjects, [&](const DefaultObject& object) {
    const u32 type = object.entry.type;
    return boot.first(type) < boot.end(type) && boot.entry(boot.first(type)).id() == kDefaultId;
  });
}

void* copy_of(const lxldcbk_table& callbacks, const void* image, u64 size) {
  void* block = allocate(callbacks, size);
  return block == nullptr ? nullptr : std::memcpy(block, image, size);
}

lxobjtab* built_in_table(lxldcbk_table& callbacks) {
  auto* boot = static_cast<lxboot*>(copy_of(callbacks, &lxdlbot, sizeof lxdlbot));
  if (boot == nullptr) return nullptr;
  lxobjtab* table = new_table(callbacks, boot);
  if (table == nullptr) {
    release(callbacks, boot);
    return nullptr;
  }
  for (const DefaultObject& object : kDefaultObjects) {
    lxobjtab& slot = table[boot->first(object.entry.type)];
    slot = copy_of(callbacks, object.image, object.entry.size);
    if (slot != nullptr) continue;
    // From here the table owns the boot copy and the objects copied so far, so they go together;
    // before the table existed, the boot copy had to be released alone.
    lxdunld(&callbacks, table);
    return nullptr;
  }
  return table;
}

/** Null without memory. */
lxobjtab* bring_up(lxldcbk_table& callbacks, u32& status) {
  if (lxboot* boot = load_boot(callbacks)) {
    lxobjtab* table = new_table(callbacks, boot);
    if (table == nullptr) {
      release_boot(callbacks, boot);
      return nullptr;
    }
    if (begins_with_defaults(*boot)) {
      install_composite_sets(table);
      slxdfsync(boot);
      return table;
    }
    lxdunld(&callbacks, table);
  } else if (ran_out_of_memory()) {
    // The boot file may well be there: the built-in objects would silently stand in for all it lists.
    return nullptr;
  }
  // Set before the copies are made; if they fail, lxlinit replaces it with LX_STATUS_NO_MEMORY.
  status = LX_STATUS_BUILT_IN_DATA;
  return built_in_table(callbacks);
}

/** Clears what calls leave behind, and points the area to a table. */
void begin_area(lxglo& area, lxobjtab* table, lxldcbk_table* callbacks, u32 options) {
  // The area refers to its own table field, so a plain copy of an area would still point into the
  // first one.
  area = {.table_ref = &area.table, .callbacks = callbacks, .table = table, .options = options};
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" lxobjtab* lxlinit(lxldcbk_table* callbacks, i32 share, u32* status) {
  prepare();
  const Publication published;
  *status = LX_STATUS_OK;
  // A caller that joins gets the existing table, and its own callbacks are not used. Two sharing
  // calls bring the count to 1 and then 2, so the first lxlterm leaves the table up and the second
  // takes it down.
  if (share != 0 && published.references != 0) {
    ++published.references;
    return published.table;
  }
  if (callbacks == nullptr) callbacks = lxldini(nullptr);
  lxobjtab* table = bring_up(*callbacks, *status);
  if (table == nullptr) {
    *status = LX_STATUS_NO_MEMORY;
  } else if (share != 0) {
    published.table = table;
    published.callbacks = callbacks;
    published.references = 1;
    Publication::release_at_thread_end();
  }
  return table;
}

extern "C" void lxinitc(lxglo* area, lxobjtab* table, lxldcbk_table* callbacks, u32 share) {
  // Must precede the lock. The lxlinit call at the end prepares again with the lock held, but by
  // then the first registration is over.
  if (table == nullptr) prepare();
  const Publication published;
  if (callbacks == nullptr) callbacks = published.callbacks != nullptr ? published.callbacks : lxldini(nullptr);
  if (share != 0) published.callbacks = callbacks;
  if (share != 0 && table != nullptr) {
    published.table = table;
    // A table handed in counts as one reference at least, without adding to an existing count: 0
    // becomes 1, while 3 stays 3.
    published.references = std::max<u64>(published.references, 1);
    Publication::release_at_thread_end();
  }
  begin_area(*area, table != nullptr ? table : published.table, callbacks, 0);
  if (area->table == nullptr) area->table = lxlinit(callbacks, 1, &area->status);
}

extern "C" lxglo* lxGetGloPtr(const lxhnd* handle, lxglo* private_area) {
  if (private_area == nullptr) return handle->area;
  // The options are passed by value, so they outlive the clearing of the area they come from.
  begin_area(*private_area, handle->area->table, handle->area->callbacks, private_area->options);
  return private_area;
}

extern "C" u32 lxlterm(lxglo* area) {
  const Publication published;
  area->status = LX_STATUS_OK;
  // The order of the tests matters: a table other than the published one is unloaded at once, and
  // the shared count is lowered only for the published table.
  if (published.references != 0 && (area->table != published.table || --published.references == 0)) lxlfterm(area);
  return 1;
}

extern "C" u32 lxlfterm(lxglo* area) {
  const Publication published;
  // Withdrawn before it is unloaded and under the same lock, so no other user of the lock can find
  // a table that is already gone.
  if (area == nullptr || area->table == published.table) published.withdraw();
  if (area != nullptr) area->status = lxdunld(area->callbacks, area->table);
  return 1;
}
