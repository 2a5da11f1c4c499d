// The directories of an installation, from the table "vorbasetab": lines of home:base[:name:...].

#include "slz.h"
#include "src/coreos/settings_file.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

constexpr size_t kLongestPath = 1023;
constexpr size_t kLongestHomeName = 255;
constexpr size_t kLongestTableLine = 3071;
constexpr int kMostTableLines = 4096;
constexpr std::string_view kInstallFolder = "/install";

using Path = FixedText<kLongestPath>;

/** One check that can fail: what it reports and returns. Its location number tells it from the others. */
struct Check {
  u32 code;
  i64 location;
  i32 result;

  i32 fail(slerr& err, u64 length_or_limit = 0) const {
    err = {.code = code, .info = {static_cast<i64>(length_or_limit), location}};
    return result;
  }
};

constexpr Check kBadArgument{SLERR_DIRECTORY_BAD_ARGUMENT, 0, SLZ_ERROR};
constexpr Check kCachedBaseFits{SLERR_DIRECTORY_BAD_ARGUMENT, 1, SLZ_ERROR};
constexpr Check kCachedNameFits{SLERR_DIRECTORY_BAD_ARGUMENT, 2, SLZ_ERROR};
constexpr Check kFieldFits{SLERR_DIRECTORY_TOO_LONG, 0, SLZ_ERROR};
constexpr Check kInstallFolderFits{SLERR_DIRECTORY_TOO_LONG, 4, SLZ_ERROR};
constexpr Check kTableOpens{SLERR_DIRECTORY_TOO_LONG, 6, SLZ_NOT_FOUND};
constexpr Check kBaseFits{SLERR_DIRECTORY_TOO_LONG, 7, SLZ_ERROR};
constexpr Check kOwnHomeIsListed{SLERR_DIRECTORY_UNKNOWN, 2, SLZ_NOT_FOUND};
constexpr Check kCallersHomeIsListed{SLERR_DIRECTORY_UNKNOWN, 4, SLZ_NOT_FOUND};
constexpr i64 kOwnHomeIsSetLocation = 3;

/** The caller's room for a terminated answer. */
struct Room {
  char* buffer;
  u64 size;

  bool holds(std::string_view text) const { return text.size() < size; }
  i32 take(std::string_view text) const { return static_cast<i32>(copy_terminated(buffer, size, text)); }
  bool is_missing() const { return buffer == nullptr || size == 0; }
};

/** Reads a variable as a terminated answer, with the directory codes for its failures. */
i32 read_variable(slerr& err, std::string_view name, Room room) {
  err = {};
  const i32 length = slzgetevar(&err, name.data(), name.size(), room.buffer, room.size - 1, 0);
  if (length >= 0) {
    room.buffer[length] = '\0';
  } else {
    err.code = err.code == SLERR_VARIABLE_NOT_SET        ? SLERR_DIRECTORY_UNKNOWN
               : err.code == SLERR_VARIABLE_BAD_ARGUMENT ? SLERR_DIRECTORY_TOO_LONG
                                                         : SLERR_DIRECTORY_BAD_ARGUMENT;
  }
  return length;
}

i32 read_own_home(slerr& err, Path& home) {
  char buffer[kLongestPath + 1];
  const i32 length = read_variable(err, SLZ_HOME_VARIABLE, {buffer, sizeof buffer});
  if (length > 0) home = Path{buffer};
  return length;
}

struct TableLine {
  std::string_view home, base, name;
};

/** A line names its home only when a fourth field follows; in a shorter one the base runs to the end. */
std::optional<TableLine> parse(std::string_view line) {
  line = trim_back(line, [](char c) { return c == ':' || ascii::is_space(c); });
  const size_t first = line.find(':');
  if (first == line.npos) return std::nullopt;
  const std::string_view rest = after(line, first + 1);
  const size_t second = rest.find(':');
  const size_t third = second == rest.npos ? rest.npos : rest.find(':', second + 1);
  if (third == rest.npos) return TableLine{head(line, first), rest, ""};
  if (third == second + 1) return std::nullopt;
  return TableLine{head(line, first), head(rest, second), after(head(rest, third), second + 1)};
}

