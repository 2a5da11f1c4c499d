// Naming, opening and reading message files.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lms.h"
#include "lst.h"
#include "nls/sosd/data_files.h"
#include "ssosw.h"

namespace vornik::nls {
namespace {

/** What a path has after its home or directory. */
using Tail = std::array<char, 256>;

/** Whether snprintf wrote all of its text. */
bool fitted(int length, u64 size) { return length >= 0 && static_cast<u64>(length) < size; }

slerr failure(u32 code, i32 os_error = 0) { return {.code = code, .os_error = os_error}; }

slerr path_status(bool built) { return built ? slerr{} : slerr{.code = SLMS_NO_PATH, .info = {SLMS_NO_PATH}}; }

// The tail is formatted first, because its length decides how much of the buffer read_home may
// use. For rdbms, ora and us it is /rdbms/mesg/oraus.msb, 21 characters, so a buffer of 64 offers
// the home 64 - 21 - 1 = 42 bytes. Only the tail goes through lstlo; the home stays as read_home
// gave it.
bool path_in_home(std::span<char> out, const char* product, const char* facility, const char* language) {
  const char* directory = std::strcmp(product, "qv7") == 0 ? "uishared/qv7" : product;
  Tail tail;
  const int length = std::snprintf(tail.data(), tail.size(), "/%s/mesg/%s%s.msb", directory, facility, language);
  // The tail must leave at least one byte besides its NUL: 21 characters are refused in 22 bytes
  // and taken in 23. This also keeps the subtraction below from wrapping.
  if (!fitted(length, tail.size()) || !fitted(length + 1, out.size())) return false;
  const i32 home_length = read_home(out.first(out.size() - length - 1));
  if (home_length < 0) return false;
  lstlo(out.data() + home_length, tail.data());
  return true;
}

// Only the name goes through lstlo, before the directory is joined to it. When the whole does not
// fit, the buffer may hold a cut path, so the result must be checked.
bool path_in_directory(std::span<char> out, const char* directory, const char* facility, const char* language) {
  Tail name;
  if (!fitted(std::snprintf(name.data(), name.size(), "%s%s.msb", facility, language), name.size())) return false;
  lstlo(name.data(), name.data());
  // An empty directory gives the bare name; a slash before it would make it a path from the root.
  const char* separator = *directory == '\0' ? "" : "/";
  return fitted(std::snprintf(out.data(), out.size(), "%s%s%s", directory, separator, name.data()), out.size());
}

// The tag is set last, once one of the two ways of opening has succeeded; reading and closing
// refuse a record without it.
slerr open_file(slmsfile& file, const char* path) {
  if (lfvIsVfsMode(path, 0, 0) != 0) {
    slosrec error{};
    lfvfile* served = lfvopen(path, &error, 0);
    if (served == nullptr) return failure(SLMS_OPEN_FAILED, error.os_error);
    file.is_served = 1;
    file.served = served;
  } else {
    const i32 descriptor = ssOswOpen(path, O_RDONLY | O_CLOEXEC, 0);
    if (descriptor < 0) return failure(SLMS_OPEN_FAILED, errno);
    file.descriptor = descriptor;
  }
  file.tag = SLMS_OPEN_TAG;
  return {};
}

slerr close_file(const slmsfile& file) {
  if (file.tag != SLMS_OPEN_TAG) return failure(SLMS_CLOSE_NOT_OPEN);
  if (file.is_served == 0) return ssOswClose(file.descriptor) == 0 ? slerr{} : failure(SLMS_CLOSE_FAILED, errno);
  slosrec error{};
  return lfvclose(file.served, &error) == 0 ? slerr{} : failure(SLMS_CLOSE_FAILED, error.os_error);
}

// Seeks before each read, so it does not matter where the former read ended. A negative offset
// makes lseek fail and is reported as SLMS_SEEK_FAILED.
slerr read_plain(i32 descriptor, i32 offset, void* buffer, u64 length) {
  if (lseek(descriptor, offset, SEEK_SET) < 0) return failure(SLMS_SEEK_FAILED, errno);
  slxcfhnd file{.descriptor = descriptor};
  // Reaching the end of the file does not set errno, so a value from an earlier call would
  // otherwise be reported with the short read.
  errno = 0;
  return read_exactly(&file, buffer, length) ? slerr{} : failure(SLMS_SHORT_READ, errno);
}

slerr read_served(lfvfile* served, i32 offset, void* buffer, u64 length) {
  slosrec error{};
  if (lfvseek(served, &error, static_cast<u32>(offset), LFV_SEEK_SET) != 0)
    return failure(SLMS_SEEK_FAILED, error.os_error);
  slxcfhnd file{.served = served, .is_served = 1};
  return read_exactly(&file, buffer, length) ? slerr{} : failure(SLMS_SHORT_READ);
}

slerr read_file(const slmsfile& file, i32 offset, void* buffer, u64 length) {
  if (file.tag != SLMS_OPEN_TAG) return failure(SLMS_READ_NOT_OPEN);
  return file.is_served != 0 ? read_served(file.served, offset, buffer, length)
                             : read_plain(file.descriptor, offset, buffer, length);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" void slmsbfn(slerr* status, char* out, u64 size, const char* product, const char* facility,
                        const char* language) {
  *status = path_status(path_in_home({out, size}, product, facility, language));
}

extern "C" void slmsbdf(slerr* status, char* out, u64 size, const char* directory, const char* facility,
                        const char* language) {
  *status = path_status(path_in_directory({out, size}, directory, facility, language));
}

extern "C" void slmsop(slerr* status, slmsfile* file, const char* path) {
  // Wipes the record without looking at it, so a file still open in it has to be closed before.
  // After a failed open the fields stay zero.
  std::memset(file, 0, sizeof *file);
  *status = open_file(*file, path);
}

extern "C" void slmscl(slerr* status, slmsfile* file) {
  *status = close_file(*file);
  if (status->code == 0) std::memset(file, 0, sizeof *file);
}

extern "C" void slmsrd(slerr* status, slmsfile* file, i32 offset, void* buffer, void** address, u64 length) {
  *status = read_file(*file, offset, buffer, length);
  if (status->code == 0 && address != nullptr) *address = buffer;
}

// Copies all or nothing: a size of 4 takes abc with its NUL, while abcd gives SLMS_TEXT_TOO_LONG
// and leaves the destination untouched.
extern "C" void slmstr(slerr* status, const char* source, char* destination, u64 size) {
  const size_t length = std::strlen(source);
  *status = length < size ? slerr{} : failure(SLMS_TEXT_TOO_LONG);
  if (length < size) std::memmove(destination, source, length + 1);
}

// The length from slcgems bounds what is printed, so the output does not rely on a NUL in the
// buffer.
extern "C" void slmspe(const slerr* status, char* buffer, u64 size) {
  const u64 length = slcgems(status, buffer, size);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(length), buffer);
}
