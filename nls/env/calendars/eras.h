#pragma once

#include <optional>

#include "lxh.h"
#include "nls/records/era_file.h"
#include "slx.h"

namespace vornik::nls {

/** A calendar's era file, open for reading. One that is missing or is no era file has no records. */
class EraFile {
 public:
  explicit EraFile(const char* short_name);
  EraFile(const EraFile&) = delete;
  EraFile& operator=(const EraFile&) = delete;
  ~EraFile() { slxcfct(file_); }

  const lxecalfile& header() const { return header_; }

  /** Nothing for a record that is missing, cut short or damaged. */
  std::optional<EraRecord> era(u32 index) const;

 private:
  slxcfhnd* file_;
  lxecalfile header_{};
};

/** A calendar's era object, the era file as the table holds it; `file` is null for a calendar without one. */
struct EraObject {
  const lxecalfile* file = nullptr;
  bool loaded = true;  // false when it exists but could not be loaded now, for want of memory or descriptors

  /** Nothing for a record that is missing or damaged. */
  std::optional<EraRecord> era(u32 index) const;
};

/**
 * The era object of the handle's calendar, loaded with the table's objects on first use. A calendar without an era
 * file, or with a damaged one, has none, which the area remembers. When one cannot be loaded for want of memory or
 * of file descriptors the area holds the loader's status, and the next call tries again.
 */
EraObject era_object(const lxhnd* handle, lxglo* area);

/** An era of the built-in table, or of those that `on_file.era(i)` gives after them; which closes the last built-in. */
template <class OnFile>
std::optional<EraRecord> era_at(const lxecdesc& calendar, const OnFile& on_file, i32 index);

/** The eras of the handle's calendar: the built-in ones, then those of its era object. */
class Eras {
 public:
  Eras(const lxhnd* handle, const lxecdesc& calendar, lxglo* area)
      : calendar_(calendar), object_(calendar.era_count == 0 ? EraObject{} : era_object(handle, area)) {}

  /** False when the calendar's eras could not all be had: the area holds the status. */
  bool loaded() const { return object_.loaded; }

  std::optional<EraRecord> at(i32 index) const { return era_at(calendar_, object_, index); }

 private:
  const lxecdesc& calendar_;
  EraObject object_;
};

EraRecord record_of(const lxeera& era);

template <class OnFile>
std::optional<EraRecord> era_at(const lxecdesc& calendar, const OnFile& on_file, i32 index) {
  const i32 built_in = calendar.era_count;
  if (index < 0 || built_in == 0) return {};
  if (index >= built_in) return on_file.era(static_cast<u32>(index - built_in));

  EraRecord era = record_of(calendar.eras[index]);
  if (index == built_in - 1) {
    if (const auto next = on_file.era(0)) era.last_day = static_cast<i32>(i64{next->first_day} - 1);
  }
  return era;
}

}  // namespace vornik::nls
