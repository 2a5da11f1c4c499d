// The eras of a calendar. Those of its era file are read once, with the table's objects; lxegera reads the file itself.

#include "nls/env/calendars/eras.h"

#include <cerrno>
#include <cstring>

#include "nls/env/callbacks.h"
#include "nls/env/derived.h"
#include "nls/env/objects.h"
#include "nls/records/file_names.h"
#include "nls/sosd/data_files.h"
#include "src/support/text.h"

namespace vornik::nls {
namespace {

/** The file of a calendar, opened when a record after the built-in ones is first asked for. */
class LazyEraFile {
 public:
  explicit LazyEraFile(const char* short_name) : short_name_(short_name) {}

  std::optional<EraRecord> era(u32 index) const {
    // The file is built in place, since an EraFile can't be copied. A failed open also fills the
    // optional, so later calls find an empty header instead of trying the file again.
    if (!file_) file_.emplace(short_name_);
    return file_->era(index);
  }

 private:
  const char* short_name_;
  // Mutable because era_at takes its source by const reference, while the first request has to
  // open the file.
  mutable std::optional<EraFile> file_;
};

/** Whether the loader gave up on the slot for good: there is no such file, or it is damaged. */
bool is_absent(u16 index, lxglo* area) {
  if (const SlotAnnex* annex = annex_of(table_of(area), index))
    return (std::atomic_ref(annex->flags).load(std::memory_order_relaxed) & kSlotUnloadable) != 0;
  // Without an annex only the traces of the failed load can tell. A shortage of memory or
  // descriptors may pass, so neither counts as absence.
  return area->status != LX_STATUS_NO_MEMORY && !ran_out_of_descriptors();
}

}  // namespace

EraRecord record_of(const lxeera& era) {
  EraRecord record{.first_day = era.first_day, .last_day = era.last_day};
  for (size_t which = 0; which < LXE_ERA_NAMES; ++which) record.set_name(which, {era.names[which], era.lengths[which]});
  return record;
}

EraFile::EraFile(const char* short_name) : file_(slxefop(short_name, "r", kDataFileExtension)) {
  // The tests run in this order so that nothing is read from a null handle. A header that was cut
  // short or has the wrong magic is cleared again, which leaves no era count for era() to accept.
  if (file_ == nullptr || !read_exactly(file_, &header_, sizeof header_) || header_.magic != kEraFileMagic)
    header_ = {};
}

std::optional<EraRecord> EraFile::era(u32 index) const {
  EraRecord record;
  const bool read = index < header_.era_count && seek_to(file_, lxecalfile::era_offset(index)) &&
                    read_exactly(file_, &record, sizeof record);
  if (!read || !record.is_sound()) return {};
  return record;
}

std::optional<EraRecord> EraObject::era(u32 index) const {
  if (file == nullptr || index >= file->era_count) return {};
  EraRecord record;
  // Copied bytewise, so the record's place in the object need not suit the alignment of EraRecord.
  std::memcpy(&record, reinterpret_cast<const u8*>(file) + lxecalfile::era_offset(index), sizeof record);
  if (!record.is_sound()) return {};
  return record;
}

EraObject era_object(const lxhnd* handle, lxglo* area) {
  const auto calendar_bit = static_cast<u8>(1U << handle->calendar);
  // The era objects take the slots after the boot objects, starting with calendar 1: with a count
  // of 100, calendar 1 has slot 100 and calendar 3 slot 102.
  const auto index = static_cast<u16>(boot_of(area).count() + handle->calendar - 1);
  if (const auto* file = loaded_object<lxecalfile>(index, area)) [[likely]]
    return {file};
  if ((area->absent_era_objects & calendar_bit) != 0) return {};
  // Cleared so that an errno left by some earlier call is not taken for the reason this load
  // failed.
  errno = 0;
  if (const auto* file = static_cast<const lxecalfile*>(lxdgetobj(index, LX_OBJECT_ERAS, area))) return {file};
  if (!is_absent(index, area)) return {.loaded = false};
  area->absent_era_objects |= calendar_bit;
  // Having no era file is no error, so the status of the failed load must not reach the caller.
  area->status = LX_STATUS_OK;
  return {};
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

extern "C" u32 lxelgsz(const char* short_name) {
  const u32 size = EraFile(short_name).header().size();
  return size > sizeof(lxecalfile) ? size : 0;
}

extern "C" i32 lxegera(const lxecdesc* calendar, i32 index, lxeera* era) {
  // The built-in eras before the last are answered without opening the file. The last one needs
  // the file's first record, whose first day ends it.
  const std::optional<EraRecord> record =
      calendar == nullptr ? std::nullopt : era_at(*calendar, LazyEraFile(calendar->short_name), index);
  if (!record) return 0;
  for (size_t which = 0; which < LXE_ERA_NAMES; ++which) {
    // A caller may pass null for a name it does not want; its length is still reported.
    if (era->names[which] != nullptr) copy_terminated(era->names[which], LXE_ERA_NAME_SIZE, record->name(which));
    era->lengths[which] = record->lengths[which];
  }
  era->first_day = record->first_day;
  era->last_day = record->last_day;
  return 1;
}
