/*
 * Finds, opens, reads and closes NLS data files. The folder comes from an environment variable or
 * from the installation's home, and Path joins it with the name and extension. The handle that
 * results holds either a system descriptor or a virtual file, and its is_served field tells
 * reading, seeking and closing which of them to use. Writing over an existing file goes to a
 * temporary one, which slxcfct renames into place after a successful close. slxcfct also frees the
 * handle and its paths, so the handle must not be used afterwards.
 */
#include "nls/sosd/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "nls/records/file_names.h"
#include "slz.h"
#include "src/support/heap.h"
#include "ssosw.h"

namespace vornik::nls {
namespace {

constexpr size_t kDirectorySize = 512;
using Directory = std::array<char, kDirectorySize>;

constexpr u32 kPermissions = 0644;

bool is_served() { return lfvIsVfsMode(kComponent, 1, LFV_PREFER_DEFAULT) != 0; }

/** A length read into a buffer as a folder: ended by '/' and a zero, or -1 when they do not fit. */
i32 as_folder(i32 length, char* buffer, u32 size) {
  // Zero and negative lengths pass through for the caller to judge. The value "/a" becomes "/a/"
  // with length 3 in a buffer of 4; in a buffer of 3 there is no room for the zero, and the result
  // is -1.
  if (length < 1) return length;
  auto end = static_cast<u32>(length);
  if (buffer[end - 1] != '/' && end < size) buffer[end++] = '/';
  if (end >= size) return -1;
  buffer[end] = '\0';
  return static_cast<i32>(end);
}

// Does not check for room, so the caller must have left enough for the subdirectory and the zero.
// An empty value counts as not configured.
bool with_subdirectory(Directory& directory, i32 length, std::string_view subdirectory) {
  if (length <= 0) return false;
  *std::ranges::copy(subdirectory, directory.begin() + length).out = '\0';
  return true;
}

bool from_variable(Directory& directory, const char* variable) {
  return with_subdirectory(directory, slxldgnv(variable, directory.data(), directory.size()), {});
}

bool from_home(Directory& directory, std::string_view subdirectory) {
  // Holds back the space for the subdirectory. For "nls/data" room is 504, so the folder has at
  // most 503 characters, and with 8 more and the zero it just fills the 512.
  const auto room = static_cast<u32>(directory.size() - subdirectory.size());
  return with_subdirectory(directory, as_folder(read_home({directory.data(), room}), directory.data(), room),
                           subdirectory);
}

// Only the current directory has two sources: its variable is tried first, unless the virtual-file
// layer serves NLS, and the home is the fallback. A failed first try may leave text behind, which
// the second overwrites.
bool locate(DataDirectory which, Directory& directory) {
  if (which == DataDirectory::Profile) return from_variable(directory, "VOR_NLS_PROFILE33");
  if (which == DataDirectory::OlderRelease) return from_home(directory, "nls/data/7qdata");
  return (!is_served() && from_variable(directory, "VOR_NLS10")) || from_home(directory, "nls/data");
}

/** The pieces of a path, in order. */
class Path {
 public:
  // Keeps views, so the strings passed in must outlive the path. A null or empty folder gets no
  // separator, which makes the path relative. The third and fourth pieces wait for put_under.
  Path(const char* directory, const char* name, const char* extension) {
    const std::string_view folder = directory == nullptr ? "" : directory;
    pieces_ = {folder, folder.empty() || folder.ends_with('/') ? "" : "/", "", "", name, extension};
  }

  void put_under(const char* subdirectory) {
    pieces_[2] = subdirectory;
    pieces_[3] = "/";
  }

  // The buffer must have room for all the pieces and the zero; nothing is checked here.
  void write(char* out) const {
    for (const std::string_view piece : pieces_) out = std::ranges::copy(piece, out).out;
    *out = '\0';
  }

  /** For ssMemFree; null without memory. */
  char* on_heap() const {
    // Starts at 1 for the ending zero.
    size_t size = 1;
    for (const std::string_view piece : pieces_) size += piece.size();
    HeapBlock<char> text(size);
    if (text) write(text.data());
    return text.release();
  }

