// Starting and stopping the file registry, and its state for each product.
#include <algorithm>
#include <array>

#include "lfi.h"
#include "src/corehl/errors/recorder.h"
#include "src/corehl/language.h"
#include "src/corehl/service.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

std::array<lfilist*, 3> lists_of(lfistate& state) { return {&state.names, &state.paths, &state.files}; }

/** A context's registry block with its handle; null when memory is short. */
lfiblock* create_block(lpmctx* owner, lfistreams* streams) {
  auto* handle = create<lfihnd>(owner, streams);
  auto* block = handle != nullptr ? create<lfiblock>(handle, u64{0}) : nullptr;
  if (block == nullptr) destroy(handle);
  return block;
}

void destroy_block(lfiblock*& block) {
  destroy(block->handle);
  destroy(std::exchange(block, nullptr));
}

/** True also for a mutex that was never made. */
bool end_mutex(const lfistate& state, sltsmx& mutex) {
  return mutex.cell == nullptr || sltsmxd(state.threads, &mutex) == 0;
}

bool fill_state(lfihnd* registry, lpmmeta* meta) {
  lfistate& state = *registry->streams->state;
  state.meta = meta;
  if (!begin_language(state, *meta)) return false;
  if (state.area == &state.own_area) state.table = state.own_area.table;
  state.facility = lwemfaa(meta->errors, 0, kCoreProduct, "LFI", kInternalError, kSecondError);
  state.threads = sltsini();
  u32 mark = 0;
  return state.facility != nullptr && state.threads != nullptr && sltsmxi(state.threads, &state.mutex) == 0 &&
         lfiboot(registry, registry->streams, &mark) == 0 &&
         std::ranges::all_of(lists_of(state), [&](lfilist* list) { return lfillil(registry, list, &mark) == 0; });
}

/** Frees a registry without objects, however much of it was made. */
i32 release(lpmmeta* meta) {
  lfihnd* registry = meta->file_registry->handle;
  lfistreams* streams = registry->streams;
  lfistate& state = *streams->state;
  u32 mark = 0;
  if (!std::ranges::all_of(lists_of(state), [&](lfilist* list) { return end_mutex(state, list->mutex); }) ||
      lficlean(registry, streams, &mark) != 0) {
    return -1;
  }
  lwemfaf(meta->errors, state.facility);
  end_own_area(state);
  end_mutex(state, state.mutex);
  if (state.threads != nullptr) sltster(state.threads);
  destroy(&state);
  destroy(streams);
  destroy_block(meta->file_registry);
  return 0;
}

template <typename Object>
bool release_each(lfihnd* registry, lfilist& list, i32 (*release_object)(lfihnd*, Object*)) {
  u32 mark = 0;
  for (lfilink* next = lfillnx(registry, &list, nullptr, &mark); next != nullptr;) {
    lfilink* element = std::exchange(next, lfillnx(registry, &list, next, &mark));
    if (release_object(registry, reinterpret_cast<Object*>(element)) != 0) return false;
  }
  return true;
}

i32 start(lpmmeta* meta) {
  auto* state = create<lfistate>();
  auto* streams = create<lfistreams>();
  meta->file_registry = state != nullptr && streams != nullptr ? create_block(meta, streams) : nullptr;
  if (meta->file_registry == nullptr) {
    destroy(streams);
    destroy(state);
    return -1;
  }
  streams->state = state;
  if (fill_state(meta->file_registry->handle, meta)) return 0;
  release(meta);
  return -1;
}

i32 stop(lpmmeta* meta) {
  lfihnd* registry = meta->file_registry->handle;
  lfistate& state = *registry->streams->state;
  const bool emptied = release_each(registry, state.files, lficls) && release_each(registry, state.names, lfifno) &&
                       release_each(registry, state.paths, lfifpo);
  return emptied ? release(meta) : -1;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lfirist(lpmmeta* meta, slslcell* /*stash*/, i32 mode) { return start_or_stop(meta, mode, start, stop); }

extern "C" i32 lficis(lpmmeta* meta, lfihnd** registry, lpmctx* product) {
  lfiblock* block = create_block(product, meta->file_registry->handle->streams);
  if (block == nullptr) return -1;
  product->file_registry = block;
  *registry = block->handle;
  return 0;
}

extern "C" i32 lficit(lpmmeta* /*meta*/, lfihnd* /*registry*/, lpmctx* product) {
  destroy_block(product->file_registry);
  return 0;
}

extern "C" void lfirec(lfihnd* registry, u8* mark, u32 error, u32 subcode, ...) {
  if (registry == nullptr) return;
  const lfistate& state = *registry->streams->state;
  if (state.meta->started != 1) return;
  va_list arguments;
  va_start(arguments, subcode);
  record_error({state.meta->errors, state.facility, error, subcode}, mark, arguments);
  va_end(arguments);
}
