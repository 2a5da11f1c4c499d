// Environment variables, and the file "env.vor" that stands in for a few of them.

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "slz.h"
#include "src/coreos/settings_file.h"
#include "src/support/locks.h"

constexpr const char* slzgetevarf_wlist[1] = {"ZKV_ADMIN"};
constinit sltsim slzgetevarf_mx{};

namespace vornik::core {
namespace {

constexpr size_t kLongestName = 31;
constexpr size_t kLongestValue = 4096;
constexpr int kLongestChain = 255;
constexpr size_t kLongestHome = 511;
constexpr size_t kLongestFileLine = 543;
constexpr size_t kLongestFileValue = 511;

/** The values that the file gives to the names of slzgetevarf_wlist. */
class FileSettings {
 public:
  void read(const char* home) {
    SettingsFile<kLongestFileLine> file;
    if (!file.open("env.vor", home)) return;
    while (const auto line = file.next_line()) {
      const size_t equals = line->find('=');
      if (equals != line->npos) offer(trim_spaces(head(*line, equals)), trim_spaces(after(*line, equals + 1)));
    }
  }

  /** Empty for a name without a value. */
  std::string_view find(std::string_view name) const {
    const size_t slot = slot_of(name);
    return slot < values_.size() ? values_[slot].view() : "";
  }

 private:
  static size_t slot_of(std::string_view name) {
    return std::ranges::find(slzgetevarf_wlist, name) - slzgetevarf_wlist;
  }

  /** The first value of a name stands. */
  void offer(std::string_view name, std::string_view value) {
    const size_t slot = slot_of(name);
    if (slot < values_.size() && values_[slot].empty() && value.size() <= kLongestFileValue)
      values_[slot].append(value);
  }

  std::array<FixedText<kLongestFileValue>, std::size(slzgetevarf_wlist)> values_;
};

/** Looks in the file of VORNIK_HOME, which is read once, as soon as that variable is usable. */
std::string_view find_in_home_file(std::string_view name) {
  static constinit FileSettings settings;
  static constinit bool tried = false;

  const LockGuard guard{slzgetevarf_mx};
  const char* home = tried ? nullptr : std::getenv(SLZ_HOME_VARIABLE);
  if (home != nullptr && *home != '\0' && std::strlen(home) <= kLongestHome) {
    tried = true;
    settings.read(home);
  }
  return settings.find(name);
}

/** The folder above the "lib" folder that holds this library; empty when it lies in no such folder. */
std::string_view library_home() {
  static constinit pthread_once_t once = PTHREAD_ONCE_INIT;
  static constinit char home[PATH_MAX] = {};
  pthread_once(&once, [] {
    Dl_info library{};
    char path[PATH_MAX];
    if (dladdr(reinterpret_cast<const void*>(&slzgethome), &library) == 0 || library.dli_fname == nullptr ||
        realpath(library.dli_fname, path) == nullptr) {
      return;
    }
    std::string_view folder{path};
    folder = folder.substr(0, folder.rfind('/'));
    constexpr std::string_view kLibraryFolder = "/lib";
    if (!folder.ends_with(kLibraryFolder) || folder.size() == kLibraryFolder.size()) return;
    folder.remove_suffix(kLibraryFolder.size());
    *std::ranges::copy(folder, home).out = '\0';
  });
  return home;
}

i32 fail(u32& code, u32 reason) {
  code = reason;
  return reason == SLERR_VARIABLE_NOT_SET ? SLZ_NOT_FOUND : SLZ_ERROR;
}

i32 hand_over(std::string_view value, char* buffer, u64 size, u32& code, u32 code_when_too_long) {
  if (value.empty()) return fail(code, SLERR_VARIABLE_NOT_SET);
  if (value.size() > std::min(size, kLongestValue)) return fail(code, code_when_too_long);
  std::ranges::copy(value, buffer);
  return static_cast<i32>(value.size());
}

/** The last value of the chain of names that starts with `value`; null when the chain is too long. */
const char* follow_names(const char* value) {
  for (int steps = 1; steps <= kLongestChain; ++steps) {
    const char* next = std::getenv(value);
    if (next == nullptr) return value;
    value = next;
  }
  return nullptr;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 slzgetevar(slerr* err, const char* name, u64 name_length, char* buffer, u64 size, u32 flags) {
  if (err == nullptr) return SLZ_ERROR;
  u32& code = err->code;
  if (name == nullptr || name_length == 0 || *name == '\0' || buffer == nullptr || size == 0) {
    return fail(code, SLERR_VARIABLE_BAD_ARGUMENT);
  }
  if (name_length > kLongestName) return fail(code, SLERR_VARIABLE_TOO_LONG);
  code = 0;

  const FixedText<kLongestName> variable{{name, strnlen(name, name_length)}};
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr) {
    const std::string_view stand_in = variable.view() == SLZ_HOME_VARIABLE ? "" : find_in_home_file(variable.view());
    return hand_over(stand_in, buffer, size, code, SLERR_VARIABLE_BAD_ARGUMENT);
  }
  if ((flags & SLZ_FOLLOW_NAMES) != 0) value = follow_names(value);
  if (value == nullptr) return fail(code, SLERR_VARIABLE_BAD_ARGUMENT);
  return hand_over(value, buffer, size, code, SLERR_VARIABLE_TOO_LONG);
}

extern "C" i32 slzgethome(slerr* err, char* buffer, u64 size) {
  const i32 length = slzgetevar(err, SLZ_HOME_VARIABLE, std::strlen(SLZ_HOME_VARIABLE), buffer, size, 0);
  if (length != SLZ_NOT_FOUND) return length;
  err->code = 0;
  return hand_over(library_home(), buffer, size, err->code, SLERR_VARIABLE_TOO_LONG);
}

extern "C" i32 slzsetevar(slerr* err, const char* name, u64 name_length, const char* value, u64 value_length) {
  err->code = 0;
  // The environment keeps the block, so it is never freed and is not the host allocator's.
  auto* entry = static_cast<char*>(std::malloc(name_length + value_length + 2));
  if (entry == nullptr) {
    err->code = SLERR_VARIABLE_NO_MEMORY;
    return 0;
  }
  char* end = std::copy_n(name, name_length, entry);
  *end++ = '=';
  *std::copy_n(value, value_length, end) = '\0';
  if (putenv(entry) == 0) return 1;  // NOLINT(clang-analyzer-unix.Malloc)
  std::free(entry);
  err->code = SLERR_VARIABLE_BAD_ARGUMENT;
  return 0;
}

extern "C" i32 slzgetevarf_ohome(const char* home, u64 home_length, u32* code, const char* key, u64 key_length,
                                 char* buffer, u64 size) {
  if (home_length > kLongestHome) {
    *code = SLERR_VARIABLE_NOT_SET;
    return SLZ_ERROR;
  }
  *code = 0;
  FileSettings settings;
  settings.read(FixedText<kLongestHome>{{home, home_length}}.c_str());
  return hand_over(settings.find({key, key_length}), buffer, size, *code, SLERR_VARIABLE_BAD_ARGUMENT);
}