 private:
  std::array<std::string_view, 6> pieces_;
};

bool is_served_by_reduced_package() {
  std::array<char, LFV_STEM_SIZE> stem{};
  lfvpkgname(kComponent, stem.data(), stem.size());
  return std::strcmp(stem.data(), kReducedPackage) == 0;
}

// Takes its own copy of the path because put_under changes it.
bool open_served(slxcfhnd& file, Path path) {
  if (is_served_by_reduced_package()) {
    path.put_under(kReducedPackage);
    // The new path is made from the caller's strings, not from file.path, so the old text can be
    // freed. If memory runs out, file.path is null and discard skips it.
    ssMemFree(std::exchange(file.path, path.on_heap()));
    if (file.path == nullptr) return false;
  }
  slosrec error{};
  file.is_served = 1;
  file.served = lfvopen(file.path, &error, LFV_PREFER_DEFAULT);
  return file.served != nullptr;
}

bool open_temporary(slxcfhnd& file, const Path& path) {
  // Makes slxcfct rename the file once it is closed.
  file.writes_temporary = 1;
  file.temporary_path = path.on_heap();
  if (file.temporary_path == nullptr) return false;
  file.descriptor = ssOswCreat(file.temporary_path, kPermissions);
  return file.descriptor >= 0;
}

// Leaves cleaning up after a failure to slxcfot, so paths may already be set when it returns
// false.
bool open_file(slxcfhnd& file, const char* directory, const char* name, const char* extension, bool writes) {
  const Path path(directory, name, extension);
  file.path = path.on_heap();
  if (file.path == nullptr) return false;
  // This comes before the question of who serves the file, so an existing file is always replaced
  // through the temporary one. The temporary name swaps the extension: "x.nlb" is written as
  // "x.tmp".
  if (writes && access(file.path, F_OK) == 0) return open_temporary(file, Path(directory, name, ".tmp"));
  if (is_served()) return open_served(file, path);
  file.descriptor = ssOswOpen(file.path, (writes ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_CLOEXEC, kPermissions);
  return file.descriptor >= 0;
}

i32 close_file(const slxcfhnd& file) {
  if (file.is_served == 0) return ssOswClose(file.descriptor);
  slosrec error{};
  return lfvclose(file.served, &error) == 0 ? 0 : error.os_error;
}

// Frees memory only. An open file must go through close_file first.
void discard(slxcfhnd* file) {
  for (char* path : {file->temporary_path, file->path})
    if (path != nullptr) ssMemFree(path);
  destroy(file);
}

}  // namespace

slxcfhnd* open_data_file(DataDirectory directory, const char* name) {
  Directory path;
  return locate(directory, path) ? slxcfot(path.data(), name, kDataFileExtension, "r") : nullptr;
}

// Repeats short reads until the size is reached. After a failure the buffer may be partly filled
// and the file position has moved.
bool read_exactly(slxcfhnd* file, void* buffer, u64 size) {
  for (auto* at = static_cast<u8*>(buffer); size != 0;) {
    // One served read delivers at most INT32_MAX bytes, so larger sizes take several rounds.
    const i64 count = file->is_served != 0 ? slxcfrtlfv(at, 1, size, file) : read(file->descriptor, at, size);
    // A signal may interrupt a system read before any data arrives; that is no failure, and the
    // read is repeated.
    if (count < 0 && file->is_served == 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    at += count;
    size -= static_cast<u64>(count);
  }
  return true;
}

// An empty file and a failed query both give 0.
u64 size_of(const slxcfhnd* file) {
  if (file->is_served != 0) return file->served->size;
  struct stat status {};
  return fstat(file->descriptor, &status) == 0 && status.st_size > 0 ? static_cast<u64>(status.st_size) : 0;
}

bool seek_to(slxcfhnd* file, u32 offset) {
  return (file->is_served != 0 ? slxcfstlfv(file, offset, LFV_SEEK_SET) : lseek(file->descriptor, offset, SEEK_SET)) >=
         0;
}

i32 read_variable(std::string_view name, std::span<char> buffer) {
  slerr error;
  return slzgetevar(&error, name.data(), name.size(), buffer.data(), buffer.size(), 0);
}

i32 read_home(std::span<char> buffer) {
  slerr error;
  return slzgethome(&error, buffer.data(), buffer.size());
}

}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

// Returns the length including the final '/', or the value unchanged when it is zero or negative.
extern "C" i32 slxldgnv(const char* variable, char* buffer, u32 size) {
  return as_folder(read_variable(variable, {buffer, size}), buffer, size);
}

// Leaves the buffer untouched when the name or the extension is null.
extern "C" void slxcfna(char* buffer, const char* directory, const char* name, const char* extension) {
  if (name != nullptr && extension != nullptr) Path(directory, name, extension).write(buffer);
}

// Only the exact mode "r" reads; any other string opens for writing.
extern "C" slxcfhnd* slxcfot(const char* directory, const char* name, const char* extension, const char* mode) {
  if (name == nullptr || extension == nullptr) return nullptr;
  auto* file = create<slxcfhnd>();
  // When there is no memory for the handle, file is null and is returned as it is.
  if (file == nullptr || open_file(*file, directory, name, extension, std::strcmp(mode, "r") != 0)) return file;
  discard(file);
  return nullptr;
}

extern "C" slxcfhnd* slxefop(const char* short_name, const char* mode, const char* extension) {
  constexpr size_t kRestOfPath = 22;  // what a path may need besides the home and the short name
  constexpr std::string_view kSubdirectory = "nls/";
  Directory directory;
  if (!from_home(directory, kSubdirectory)) return nullptr;
  // from_home has already appended "nls/", so its 4 characters are taken off again and counted in
  // kRestOfPath instead.
  const size_t home_length = std::strlen(directory.data()) - kSubdirectory.size();
  if (home_length + std::strlen(short_name) + kRestOfPath >= kDirectorySize) return nullptr;
  Directory name;
  // The short name goes in as the extension, directly after the stem: "us" gives "lxecalus". The
  // check above ensures that this fits.
  Path(nullptr, "lxecal", short_name).write(name.data());
  return slxcfot(directory.data(), name.data(), extension, mode);
}

// Closing null counts as success. If closing or renaming fails, the temporary file stays on disk
// and the existing file is not replaced. The handle is freed in either case.
extern "C" i32 slxcfct(slxcfhnd* file) {
  if (file == nullptr) return 0;
  i32 result = close_file(*file);
  if (result == 0 && file->writes_temporary != 0) result = std::rename(file->temporary_path, file->path);
  discard(file);
  return result;
}

// Returns bytes, not items: size 4 and count 3 give 12 when all is read. A file that is not
// served, or a product that overflows, gives -1.
extern "C" i32 slxcfrtlfv(void* buffer, u64 size, u64 count, slxcfhnd* file) {
  u64 bytes = 0;
  if (file->is_served == 0 || __builtin_mul_overflow(size, count, &bytes)) return -1;
  slosrec error{};
  // The cap keeps the count within the i32 result, and every negative result becomes -1.
  return std::max(-1, lfvread(file->served, buffer, static_cast<u32>(std::min<u64>(bytes, INT32_MAX)), &error));
}

// Returns the new position from the start, or -1.
extern "C" i32 slxcfstlfv(slxcfhnd* file, u32 offset, i32 whence) {
  slosrec error{};
  if (file->is_served == 0 || lfvseek(file->served, &error, offset, whence) != 0) return -1;
  return static_cast<i32>(lfvpos(file->served));
}

// Anything but exactly one byte read gives -1, so the end of the data and a failure look alike.
extern "C" i32 slxcfgclfv(slxcfhnd* file) { return slxcfrtlfv(&file->byte, 1, 1, file) == 1 ? file->byte : -1; }