bool same_directory(std::string_view a, std::string_view b) {
  const auto is_slash = [](char c) { return c == '/'; };
  return trim_back(a, is_slash) == trim_back(b, is_slash);
}

/** What the table says of a home; the base is empty when it says nothing. */
struct Listing {
  Path base;
  FixedText<kLongestHomeName> name;
};

/** 0, or the result of a failure. The last line of the home stands. */
i32 search_table(slerr& err, std::string_view home, Listing& listing) {
  if (home.size() + kInstallFolder.size() > kLongestPath) return kInstallFolderFits.fail(err, kLongestPath);
  SettingsFile<kLongestTableLine> table;
  if (!table.open("vorbasetab", "/etc") && !table.open("vorbasetab", Path{home}.append(kInstallFolder).c_str())) {
    return kTableOpens.fail(err);
  }
  for (int count = 0; count < kMostTableLines; ++count) {
    const auto text = table.next_line();
    if (!text) break;
    const auto line = parse(*text);
    if (!line || !same_directory(line->home, home)) continue;
    if (line->name.size() > kLongestHomeName) return kFieldFits.fail(err, kLongestHomeName);
    if (line->base.size() > kLongestPath) return kFieldFits.fail(err, kLongestPath);
    listing = {Path{line->base}, FixedText<kLongestHomeName>{line->name}};
  }
  return 0;
}

i32 base_of_callers_home(slerr& err, std::string_view home, Room base, Room name) {
  if (home.size() < 2 || home[0] == '\0' || home[1] == '\0') return kBadArgument.fail(err);
  Listing listing;
  if (const i32 failure = search_table(err, home, listing)) return failure;
  if (listing.base.empty()) return kCallersHomeIsListed.fail(err);
  if (!name.is_missing() && !name.holds(listing.name.view())) return kFieldFits.fail(err, name.size);
  if (!base.holds(listing.base.view())) return kBaseFits.fail(err, base.size);
  name.take(listing.name.view());
  return base.take(listing.base.view());
}

// The table is searched once for VORNIK_HOME, and what is found is never refreshed.
constinit sltsim cache_mutex{};
constinit bool own_home_searched = false;
constinit Listing own_listing;

i32 search_for_own_home(slerr& err) {
  Path home;
  if (const i32 result = read_own_home(err, home); result < 0) {
    return Check{SLERR_DIRECTORY_UNKNOWN, kOwnHomeIsSetLocation, result}.fail(err);
  }
  Listing listing;
  const i32 failure = search_table(err, home.view(), listing);
  own_home_searched = failure != SLZ_ERROR;
  if (failure == 0) own_listing = listing;
  return failure;
}

i32 base_of_own_home(slerr& err, Room base, Room name) {
  const LockGuard guard{cache_mutex};
  if (const i32 failure = own_home_searched ? 0 : search_for_own_home(err)) return failure;
  const std::string_view cached_base = own_listing.base.view();
  const std::string_view cached_name = own_listing.name.view();
  if (cached_base.empty()) return kOwnHomeIsListed.fail(err);
  if (!base.holds(cached_base)) return kCachedBaseFits.fail(err, cached_base.size());
  if (!name.is_missing() && !name.holds(cached_name)) return kCachedNameFits.fail(err, cached_name.size());
  name.take(cached_name);
  return base.take(cached_base);
}

/** A directory that is the home itself. The two such directories differ only in how they report failures. */
struct HomeDirectory {
  Check unlisted_home_fits;
  Check home_is_short_enough;
  Check answer_fits;
  Check cached_answer_fits;
  Check own_home_is_set;
  Check unlisted_own_home_is_short_enough;
  Path cached;

  i32 look_up(slerr& err, const char* home, u64 home_length, Room room) {
    if (room.is_missing()) return kBadArgument.fail(err);
    char base[kLongestPath + 1];
    const bool listed = slzgetobase_int(&err, home, home_length, base, sizeof base, nullptr, 0, nullptr) > 0;
    err = {};
    if (home != nullptr) return of_callers_home(err, {home, home_length}, listed, room);
    return listed ? of_own_home(err, room) : of_unlisted_own_home(err, room);
  }

