// Looking up who serves a path, and reading what they serve.
#include <algorithm>
#include <cstring>

#include "lfv.h"
#include "lst.h"
#include "src/corehl/virtual_files/layer.h"
#include "src/support/heap.h"
#include "src/support/text.h"

namespace vornik::core {
namespace {

/** The find-file function of a record in the given mode; null when it has another mode or no function. */
lfvfindfn finder(const lfvrec& record, u32 mode) {
  if (mode_of(&record) != mode) return nullptr;
  if (mode == LFV_MODE_CALLBACK) return record.callback;
  const bool has_function = mode == LFV_MODE_PACKAGE && record.functions->count != 0;
  return has_function ? reinterpret_cast<lfvfindfn>(record.functions->functions[0]) : nullptr;
}

/** A path below the home, lower-cased, and the record that answers for its component. */
struct ServedPath {
  ServedPath(const char* path, bool prefer_default) {
    char* cut = lfvGetComp(path, relative, sizeof relative);
    if (cut == nullptr) return;
    record = serving_record(layer(), relative, prefer_default || std::strcmp(relative, kDefaultComponent) == 0);
    *cut = '/';
  }

  char relative[LFV_NAME_SIZE];
  const lfvrec* record = nullptr;
};

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" char* lfvGetComp(const char* path, char* buffer, u64 size) {
  const lfvgbl& state = layer();
  if (!has_flag(state, LFV_STATE_HOME_SET) || std::strncmp(path, state.home, state.home_length) != 0) return nullptr;
  path += state.home_length;
  path += std::strspn(path, "/");
  if (strnlen(path, size) == size) return nullptr;
  char* cut = std::strchr(lstlo(buffer, path), '/');
  if (cut != nullptr) *cut = '\0';
  return cut;
}

extern "C" u32 lfvtyp(const char* name_or_path, u32 is_name, u32 flags) {
  const lfvgbl& state = layer();
  if (has_flag(state, LFV_STATE_OFF)) return LFV_MODE_PLAIN;
  if ((flags & LFV_PREFER_DEFAULT) != 0 && has_flag(state, LFV_STATE_DEFAULT_PACKAGE)) {
    return mode_of(&state.default_record);
  }
  return mode_of(is_name != 0 ? serving_record(state, name_or_path, false) : ServedPath{name_or_path, false}.record);
}

extern "C" u32 lfvtype() { return lfvtyp("vorcore", 1, 0) == LFV_MODE_PACKAGE ? LFV_MODE_PACKAGE : LFV_MODE_PLAIN; }

extern "C" i32 lfvIsVfsMode(const char* name_or_path, u32 is_name, u32 flags) {
  const u32 mode = lfvtyp(name_or_path, is_name, flags);
  return mode == LFV_MODE_PACKAGE || mode == LFV_MODE_CALLBACK ? 1 : 0;
}

extern "C" i32 lfvpkgname(const char* component, char* buffer, u64 size) {
  const lfvrec* record = serving_record(layer(), component, false);
  copy_terminated(buffer, size, record != nullptr && mode_of(record) != LFV_MODE_UNDECIDED ? record->stem : "");
  return 0;
}

extern "C" i32 lfvTZFileName(char* buffer, u32 size, u16 which) {
  const lfvgbl& state = layer();
  if (!has_flag(state, LFV_STATE_DEFAULT_PACKAGE | LFV_STATE_DEFAULT_CALLBACK)) return -1;
  const lfvfindfn find =
      finder(state.default_record, has_flag(state, LFV_STATE_DEFAULT_PACKAGE) ? LFV_MODE_PACKAGE : LFV_MODE_CALLBACK);
  u32 request = 1;  // with a null path: the pair of time-zone file names
  const auto* names = static_cast<const char* const*>(find != nullptr ? find(nullptr, &request) : nullptr);
  if (names == nullptr || which < 1 || which > 2 || names[which - 1] == nullptr) return -1;
  copy_terminated(buffer, size, names[which - 1]);
  return 0;
}

extern "C" lfvfile* lfvopen(const char* path, slosrec* error, u32 flags) {
  const ServedPath served{path, (flags & LFV_PREFER_DEFAULT) != 0};
  const lfvfindfn find = served.record != nullptr ? finder(*served.record, mode_of(served.record)) : nullptr;
  if (find == nullptr) return nullptr;
  u32 size = 0;
  const void* data = find(served.relative, &size);
  if (data == nullptr) {
    slosFillErr(error, SLOS_NOT_FOUND, 0, "could not find file", "lfvopen");
    return nullptr;
  }
  auto* file = create<lfvfile>(size, 0U, data);
  if (file == nullptr) slosFillErr(error, SLOS_SYSTEM_FAILURE, 0, "could not allocate file handle", "lfvopen");
  return file;
}

extern "C" i32 lfvseek(lfvfile* file, slosrec* error, u32 offset, i32 whence) {
  if (whence != LFV_SEEK_SET && whence != LFV_SEEK_CUR) return 0;
  const u64 position = u64{offset} + (whence == LFV_SEEK_CUR ? file->position : 0);
  if (position >= file->size) {
    const char* text =
        whence == LFV_SEEK_SET ? "offset exceeds size for SEEK_SET" : "offset + curr pos exceeds size for SEEK_CUR";
    slosFillErr(error, SLOS_RULE_VIOLATED, 0, text, "lfvseek");
    return -1;
  }
  file->position = static_cast<u32>(position);
  return 0;
}

extern "C" i32 lfvread(lfvfile* file, void* buffer, u32 count, slosrec* /*error*/) {
  count = std::min({count, file->size - file->position, u32{INT32_MAX}});
  if (count == 0) return LFV_END_OF_FILE;
  std::memcpy(buffer, static_cast<const u8*>(file->data) + file->position, count);
  file->position += count;
  return static_cast<i32>(count);
}

extern "C" u32 lfvpos(const lfvfile* file) { return file->position; }

extern "C" i32 lfvclose(lfvfile* file, slosrec* /*error*/) {
  destroy(file);
  return 0;
}
