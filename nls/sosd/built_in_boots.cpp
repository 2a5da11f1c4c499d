// The two built-in boot directories, and the list of built-in objects that goes with the larger one.

#include <algorithm>
#include <optional>
#include <span>

#include "nls/sosd/built_in.h"
#include "src/support/exported_table.h"
#include "src/support/run_mode.h"
#include "src/support/thread_block.h"

namespace vornik::nls {
namespace {

/** Where the languages, territories, character sets and sorts begin. */
using Starts = std::array<u16, LX_OBJECT_SORT + 1>;
// Slot 0 belongs to the directory itself. Languages take slots 1 to 58, territories 59 to 171,
// character sets 172 to 428, and sorts begin at 429.
constexpr Starts kListStarts{1, 59, 172, 429};

/** The default object that serves a slot; an empty one outside their three sections. */
constexpr DefaultObject default_at(const Starts& starts, size_t index) {
  // Each section ends where the next begins, which is why Starts has one element more than there
  // are default objects. With kListStarts, slot 100 is a territory because 59 <= 100 < 172.
  for (size_t type = 0; type < kDefaultObjects.size(); ++type)
    if (index >= starts[type] && index < starts[type + 1]) return kDefaultObjects[type];
  // Slot 0 and the slots from the first sort onwards end up here, with a null image and a blank
  // entry.
  return {};
}

// Rewrites every entry, blank ones included, so that a second layout leaves nothing of the first
// behind.
template <class Image>
constexpr void lay_out(Image& boot, const Starts& starts) {
  std::ranges::copy(starts, boot.header.starts);
  for (size_t index = 0; index < boot.entries.size(); ++index) boot.entries[index] = default_at(starts, index).entry;
}

template <class Image>
constexpr Image built_in_boot(u32 origin, const Starts& starts) {
  Image boot{{.version = kBuiltInVersion,
              .second_version = kBuiltInSecondVersion,
              .size = sizeof(Image),
              .second_size = sizeof(Image),
              .origin = origin,
              .magic = kBootMagic,
              .flags = kBuiltInFlags}};
  // Starts that lay_out does not overwrite keep the entry count, one past the last slot, which
  // makes their sections empty.
  std::ranges::fill(boot.header.starts, static_cast<u16>(boot.entries.size()));
  lay_out(boot, starts);
  return boot;
}

constexpr const void* first_list_slot(u32 index) {
  return index == 0 ? __builtin_addressof(slxdflbot_ref) : default_at(kListStarts, index).image;
}

// One thread's own copy of the four process-wide variables below, used when each thread runs its
// own NLS.
struct ThreadList {
  lxobjtab slxdfobltt_[SLX_LIST_SLOTS];
  slxdflbot_image slxdflbott_;
  u32 slxdfinitt_;
  u16 slxdf_syncedt_;
};

// Refers to either the process-wide variables or a thread's block, so the code that follows need
// not know which. It owns nothing.
struct List {
  std::span<lxobjtab, SLX_LIST_SLOTS> slots;
  slxdflbot_image& boot;
  u32& is_set_up;
  u16& is_synced;
};

// Empty only when the thread's block cannot be had.
std::optional<List> own_list() {
  if (!runs_per_thread()) return List{slxdfobltp, slxdflbotp, slxdfinitp, slxdf_syncedp};
  ThreadList* list = ThreadBlock<ThreadList>::get();
  if (list == nullptr) return std::nullopt;
  return List{list->slxdfobltt_, list->slxdflbott_, list->slxdfinitt_, list->slxdf_syncedt_};
}

// Slot 0 is skipped because it holds the directory. The images are constants, so nothing may write
// through these pointers although the slot type allows it.
void point_slots(const List& list, const Starts& starts) {
  for (size_t index = 1; index < list.slots.size(); ++index)
    list.slots[index] = const_cast<void*>(default_at(starts, index).image);
}

// Fills the list on first use. The directory is copied from the template because slxdfsync may lay
// it out anew.
std::optional<List> ready_list() {
  const std::optional<List> list = own_list();
  if (list && list->is_set_up == 0) {
    list->boot = slxdflbot_ref;
    list->slots[0] = &list->boot;
    point_slots(*list, kListStarts);
    list->is_set_up = 1;
  }
  return list;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

constinit const lxbootent slxdfblan = kDefaultObjects[LX_OBJECT_LANGUAGE].entry;
constinit const lxbootent slxdfbter = kDefaultObjects[LX_OBJECT_TERRITORY].entry;
constinit const lxbootent slxdfbcs = kDefaultObjects[LX_OBJECT_CHARSET].entry;
constinit const lxbootent slxdfbpad{};
// Sorts start at 4, one past the last slot, so their section is empty.
constinit const lxdlbot_image lxdlbot = built_in_boot<lxdlbot_image>(kBootDefaultsOnly, {1, 2, 3, 4});
constinit const slxdflbot_image slxdflbot_ref = built_in_boot<slxdflbot_image>(kBootTemplate, kListStarts);
VORNIK_DEFINE_TABLE(slxdfoblt_ref, tabulate<SLX_LIST_SLOTS>(first_list_slot));

constinit lxobjtab slxdfobltp[SLX_LIST_SLOTS]{};
constinit slxdflbot_image slxdflbotp{};
constinit u32 slxdfinitp = 0;
constinit u16 slxdf_syncedp = 0;

extern "C" lxobjtab* slxdfgetobl(void) {
  const std::optional<List> list = ready_list();
  return list ? list->slots.data() : nullptr;
}

// Moves the default objects to the sections of a loaded directory. Only the first differing layout
// is taken up; later calls change nothing.
extern "C" void slxdfsync(const lxboot* boot) {
  const std::optional<List> list = ready_list();
  if (!list || list->is_synced != 0 || boot == nullptr || boot->first(LX_OBJECT_SORT) > SLX_LIST_SLOTS) return;
  Starts starts;
  std::copy_n(boot->starts, starts.size(), starts.begin());
  // Leaves is_synced at 0, so a later directory with other starts can still be taken up.
  if (starts == kListStarts) return;
  lay_out(list->boot, starts);
  point_slots(*list, starts);
  list->is_synced = 1;
}