  /** Not cached, so not bound by the cache's size; but no directory may be as long as that. */
  i32 of_unlisted_own_home(slerr& err, Room room) const {
    const i32 length = read_variable(err, SLZ_HOME_VARIABLE, room);
    return length > static_cast<i32>(kLongestPath) ? unlisted_own_home_is_short_enough.fail(err, kLongestPath + 1)
                                                   : length;
  }

  i32 of_callers_home(slerr& err, std::string_view home, bool listed, Room room) const {
    if (!listed && !room.holds(home)) return unlisted_home_fits.fail(err, room.size);
    if (home.size() > kLongestPath) return home_is_short_enough.fail(err, kLongestPath + 1);
    return room.holds(home) ? room.take(home) : answer_fits.fail(err, room.size);
  }

  i32 of_own_home(slerr& err, Room room) {
    const LockGuard guard{cache_mutex};
    if (cached.empty()) {
      Path home;
      if (read_own_home(err, home) < 0) return own_home_is_set.fail(err);
      if (!room.holds(home.view())) return answer_fits.fail(err, room.size);
      cached = home;
    }
    return room.holds(cached.view()) ? room.take(cached.view()) : cached_answer_fits.fail(err, room.size);
  }
};

constinit HomeDirectory per_home_directory{
    .unlisted_home_fits = {SLERR_DIRECTORY_TOO_LONG, 10, SLZ_NOT_FOUND},
    .home_is_short_enough = {SLERR_DIRECTORY_TOO_LONG, 11, SLZ_NOT_FOUND},
    .answer_fits = {SLERR_DIRECTORY_TOO_LONG, 12, SLZ_ERROR},
    .cached_answer_fits = {SLERR_DIRECTORY_TOO_LONG, 9, SLZ_NOT_FOUND},
    .own_home_is_set = {SLERR_DIRECTORY_UNKNOWN, 5, SLZ_NOT_FOUND},
    .unlisted_own_home_is_short_enough = {SLERR_DIRECTORY_TOO_LONG, 13, SLZ_ERROR},
};

constinit HomeDirectory configuration_directory{
    .unlisted_home_fits = {SLERR_DIRECTORY_TOO_LONG, 8, SLZ_ERROR},
    .home_is_short_enough = {SLERR_DIRECTORY_TOO_LONG, 9, SLZ_ERROR},
    .answer_fits = {SLERR_DIRECTORY_TOO_LONG, 10, SLZ_ERROR},
    .cached_answer_fits = {SLERR_DIRECTORY_TOO_LONG, 7, SLZ_NOT_FOUND},
    .own_home_is_set = {SLERR_DIRECTORY_UNKNOWN, 7, SLZ_NOT_FOUND},
    .unlisted_own_home_is_short_enough = {SLERR_DIRECTORY_TOO_LONG, 11, SLZ_ERROR},
};

}  // namespace
}  // namespace vornik::core

using namespace vornik::core;

extern "C" i32 slzgetobase_int(slerr* err, const char* home, u64 home_length, char* base, u64 base_size, char* name,
                               u64 name_size, u32* flag) {
  const Room base_room{base, base_size};
  const Room name_room{name, name != nullptr ? name_size : 0};
  *err = {};
  if (base_room.is_missing()) return kBadArgument.fail(*err);
  base_room.take("");
  name_room.take("");
  if (flag != nullptr) *flag = 0;
  return home != nullptr ? base_of_callers_home(*err, {home, home_length}, base_room, name_room)
                         : base_of_own_home(*err, base_room, name_room);
}

extern "C" i32 slzgetohvorbase(slerr* err, const char* home, u64 home_length, char* buffer, u64 size) {
  const Room room{buffer, size};
  const i32 length = slzgetobase_int(err, home, home_length, buffer, size, nullptr, 0, nullptr);
  return length > 0 || home != nullptr || room.is_missing() ? length : read_variable(*err, "VORNIK_BASE", room);
}

extern "C" i32 slzgetohvorbasehome(slerr* err, const char* home, u64 home_length, char* buffer, u64 size) {
  return per_home_directory.look_up(*err, home, home_length, {buffer, size});
}

extern "C" i32 slzgetohvorbaseconfig(slerr* err, const char* home, u64 home_length, char* buffer, u64 size) {
  return configuration_directory.look_up(*err, home, home_length, {buffer, size});
}
