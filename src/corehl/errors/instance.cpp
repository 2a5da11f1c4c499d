// Error-manager instances, their language environment and their facilities.
#include "src/corehl/errors/instance.h"

#include <cstring>

#include "src/corehl/errors/owner_lock.h"
#include "src/corehl/language.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

void adopt_own_area(lwemstate& state, lxobjtab* table) {
  state.table = table;
  state.area = &state.own_area;
  state.owns_nls = 1;
}

void end_nls(lwemstate& state) {
  end_own_area(state);
  state.table = nullptr;
  state.owns_nls = 0;
}

bool fill_state(const lwemctx& instance, const char* language, lxglo* area, bool start_nls_now) {
  lwemstate& state = *instance.state;
  state.area = area;
  if (area == nullptr && start_nls_now) {
    lxobjtab* table = start_nls(state.own_area);
    if (table == nullptr) return false;
    adopt_own_area(state, table);
  }
  if (language != nullptr) {
    state.language_name = copy_of(language, std::strlen(language) + 1);
    if (state.language_name == nullptr) return false;
  }
  state.head = create<lwemframe>();
  state.tail = create<lwemframe>();
  if (state.head == nullptr || state.tail == nullptr) return false;
  state.head->next = state.tail;
  state.tail->previous = state.head;
  return create_owner_lock(instance.threads, state.lock);
}

/** Frees an instance without frames, however much of it was made. */
void release(lwemctx* instance) {
  if (lwemstate* state = instance->state) {
    destroy(state->head);
    destroy(state->tail);
    destroy(state->language);
    destroy(state->language_name);
    end_nls(*state);
    destroy_owner_lock(instance->threads, state->lock);
    destroy(state);
  }
  if (instance->threads != nullptr) sltster(instance->threads);
  destroy(instance);
}

bool has_area(const lwemctx& instance) {
  const OwnerGuard guard{instance};
  return instance.state->area != nullptr;
}

/** NLS comes up outside the state lock, since its start-up may use this very instance. */
bool provide_area(const lwemctx& instance) {
  lxglo area{};
  lxobjtab* table = start_nls(area, lxldini(nullptr));
  if (table == nullptr) return false;
  const OwnerGuard guard{instance};
  if (instance.state->area != nullptr) {
    lxlterm(&area);  // another thread was faster
  } else {
    lxinitc(&instance.state->own_area, table, area.callbacks, 0);
    adopt_own_area(*instance.state, table);
  }
  return true;
}

bool build_language(lwemstate& state) {
  state.language = state.area != nullptr ? create<lxhnd>() : nullptr;
  if (state.language == nullptr) {
    end_nls(state);
    return false;
  }
  if (state.language_name != nullptr) {
    lxhLaToId(state.language_name, 0, state.language, 0, state.area);
  } else {
    lxhLangEnv(state.language, 0, state.area);
  }
  lxhlinfo(state.language, LX_ITEM_LANGUAGE_ABBR, state.language_abbreviation, sizeof state.language_abbreviation,
           state.area);
  return true;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" lwemctx* lwemist(const char* language, lxglo* area, u32 start_nls_now) {
  auto* instance = create<lwemctx>();
  if (instance == nullptr) return nullptr;
  instance->threads = sltsini();
  instance->state = create<lwemstate>();
  if (instance->threads != nullptr && instance->state != nullptr &&
      fill_state(*instance, language, area, start_nls_now != 0)) {
    return instance;
  }
  release(instance);
  return nullptr;
}

extern "C" i32 lwemdst(lwemctx* instance) {
  if (!is_usable(instance)) return -1;
  delete_all_frames(*instance);
  release(instance);
  return 0;
}

extern "C" i32 lwemilx(lwemctx* instance) {
  if (!is_usable(instance) || (!has_area(*instance) && !provide_area(*instance))) return -1;
  const OwnerGuard guard{*instance};
  return instance->state->language != nullptr || build_language(*instance->state) ? 0 : -1;
}

extern "C" i32 lwemsll(lwemctx* instance, lwsfdenv* env) {
  if (lwemilx(instance) != 0) return -1;
  // Once the language is built, neither it nor the area changes again.
  *env = {instance->threads, instance->state->language, instance->state->area, 0, nullptr};
  return 0;
}

extern "C" lwemfac* lwemfaa(lwemctx* instance, u64 user_word, const char* product, const char* facility,
                            i32 internal_error, i32 second_error) {
  if (instance == nullptr || product == nullptr || facility == nullptr || internal_error == 0 || second_error == 0) {
    return nullptr;
  }
  const size_t facility_size = std::strlen(facility) + 1;
  const size_t product_size = std::strlen(product) + 1;
  auto* record = static_cast<lwemfac*>(ssMemMalloc(sizeof(lwemfac) + facility_size + product_size));
  if (record == nullptr) return nullptr;
  char* names = reinterpret_cast<char*>(record + 1);
  std::memcpy(names, facility, facility_size);
  std::memcpy(names + facility_size, product, product_size);
  *record = {user_word, names + facility_size, names, static_cast<u32>(internal_error), static_cast<u32>(second_error),
             {}};
  if (create_owner_lock(instance->threads, record->lock)) return record;
  ssMemFree(record);
  return nullptr;
}

extern "C" i32 lwemfaf(lwemctx* instance, lwemfac* facility) {
  if (instance == nullptr || facility == nullptr || !destroy_owner_lock(instance->threads, facility->lock)) return -1;
  ssMemFree(facility);
  return 0;
}
