#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "slf.h"
#include "src/support/text.h"

namespace vornik::core {

/** A text file of the installation, opened safely and read by lines of which the first kLongestLine bytes count. */
template <size_t kLongestLine>
class SettingsFile {
 public:
  SettingsFile() = default;
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;
  ~SettingsFile() {
    if (file_ != nullptr && SlfFclose(file_, &err_) != 0) SlfFclose(file_, &err_);
  }

  bool open(const char* name, const char* directory) {
    file_ = SlfFopen2(name, directory, SLF_ACCESS_READ, 0, SLF_STREAM_FILE, &err_, 0);
    return file_ != nullptr;
  }

  /** The next line without its comment and the white space around it; nothing at the end of the file. */
  std::optional<std::string_view> next_line() {
    while (inside_long_line_) {
      if (!read_piece()) return std::nullopt;
    }
    if (!read_piece()) return std::nullopt;
    const std::string_view line = buffer_.data();
    return trim_spaces(head(line, line.find('#')));
  }

 private:
  bool read_piece() {
    if (SlfFgts(file_, buffer_.data(), static_cast<i32>(buffer_.size()), &err_) != 0) return false;
    const std::string_view piece = buffer_.data();
    inside_long_line_ = piece.size() == kLongestLine && piece.back() != '\n';
    return true;
  }

  slffile* file_ = nullptr;
  slosrec err_{};
  std::array<char, kLongestLine + 1> buffer_;
  bool inside_long_line_ = false;
};

}  // namespace vornik::core
