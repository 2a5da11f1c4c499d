// The eras of a calendar. Nothing is cached, so a new era counts as soon as it is in the file.

#include "nls/env/calendars/eras.h"

#include "nls/records/file_names.h"
#include "nls/sosd/data_files.h"
#include "src/support/text.h"

namespace vornik::nls {
namespace {

EraRecord record_of(const lxeera& era) {
  EraRecord record{.first_day = era.first_day, .last_day = era.last_day};
  for (size_t which = 0; which < LXE_ERA_NAMES; ++which) record.set_name(which, {era.names[which], era.lengths[which]});
  return record;
}

}  // namespace

EraFile::EraFile(const char* short_name) : file_(slxefop(short_name, "r", kDataFileExtension)) {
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

std::optional<EraRecord> Eras::at(i32 index) {
  const i32 built_in = calendar_.era_count;
  if (index < 0 || built_in == 0) return {};
  if (index >= built_in) return from_file(index - built_in);

  EraRecord era = record_of(calendar_.eras[index]);
  if (index == built_in - 1) {
    if (const auto next = from_file(0)) era.last_day = static_cast<i32>(i64{next->first_day} - 1);
  }
  return era;
}

std::optional<EraRecord> Eras::from_file(u32 index) {
  if (!file_) file_.emplace(calendar_.short_name);
  return file_->era(index);
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

extern "C" u32 lxelgsz(const char* short_name) {
  const u32 size = EraFile(short_name).header().size();
  return size > sizeof(lxecalfile) ? size : 0;
}

extern "C" i32 lxegera(const lxecdesc* calendar, i32 index, lxeera* era) {
  const std::optional<EraRecord> record = calendar == nullptr ? std::nullopt : Eras(*calendar).at(index);
  if (!record) return 0;
  for (size_t which = 0; which < LXE_ERA_NAMES; ++which) {
    if (era->names[which] != nullptr) copy_terminated(era->names[which], LXE_ERA_NAME_SIZE, record->name(which));
    era->lengths[which] = record->lengths[which];
  }
  era->first_day = record->first_day;
  era->last_day = record->last_day;
  return 1;
}
