// The two records in which the operating-system layer describes a failure, and their texts.

#include <cstdio>
#include <cstring>

#include "slf.h"
#include "slz.h"
#include "src/support/text.h"

namespace vornik::core {
namespace {

template <size_t N>
void fill(char (&field)[N], const char* text) {
  copy_terminated(field, N, text != nullptr ? text : "");
}

/** Collects formatted pieces, each cut to the room that is left. */
class Lines {
 public:
  Lines(char* buffer, u64 size) : buffer_(buffer), size_(size) {}

  void add(std::string_view piece) {
    piece = head(piece, size_ - length_);
    std::ranges::copy(piece, buffer_ + length_);
    length_ += piece.size();
  }

  template <class... Arguments>
  void add_formatted(const char* format, Arguments... arguments) {
    char piece[64];
    std::snprintf(piece, sizeof piece, format, arguments...);
    add(piece);
  }

  /** The terminator takes the place of the last byte, which is a newline unless the text was cut. */
  u64 finish() {
    if (length_ != 0) --length_;
    if (size_ != 0) buffer_[length_] = '\0';
    return length_;
  }

 private:
  char* buffer_;
  u64 size_;
  u64 length_ = 0;
};

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" char* slzerrstr(i32 os_error, char* buffer, u64 size) {
  if (strerrordesc_np(os_error) == nullptr) return nullptr;
  char scratch[256];
  copy_terminated(buffer, size, strerror_r(os_error, scratch, sizeof scratch));
  return buffer;
}

extern "C" u64 slcgems(const slerr* err, char* buffer, u64 size) {
  if (err == nullptr) return 0;
  Lines lines{buffer, size};
  if (err->os_error > 0) {
    char text[256];
    lines.add_formatted("%s Error: %d: ", "Solaris-AMD64", err->os_error);
    lines.add(slzerrstr(err->os_error, text, sizeof text) != nullptr ? text : "Unknown system error");
    lines.add("\n");
  }
  for (const long long value : err->info) {
    if (value != 0) lines.add_formatted("Additional information: %lld\n", value);
  }
  return lines.finish();
}

extern "C" void slosFillErr(slosrec* err, i32 code, i32 os_error, const char* text, const char* tag) {
  err->code = code;
  err->os_error = os_error;
  fill(err->text, text);
  fill(err->tag, tag);
}

extern "C" void slosFillInt(slosrec* err, const char* tag) {
  err->code = SLOS_INTERNAL;
  err->os_error = 0;
  fill(err->tag, tag);
}

extern "C" void slosOtherInfo(slosrec* err, const char* text) { fill(err->further_text, text); }

extern "C" i32 slosDep2Mesg(i32 os_error, char* buffer, u64 size) {
  return slzerrstr(os_error, buffer, size) != nullptr;
}

extern "C" void slosDep2String(i32 os_error, char* buffer, u64 size) { std::snprintf(buffer, size, "%d", os_error); }
