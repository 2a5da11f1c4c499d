// Finding, opening and closing the shared libraries of packages.
#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "lfv.h"
#include "lpm.h"
#include "slz.h"
#include "src/corehl/packages/package_call.h"
#include "src/coreos/package_table.h"
#include "src/support/scope_exit.h"
#include "ssosw.h"

namespace vornik::core {
namespace {

constexpr const char* kClientCoreLibrary = "libdravshcore.so.12.1";
constexpr const char* kClientLibrary = "libdravsh.so.12.1";
constexpr std::string_view kVersionMark = ".so.";
constexpr std::string_view kHomeVariable = SLZ_HOME_VARIABLE;

using Path = std::array<char, 1024>;

struct CloseLibrary {
  void operator()(void* library) const { ssOswDlclose(library); }
};
using Library = std::unique_ptr<void, CloseLibrary>;

Library open_library(const char* path) { return Library{ssOswDlopen(path, RTLD_LAZY)}; }

/** False when the text does not fit: a path that is cut names another file. */
template <typename... Arguments>
bool format_path(char* path, u64 size, const char* format, Arguments... arguments) {
  return static_cast<u64>(std::snprintf(path, size, format, arguments...)) < size;
}

Library open_in(const char* directory, const char* file) {
  Path path;
  return format_path(path.data(), path.size(), "%s/%s", directory, file) ? open_library(path.data()) : nullptr;
}

/** Cuts a path at its last '/' and returns the file name; null when there is none. */
const char* split(Path& path) {
  char* slash = std::strrchr(path.data(), '/');
  if (slash == nullptr) return nullptr;
  *slash = '\0';
  return slash + 1;
}

bool find_directory(const Library& client_core, Path& directory) {
  const void* symbol = dlsym(client_core.get(), "lfvinit");
  Dl_info origin{};
  return symbol != nullptr && dladdr(symbol, &origin) != 0 &&
         format_path(directory.data(), directory.size(), "%s", origin.dli_fname) && split(directory) != nullptr;
}

Library open_under_home(const lpmpkgdesc& descriptor) {
  Path home;
  slerr error{};
  const i32 length = slzgetevar(&error, kHomeVariable.data(), kHomeVariable.size(), home.data(), home.size(), 0);
  Path wanted;
  if (length < 1 || !format_path(wanted.data(), wanted.size(), "%.*s/%s", length, home.data(), descriptor.library)) {
    return nullptr;
  }
  const char* file = split(wanted);
  Path best;
  if (slpmlocfver(wanted.data(), file, best.data(), best.size()) != SLPM_VERSION_FOUND) return nullptr;
  return open_library(best.data());
}

struct Version {
  i32 major = 0;
  std::optional<i32> minor;
};

/** Reads "3" or "3.4" and ignores what follows. */
std::optional<Version> parse_version(std::string_view text) {
  Version version;
  const auto [rest, failure] = std::from_chars(text.begin(), text.end(), version.major);
  if (failure != std::errc{}) return std::nullopt;
  i32 minor = 0;
  if (rest != text.end() && *rest == '.' && std::from_chars(rest + 1, text.end(), minor).ec == std::errc{}) {
    version.minor = minor;
  }
  return version;
}

/** Looks among the files that begin with `prefix` for the major version of `best`, and raises its minor one. */
i32 scan_versions(const char* directory, std::string_view prefix, Version& best) {
  DIR* stream = opendir(directory);
  if (stream == nullptr) return SLPM_VERSION_NONE;
  const ScopeExit close{[stream] { closedir(stream); }};
  i32 result = SLPM_VERSION_NONE;
  while (const dirent* entry = readdir(stream)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    name.remove_prefix(prefix.size());
    const std::optional<Version> version = parse_version(name);
    if (!version) continue;
    if (version->major == best.major) best.minor = std::max(best.minor, version->minor);
    result = std::max<i32>(result, version->major == best.major ? SLPM_VERSION_FOUND : SLPM_VERSION_OTHER);
  }
  return result;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 slpmlocfver(const char* directory, const char* file, char* path, u64 path_size) {
  const char* mark = std::strstr(file, kVersionMark.data());
  if (mark == nullptr) return SLPM_VERSION_NONE;
  const std::string_view prefix{file, mark + kVersionMark.size()};
  const std::optional<Version> wanted = parse_version(prefix.end());
  if (!wanted) return SLPM_VERSION_NONE;

  Version best{wanted->major, std::nullopt};
  const i32 result = scan_versions(directory, prefix, best);
  if (result != SLPM_VERSION_FOUND) return result;
  const bool fits = format_path(path, path_size, best.minor ? "%s/%.*s%d.%d" : "%s/%.*s%d", directory,
                                static_cast<int>(prefix.size()), prefix.data(), best.major, best.minor.value_or(0));
  return fits ? SLPM_VERSION_FOUND : SLPM_VERSION_NONE;
}

extern "C" void* slpmloclfv(const lpmpkgdesc* descriptor) {
  if (lfvIsDefault() != 0) return nullptr;
  const Library client_core = open_library(kClientCoreLibrary);
  Path directory;
  if (!client_core || !find_directory(client_core, directory) || !open_in(directory.data(), kClientLibrary)) {
    return nullptr;
  }
  Library package = open_in(directory.data(), descriptor->library);
  if (!package || (lfvIsOHSet() == 0 && lfvSetOHome(directory.data()) != 0)) return nullptr;
  return package.release();
}

extern "C" i32 slpmloc(lpmctx* /*ctx*/, slpmpkg* package, const char* name, u64 name_length, lpmpkgentry* entry) {
  const std::optional<lpmpkgdesc> descriptor = find_descriptor(*package->table, name, name_length);
  if (!descriptor) return -1;
  if ((descriptor->flags & LPM_DESC_STATIC) != 0) {
    *entry = descriptor->entry;
    return *entry != nullptr ? 0 : -1;
  }
  if ((descriptor->flags & LPM_DESC_LIBRARY) == 0) return -1;
  Library library = (descriptor->flags & LPM_DESC_BESIDE_CLIENT) != 0 ? Library{slpmloclfv(&*descriptor)}
                                                                      : open_under_home(*descriptor);
  void* symbol = library ? dlsym(library.get(), descriptor->symbol) : nullptr;
  if (symbol == nullptr) return -1;
  *entry = reinterpret_cast<lpmpkgentry>(symbol);
  package->library = library.release();
  return 0;
}

extern "C" i32 slpmfpb(lpmctx* ctx, slpmpkg* package, u8* errflag) {
  const PackageCall call{ctx, errflag};
  if (package == nullptr) return call.fail(LPM_ERROR_BAD_ARGUMENT, "slpmfpb()");
  void* library = std::exchange(package->library, nullptr);
  return library == nullptr || ssOswDlclose(library) == 0 ? 0 : call.fail(LPM_ERROR_UNLOAD, "slpmfpb()");
}
