#pragma once

#include <optional>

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

/** The eras of a calendar: the built-in ones, then those of its file, which is opened when it is first needed. */
class Eras {
 public:
  explicit Eras(const lxecdesc& calendar) : calendar_(calendar) {}

  std::optional<EraRecord> at(i32 index);

 private:
  std::optional<EraRecord> from_file(u32 index);

  const lxecdesc& calendar_;
  std::optional<EraFile> file_;
};

}  // namespace vornik::nls
