#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lfv.h"
#include "slf.h"
#include "src/support/heap.h"
#include "src/support/scope_exit.h"
#include "src/support/text.h"
#include "ssosw.h"

namespace vornik::core {
namespace {

constexpr size_t kPathSize = 1024;

struct OpenMode {
  const char* text;
  int flags;  // for open(), without those that create or truncate
  bool creates;
  bool truncates;
};

OpenMode open_mode(u32 access, u32 options) {
  const bool update = access >= SLF_ACCESS_CREATE || (options & SLF_OPTION_UPDATE) != 0;
  if (access == SLF_ACCESS_READ) return {update ? "r+" : "r", update ? O_RDWR : O_RDONLY, false, false};
  const int direction = update ? O_RDWR : O_WRONLY;
  if ((options & SLF_OPTION_APPEND) != 0) return {update ? "a+" : "a", direction | O_APPEND, true, false};
  return {update ? "w+" : "w", direction, true, true};
}

FILE* standard_stream(i32 stream) {
  switch (stream) {
    case SLF_STREAM_STDIN: return stdin;
    case SLF_STREAM_STDOUT: return stdout;
    case SLF_STREAM_STDERR: return stderr;
    default: return nullptr;
  }
}

bool is_standard(const FILE* stream) { return stream == stdin || stream == stdout || stream == stderr; }

std::nullptr_t refuse(slosrec* err, const char* rule, const char* tag) {
  slosFillErr(err, SLOS_RULE_VIOLATED, 0, rule, tag);
  return nullptr;
}

std::nullptr_t call_failed(slosrec* err, const char* text, const char* tag) {
  slosFillErr(err, SLOS_SYSTEM_FAILURE, errno, text, tag);
  return nullptr;
}

std::nullptr_t open_failed(slosrec* err) {
  const i32 code = errno == ENOENT   ? SLOS_NOT_FOUND
                   : errno == EACCES ? SLOS_PERMISSION_DENIED
                   : errno == ENOSPC ? SLOS_NO_SPACE
                                     : SLOS_SYSTEM_FAILURE;
  slosFillErr(err, code, errno, "open failed", "SlfFopen1");
  return nullptr;
}

std::nullptr_t name_too_long(slosrec* err) {
  slosFillErr(err, SLOS_NAME_TOO_LONG, 0, "file name too long", "SlfFopen");
  return nullptr;
}

i32 stream_failed(slosrec* err, int os_error, const char* text, const char* tag) {
  slosFillErr(err, os_error == EBADF ? SLOS_BAD_STREAM : SLOS_SYSTEM_FAILURE, os_error, text, tag);
  return -1;
}

slffile* wrap(FILE* stream, slosrec* err) {
  if (auto* file = create<slffile>(stream, u8{SLF_KIND_STREAM})) return file;
  call_failed(err, "memory allocation failed", "SlfFopen2");
  if (!is_standard(stream)) ssOswFclose(stream);
  return nullptr;
}

slffile* wrap(lfvfile* served, slosrec* err) {
  if (auto* file = create<slffile>(served, u8{SLF_KIND_VIRTUAL})) return file;
  lfvclose(served, err);
  return call_failed(err, "memory allocation failed", "SlfFopen3");
}

/** Any ".." in the directories counts, even inside a name; in the file's own name only a leading one does. */
bool refers_to_parent(std::string_view path) {
  const size_t last_slash = path.rfind('/');
  return path.find("..") <= (last_slash == path.npos ? 0 : last_slash + 1);
}

bool has_no_link_in(std::string_view directory, slosrec* err) {
  char normal[kPathSize];
  char* end = std::ranges::unique_copy(directory, normal, [](char a, char b) { return a == '/' && b == '/'; }).out;
  if (end - normal > 1 && end[-1] == '/') --end;
  *end = '\0';

  char resolved[PATH_MAX];
  if (realpath(normal, resolved) == nullptr) {
    call_failed(err, "realpath failed", "slsfopen3");
    return false;
  }
  if (std::strcmp(normal, resolved) == 0) return true;
  refuse(err, "soft link in path", "slsfopen4");
  return false;
}

/** Opens the very file that `expected` describes, or creates one when that is null. Nothing is cut before the check. */
FILE* open_verified(const char* path, const OpenMode& mode, const struct stat* expected, slosrec* err) {
  constexpr mode_t kReadAndWriteForAll = 0666;
  const int flags = mode.flags | O_NOFOLLOW | (expected == nullptr ? O_CREAT | O_EXCL : 0);
  const int descriptor = ssOswOpen(path, flags, kReadAndWriteForAll);
  if (descriptor < 0) return errno == ELOOP ? refuse(err, "target altered", "slsfopen7") : open_failed(err);
  ScopeExit closer{[&] { ssOswClose(descriptor); }};

  if (expected != nullptr) {
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0) return call_failed(err, "fstat failed", "slsfopen6");
    if (opened.st_dev != expected->st_dev || opened.st_ino != expected->st_ino || opened.st_nlink > 1) {
      return refuse(err, "target altered", "slsfopen7");
    }
    if (mode.truncates && S_ISREG(opened.st_mode) && ftruncate(descriptor, 0) != 0) return open_failed(err);
  }
  FILE* stream = ssOswFdopen(descriptor, mode.text);
  if (stream == nullptr) return open_failed(err);
  closer.dismiss();
  return stream;
}

FILE* open_unlinked(const char* path, const OpenMode& mode, slosrec* err) {
  struct stat seen {};
  if (lstat(path, &seen) != 0) {
    if (errno != ENOENT) return call_failed(err, "lstat failed", "slsfopen3");
    return mode.creates ? open_verified(path, mode, nullptr, err) : open_failed(err);
  }
  if (S_ISLNK(seen.st_mode)) return refuse(err, "soft link detected", "slsfopen4");
  if (seen.st_nlink > 1) return refuse(err, "hard links detected", "slsfopen5");
  return open_verified(path, mode, &seen, err);
}

std::string_view or_empty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 Slfgfn(const char* name, const char* directory, const char* extension, u64 /*unused*/, char* buffer,
                      u64 size, slosrec* err) {
  const std::string_view folder = or_empty(directory);
  const std::string_view pieces[] = {folder, folder.empty() || folder.ends_with('/') ? "" : "/", or_empty(name),
                                     extension != nullptr ? "." : "", or_empty(extension)};
  std::fill_n(buffer, size, '\0');
  size_t length = 0;
  for (const std::string_view piece : pieces) length += piece.size();
  if (length >= size) {
    refuse(err, "Buffer too short", "Slfgfn");
    return -1;
  }
  for (const std::string_view piece : pieces) buffer = std::ranges::copy(piece, buffer).out;
  return 0;
}

extern "C" slffile* SlfFopen(const char* name, const char* directory, u32 access, u32 options, i32 stream, slosrec* err,
                             u32 vfs) {
  if (FILE* standard = standard_stream(stream)) return wrap(standard, err);
  char path[kPathSize];
  if (Slfgfn(name, directory, nullptr, 0, path, sizeof path, err) != 0) return name_too_long(err);

  const u32 layer_flag = (vfs & SLF_VFS_LAYER_FLAG) != 0;
  if ((vfs & SLF_VFS_ALLOWED) != 0 && access == SLF_ACCESS_READ && lfvIsVfsMode(path, 0, layer_flag) != 0) {
    slosrec ignored{};  // a file that the layer lacks may still be on disk
    if (lfvfile* served = lfvopen(path, &ignored, layer_flag)) return wrap(served, err);
  }
  FILE* opened = ssOswFopen(path, open_mode(access, options).text);
  return opened != nullptr ? wrap(opened, err) : open_failed(err);
}

extern "C" slffile* SlfFopen2(const char* name, const char* directory, u32 access, u32 options, i32 stream,
                              slosrec* err, u32 vfs) {
  if (standard_stream(stream) != nullptr || (vfs & (SLF_VFS_ALLOWED | SLF_VFS_LAYER_FLAG)) != 0) {
    return SlfFopen(name, directory, access, options, stream, err, vfs);
  }
  const std::string_view folder = or_empty(directory);
  char path[kPathSize];
  // Room for a separator is set aside even when the directory ends with one.
  if (!folder.empty() && folder.size() + or_empty(name).size() > kPathSize - 2) return name_too_long(err);
  if (Slfgfn(name, directory, nullptr, 0, path, sizeof path, err) != 0) return name_too_long(err);

  if (refers_to_parent(path)) {
    constexpr const char* kRule = "parent directory references exist";
    slosOtherInfo(err, kRule);
    return refuse(err, kRule, "slsfopen2");
  }
  if ((options & SLF_OPTION_CHECK_DIRECTORY) != 0 && !folder.empty() && !has_no_link_in(folder, err)) return nullptr;
  FILE* opened = open_unlinked(path, open_mode(access, options), err);
  return opened != nullptr ? wrap(opened, err) : nullptr;
}

extern "C" i32 SlfFgts(slffile* file, char* buffer, i32 size, slosrec* err) {
  auto* stream = file->kind == SLF_KIND_STREAM ? static_cast<FILE*>(file->file) : nullptr;
  if (stream == nullptr) return stream_failed(err, EBADF, "fgets failed", "SlfFgets1");
  if (std::fgets(buffer, size, stream) != nullptr) return 0;
  return std::feof(stream) != 0 ? SLF_END_OF_FILE : stream_failed(err, errno, "fgets failed", "SlfFgets1");
}

extern "C" i32 SlfFclose(slffile* file, slosrec* err) {
  i32 result = 0;
  if (file->kind == SLF_KIND_VIRTUAL) {
    result = lfvclose(static_cast<lfvfile*>(file->file), err);
  } else {
    // Even a close that fails frees the stream.
    auto* stream = static_cast<FILE*>(std::exchange(file->file, nullptr));
    if (stream != nullptr && !is_standard(stream) && ssOswFclose(stream) != 0) {
      return stream_failed(err, errno, "fclose failed", "SlfFclose1");
    }
  }
  destroy(file);
  return result;
}
