// Registering components, and binding them to packages.
#include <cstring>
#include <span>
#include <string_view>

#include "lfv.h"
#include "lst.h"
#include "src/corehl/packages/core_locks.h"
#include "src/corehl/virtual_files/layer.h"
#include "src/support/heap.h"
#include "src/support/scope_exit.h"

extern "C" constexpr const char* other_ic_pkgs_lfv[] = {"xaliicus"};

namespace vornik::core {
namespace {

constexpr const char* kDefaultStem = "xalei";
constexpr size_t kMainStemSize = 32;

struct Registration {
  u8 mode;
  const char* component;
  const char* stem;
  lfvfindfn callback;
  std::span<const char* const> others;
  u32 flags;
};

bool fits(const char* text, size_t size) { return text == nullptr || strnlen(text, size) < size; }

bool names_fit(const Registration& request) {
  bool all_fit = fits(request.component, LFV_NAME_SIZE - 1) && fits(request.stem, kMainStemSize);
  for (const char* stem : request.others) all_fit = all_fit && fits(stem, LFV_STEM_SIZE);
  return all_fit;
}

void set_stem(lfvrec& record, const char* stem) {
  if (stem != nullptr) std::memcpy(record.stem, stem, std::strlen(stem) + 1);
}

/** Gives a record the way of serving of another. The mode comes last, since lookups may be reading. */
void take_service(lfvrec& record, const lfvrec& source) {
  record.functions = source.functions;
  record.callback = source.callback;
  set_stem(record, source.stem);
  publish(record.mode, source.mode);
}

/** False when the name is taken. */
bool append(lfvrec*& list, lfvrec* record) {
  if (list != nullptr) return lfvtlinsert(list, record) == 0;
  publish(list, record);
  return true;
}

/** False when the load could not even be tried; a missing library only leaves the record in LFV_MODE_PLAIN. */
bool load_package(lfvgbl& state, lfvrec& package) {
  constexpr std::string_view kEntrySuffix = "Init";
  char library[LFV_STEM_SIZE + sizeof "lib.so"];
  char symbol[LFV_STEM_SIZE + kEntrySuffix.size()];
  slfvDirShlibName(library, package.stem);
  stpcpy(stpcpy(symbol, package.stem), kEntrySuffix.data());
  const lpmpkgdesc descriptor{
      package.stem, std::strlen(package.stem), library, std::strlen(library),
      symbol,       std::strlen(symbol),       nullptr, LPM_DESC_LIBRARY | LPM_DESC_BESIDE_CLIENT};
  state.core = lpminit();  // asked each time, since the host may have shut the core down
  u32 duplicate = 0;
  if (state.core == nullptr || lpmapd(state.core, &descriptor, 1, &duplicate, 0) != 0) return false;
  package.functions = lpmloadpkg(state.core, package.stem);
  package.mode = package.functions != nullptr ? LFV_MODE_PACKAGE : LFV_MODE_PLAIN;
  return true;
}

/** Binds the record to the stem's package, if there is one. */
i32 try_package(lfvrec& record, const char* stem) {
  lfvrec* package = nullptr;
  const i32 result = stem != nullptr ? lfvLoadPkg(stem, &package) : 0;
  if (package != nullptr && package->mode == LFV_MODE_PACKAGE) take_service(record, *package);
  return result;
}

i32 decide_service(lfvrec& record, const Registration& request) {
  record.mode = request.mode;
  if (request.mode == LFV_MODE_CALLBACK) {
    record.callback = request.callback;
    set_stem(record, request.stem);
  }
  if (request.mode != LFV_MODE_PACKAGE) return 0;
  return lfvSetShlMode(&record, request.stem, request.callback, request.others.data(),
                       static_cast<u32>(request.others.size()));
}

void update_default(lfvgbl& state, const lfvrec& record, u32 flags) {
  lfvrec& slot = state.default_record;
  if (has_flag(state, LFV_STATE_DEFAULT_PACKAGE | LFV_STATE_DEFAULT_CALLBACK)) {
    if (slot.mode == LFV_MODE_UNDECIDED && std::strcmp(slot.name, record.name) == 0) take_service(slot, record);
  } else if ((flags & (LFV_DEFAULT_PACKAGE | LFV_DEFAULT_CALLBACK)) != 0) {
    slot = record;
    set_flag(state, (flags & LFV_DEFAULT_PACKAGE) != 0 ? LFV_STATE_DEFAULT_PACKAGE : LFV_STATE_DEFAULT_CALLBACK);
  }
}

i32 register_component(lfvgbl& state, const Registration& request) {
  if (!names_fit(request)) return LFV_ERROR_SETUP;
  auto* record = create<lfvrec>();
  if (record == nullptr) return LFV_ERROR_NO_MEMORY;
  ScopeExit discard{[record] { destroy(record); }};
  lstlo(record->name, request.component);
  if (const i32 result = decide_service(*record, request); result != 0) return result;

  lfvrec* earlier = nullptr;
  if (lfvtlsearch(state.components, request.component, &earlier) == 0 && earlier->mode == LFV_MODE_UNDECIDED) {
    take_service(*earlier, *record);
  } else if (append(state.components, record)) {
    discard.dismiss();
  } else {
    return LFV_ERROR_SETUP;
  }
  update_default(state, *record, request.flags);
  return 0;
}

bool is_settled(const lfvgbl& state, const char* component, u32 flags) {
  return has_flag(state, LFV_STATE_OFF) ||
         mode_of(serving_record(state, component, (flags & LFV_PREFER_DEFAULT) != 0)) != LFV_MODE_UNDECIDED;
}

[[gnu::noinline]] i32 register_once(const Registration& request) {
  sltsctx* threads = lfvGetSlctx();
  if (threads == nullptr) return LFV_ERROR_NO_THREADS;
  lfvgbl& state = *writable_layer();
  if (sltstcu(&state.owner) != 0 || LoaderLock::held_by_this_thread()) return 0;

  // A start-up may register and a registration may start the core, so both take the locks in this order.
  const LifecycleLock lifecycle;
  const LockGuard guard{state.mutex};
  sltstgi(threads, &state.owner);
  const ScopeExit disown{[&] { sltstan(threads, &state.owner); }};
  return is_settled(state, request.component, request.flags) ? 0 : register_component(state, request);
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lfvini1(u8 mode, const char* component, const char* stem, lfvfindfn callback, const char* const* others,
                       u32 other_count, u32 flags) {
  if (is_settled(layer(), component, flags)) return 0;
  return register_once({mode, component, stem, callback, {others, other_count}, flags});
}

extern "C" i32 lfvini(u8 mode, const char* component, const char* stem, lfvfindfn callback, u32 flags) {
  return lfvini1(mode, component, stem, callback, other_ic_pkgs_lfv, std::size(other_ic_pkgs_lfv), flags);
}

extern "C" i32 lfvini2(u8 mode, const char* component, const char* stem, lfvfindfn callback, const void* /*unused*/,
                       u32 flags) {
  return lfvini(mode, component, stem, callback, flags);
}

extern "C" i32 lfvinit(u32 mode) {
  const auto serving_mode = static_cast<u8>(mode);
  if (serving_mode == LFV_MODE_PLAIN) {
    lfvgbl* state = writable_layer();
    if (state == nullptr) return LFV_ERROR_NO_MEMORY;
    set_flag(*state, LFV_STATE_OFF);
    return 0;
  }
  i32 result = lfvini(serving_mode, kDefaultComponent, kDefaultStem, nullptr, LFV_DEFAULT_PACKAGE);
  for (const char* component : {"nls", "vorcore", "kelmir", "suvane", "zvk"}) {
    if (result == 0) result = lfvini(serving_mode, component, kDefaultStem, nullptr, 0);
  }
  return result;
}

extern "C" i32 lfvSetShlMode(lfvrec* record, const char* stem, lfvfindfn callback, const char* const* others,
                             u32 other_count) {
  record->mode = LFV_MODE_PLAIN;
  i32 result = try_package(*record, stem);
  const auto is_unbound = [&] { return result == 0 && record->mode == LFV_MODE_PLAIN; };
  if (is_unbound() && callback != nullptr) {
    record->mode = LFV_MODE_CALLBACK;
    record->callback = callback;
  }
  for (const char* other : std::span{others, other_count}) {
    if (is_unbound()) result = try_package(*record, other);
  }
  return result;
}

extern "C" i32 lfvLoadPkg(const char* stem, lfvrec** out) {
  lfvgbl* state = writable_layer();
  if (state == nullptr) return LFV_ERROR_NO_MEMORY;
  if (!fits(stem, LFV_STEM_SIZE)) return LFV_ERROR_SETUP;
  const LifecycleLock lifecycle;
  lfvrec* package = state->packages;
  while (package != nullptr && std::strcmp(package->stem, stem) != 0) package = package->next;
  if (package == nullptr) {
    package = create<lfvrec>();
    if (package == nullptr) return LFV_ERROR_NO_MEMORY;
    set_stem(*package, stem);
    lstlo(package->name, stem);
    if (!load_package(*state, *package) || !append(state->packages, package)) {
      destroy(package);
      return LFV_ERROR_SETUP;
    }
  }
  *out = package;
  return 0;
}
