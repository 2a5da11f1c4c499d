// The locked lists of the file registry.
#include "lfi.h"
#include "src/corehl/files/registry_call.h"
#include "src/corehl/intrusive_list.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

constexpr u32 kElementNotFound = 7;

i32 refuse(lfihnd* registry, u32* mark, const char* operation) {
  return RegistryCall{registry, mark}.fail(LFI_ERROR_NULL_ARGUMENT, operation);
}

bool unlink_member(lfilist& list, lfilink* element) {
  const LockGuard guard{list.mutex};
  if (!sentinel_list::contains(list.start.next, element)) return false;
  sentinel_list::unlink(element);
  return true;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lfillil(lfihnd* registry, lfilist* list, u32* mark) {
  if (list == nullptr) return refuse(registry, mark, "lfillil()");
  list->start = {&list->end, nullptr};
  list->end = {nullptr, &list->start};
  return RegistryCall{registry, mark}.create_mutex(list->mutex, "lfillil()");
}

extern "C" i32 lfillae(lfihnd* registry, lfilist* list, lfilink* element, u32* mark) {
  if (list == nullptr || element == nullptr) return refuse(registry, mark, "lfillae()");
  const LockGuard guard{list->mutex};
  sentinel_list::insert_before(list->start.next, element);
  return 0;
}

extern "C" i32 lfillre(lfihnd* registry, lfilist* list, lfilink* element, u32* mark) {
  if (list == nullptr || element == nullptr) return refuse(registry, mark, "lfillre()");
  if (unlink_member(*list, element)) return 0;
  return RegistryCall{registry, mark}.fail(LFI_ERROR_INTERNAL, "List element not found", kElementNotFound);
}

extern "C" lfilink* lfillnx(lfihnd* registry, lfilist* list, lfilink* element, u32* mark) {
  if (list == nullptr) {
    refuse(registry, mark, "lfillnx()");
    return nullptr;
  }
  const LockGuard guard{list->mutex};
  lfilink* next = (element != nullptr ? element : &list->start)->next;
  return next != nullptr ? sentinel_list::element_or_null(next) : nullptr;
}

extern "C" i32 lfillmem(lfihnd* registry, lfilist* list, lfilink* element, u32* mark) {
  if (list == nullptr || element == nullptr) return refuse(registry, mark, "lfillmem()");
  const LockGuard guard{list->mutex};
  return sentinel_list::contains(list->start.next, element) ? LFI_MEMBER : LFI_NOT_MEMBER;
}

extern "C" void lfillik(lfihnd* /*registry*/, lfilink* element, u32* /*mark*/) { *element = {}; }
