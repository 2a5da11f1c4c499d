// The state of the virtual-file layer: its home, its thread-layer context and its record lists.
#include "src/corehl/virtual_files/layer.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "lst.h"
#include "slz.h"
#include "src/support/heap.h"
#include "src/support/locks.h"
#include "src/support/run_mode.h"
#include "src/support/text.h"
#include "src/support/thread_end.h"

extern "C" {
constinit lfvgbl lfvgblp{};
}

namespace vornik::core {
namespace {

constexpr std::string_view kHomeVariable = SLZ_HOME_VARIABLE;
constexpr lfvgbl kUntouchedLayer{};

constinit thread_local lfvgbl* lfvgblt_ = nullptr;

void destroy_list(lfvrec* record) {
  while (record != nullptr) destroy(std::exchange(record, record->next));
}

/** What a thread's own layer holds goes with it. */
void release_thread_layer() {
  lfvgbl* state = std::exchange(lfvgblt_, nullptr);
  if (state == nullptr) return;
  destroy_list(state->components);
  destroy_list(state->packages);
  if (state->threads != nullptr) {
    sltstiddestroy(state->threads, &state->owner);
    sltster(state->threads);
  }
  destroy(state);
}

}  // namespace

const lfvgbl& layer() {
  if (!runs_per_thread()) return lfvgblp;
  return lfvgblt_ != nullptr ? *lfvgblt_ : kUntouchedLayer;
}

lfvgbl* writable_layer() {
  if (!runs_per_thread()) return &lfvgblp;
  if (lfvgblt_ == nullptr) {
    lfvgblt_ = create<lfvgbl>();
    ThreadEnd::release_at_end(ThreadState::VirtualFiles, release_thread_layer);
  }
  return lfvgblt_;
}

const lfvrec* serving_record(const lfvgbl& state, const char* component, bool prefer_default) {
  if (prefer_default && has_flag(state, LFV_STATE_DEFAULT_PACKAGE)) return &state.default_record;
  lfvrec* record = nullptr;
  lfvtlsearch(acquire(state.components), component, &record);
  return record;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" sltsctx* lfvGetSlctx() {
  lfvgbl* state = writable_layer();
  if (state == nullptr) return nullptr;
  if (sltsctx* threads = acquire(state->threads)) return threads;
  const LockGuard guard{state->mutex};
  if (state->threads != nullptr) return state->threads;
  sltspin();
  sltsctx* threads = sltsini();
  if (threads == nullptr) return nullptr;
  if (sltstidinit(threads, &state->owner) != 0) {
    sltster(threads);
    return nullptr;
  }
  sltstan(threads, &state->owner);
  publish(state->threads, threads);
  return threads;
}

extern "C" i32 lfvSetOHome(const char* directory) {
  lfvgbl* state = writable_layer();
  char variable[LFV_NAME_SIZE - 1];
  slerr error{};
  const i32 length = slzgetevar(&error, kHomeVariable.data(), kHomeVariable.size(), variable, sizeof variable, 0);
  if (state == nullptr || length == SLZ_ERROR || (length < 0 && directory == nullptr)) return LFV_ERROR_SETUP;
  const std::string_view home = length >= 0 ? std::string_view{variable, static_cast<size_t>(length)} : directory;
  if (home.size() >= sizeof state->home) return LFV_ERROR_SETUP;
  if (length < 0) slzsetevar(&error, kHomeVariable.data(), kHomeVariable.size(), home.data(), home.size());
  state->home_length = static_cast<u32>(copy_terminated(state->home, sizeof state->home, home));
  set_flag(*state, LFV_STATE_HOME_SET);
  return 0;
}

extern "C" i32 lfvIsOHSet() { return has_flag(layer(), LFV_STATE_HOME_SET) ? 1 : 0; }

extern "C" i32 lfvIsDefault() { return has_flag(layer(), LFV_STATE_OFF) ? 1 : 0; }

extern "C" i32 lfvtlinsert(lfvrec* head, lfvrec* record) {
  for (lfvrec* last = head; lstclo(last->name, record->name) != 0; last = last->next) {
    if (last->next != nullptr) continue;
    record->next = nullptr;
    publish(last->next, record);
    return 0;
  }
  return LFV_DUPLICATE;
}

extern "C" i32 lfvtlsearch(lfvrec* head, const char* name, lfvrec** found) {
  for (lfvrec* record = head; record != nullptr; record = acquire(record->next)) {
    if (std::strcmp(record->name, name) != 0) continue;
    *found = record;
    return 0;
  }
  return LFV_NOT_FOUND;
}

extern "C" i32 lfvtlremove(lfvrec** head, const char* name, lfvrec** removed) {
  if (lfvtlsearch(*head, name, removed) != 0) return LFV_NOT_FOUND;
  while (*head != *removed) head = &(*head)->next;
  publish(*head, (*removed)->next);
  return 0;
}
