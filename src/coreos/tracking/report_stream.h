#pragma once

#include <cstdarg>
#include <cstdio>

#include "ssosw.h"

namespace vornik::core {

/** The end of the named file, or standard output when there is no name or the file cannot be opened. */
class ReportStream {
 public:
  explicit ReportStream(const char* name) : file_(name != nullptr ? ssOswFopen(name, "a+") : nullptr) {}
  ReportStream(const ReportStream&) = delete;
  ReportStream& operator=(const ReportStream&) = delete;
  ~ReportStream() {
    if (file_ != nullptr) ssOswFclose(file_);
  }

  /** Flushes at once: the process that is reported on may be about to be killed. */
  __attribute__((format(printf, 2, 3))) void print(const char* format, ...) const {
    FILE* stream = file_ != nullptr ? file_ : stdout;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
    std::fflush(stream);
  }

 private:
  FILE* file_;
};

}  // namespace vornik::core
