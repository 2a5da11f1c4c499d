// Building, reading and releasing argument lists.
#include <algorithm>
#include <array>
#include <cstddef>

#include "lwsfd.h"
#include "src/corehl/arguments/list_memory.h"
#include "src/corehl/arguments/types.h"
#include "src/support/scope_exit.h"

namespace vornik::core {
namespace {

// Keeps argument lists on the heap: an array of descriptors ended by LSFEND, with a mutex beside
// it. lwsfdlv captures into a local array through lwsfdsev and then moves the result to the heap,
// lwsfdiv swaps the array for a longer one, and lwsfdrm walks it with lwsfder before freeing it.
// Counting, copying and releasing rely on the LSFEND entry to find the end, so each change must
// carry it along.
template <typename Result = std::nullptr_t>
Result fail(u32* status, u32 reason, Result result = {}) {
  *status = reason;
  return result;
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" lwsfdlist* lwsfdlv(lpmmeta* meta, const lwsfdenv* env, u32* status, va_list arguments) {
  // The extra place is for LSFEND. Arguments that fill it as well bring count above the maximum
  // and are refused below.
  std::array<lwsfddesc, LWSFD_MAX_ARGUMENTS + 1> captured;
  u32 count = 0;
  if (lwsfdsev(meta, env, captured.data(), status, captured.size(), &count, arguments) == LSFFAILED) return nullptr;
  // Until the dismissal the copies belong to the local array, and an early return releases them.
  ScopeExit release{[&] { release_copies(meta, {captured.data(), count}); }};
  if (count > LWSFD_MAX_ARGUMENTS) return fail(status, LWSFD_STATUS_TOO_MANY);

  auto* list = allocate_for_list<lwsfdlist>(meta, 1);
  auto* descriptors = allocate_for_list<lwsfddesc>(meta, count + 1);
  if (list != nullptr) *list = {{}, descriptors, {}};
  if (list == nullptr || descriptors == nullptr || sltsmxi(env->threads, &list->mutex) != 0) {
    free_for_list(meta, descriptors);
    free_for_list(meta, list);
    return fail(status, LWSFD_STATUS_NO_MEMORY);
  }
  std::copy_n(captured.begin(), count + 1, descriptors);
  // The heap array now points to the same copies, so releasing them here would leave the list with
  // freed memory.
  release.dismiss();
  return list;
}

extern "C" lwsfdlist* lwsfdiv(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, i32 position, u32* status,
                              va_list argument) {
  if (position < LWSFD_POSITION_LAST) return fail(status, LWSFD_STATUS_BAD_POSITION);
  if (list == nullptr) return fail(status, LWSFD_STATUS_NULL_LIST);
  lwsfddesc added{};
  u32 captured = 0;
  if (lwsfdsev(meta, env, &added, status, 1, &captured, argument) == LSFFAILED) return nullptr;
  if (captured == 0) return fail(status, LWSFD_STATUS_NOTHING_TO_INSERT);

  const u32 count = lwsfdcnt(list);
  const bool is_full = count >= LWSFD_MAX_ARGUMENTS;
  // Room for the old arguments, the new one and LSFEND: a list of 3 needs 5 descriptors.
  lwsfddesc* descriptors = is_full ? nullptr : allocate_for_list<lwsfddesc>(meta, count + 2);
  if (descriptors == nullptr) {
    release_copies(meta, {&added, 1});
    return fail(status, is_full ? LWSFD_STATUS_TOO_MANY : LWSFD_STATUS_NO_MEMORY);
  }
  // Positions count from 1 and are cut to the end of the list. With 3 arguments, position 1 gives
  // index 0, position 3 gives 2, and position 9 gives 3, just before LSFEND.
  const u32 index =
      position == LWSFD_POSITION_LAST ? count : std::min(static_cast<u32>(std::max(position, 1) - 1), count);
  std::copy_n(list->descriptors, index, descriptors);
  descriptors[index] = added;
  std::copy_n(list->descriptors + index, count + 1 - index, descriptors + index + 1);
  // Only the old array goes. The copies its descriptors point to have moved to the new one, and
  // nothing after this can fail.
  free_for_list(meta, list->descriptors);
  list->descriptors = descriptors;
  return list;
}

extern "C" lwsfdlist* lwsfdi(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, i32 position, u32* status, ...) {
  va_list argument;
  va_start(argument, status);
  list = lwsfdiv(meta, env, list, position, status, argument);
  va_end(argument);
  return list;
}

extern "C" i32 lwsfdrm(lpmmeta* meta, const lwsfdenv* env, lwsfdlist* list, u32* status) {
  if (list == nullptr) return fail(status, LWSFD_STATUS_NULL_LIST, LWSFD_FAILURE);
  // The bound includes the place after a full list, where LSFEND stands.
  for (u32 index = 0; index <= LWSFD_MAX_ARGUMENTS; ++index) {
    const u32 type = lwsfder(meta, nullptr, &list->descriptors[index], status);
    if (type == LSFFAILED) return LWSFD_FAILURE;
    if (type == LSFEND) {
      sltsmxd(env->threads, &list->mutex);
      free_for_list(meta, list->descriptors);
      free_for_list(meta, list);
      return 0;
    }
  }
  return fail(status, LWSFD_STATUS_NO_END, LWSFD_FAILURE);
}

// Frees the copy, if the type has one, and clears the value but keeps the type, which tells
// lwsfdrm whether it has reached the end.
extern "C" u32 lwsfder(lpmmeta* meta, const void* /*unused*/, lwsfddesc* descriptor, u32* status) {
  const ArgumentType type = argument_type(descriptor->type);
  if (!type.is_known()) return fail(status, LWSFD_STATUS_UNKNOWN_TYPE, LSFFAILED);
  if (type.is_copied()) free_for_list(meta, descriptor->pointer);
  descriptor->value = 0;
  descriptor->length = 0;
  return descriptor->type;
}

extern "C" u32 lwsfdg(lwsfdlist* list, u32 index, void** value, void** length, u32* status) {
  *value = nullptr;
  *length = nullptr;
  if (index >= lwsfdcnt(list)) return fail(status, LWSFD_STATUS_BEYOND_LIST, LSFFAILED);
  lwsfddesc& descriptor = list->descriptors[index];
  // The pointers lead into the list itself, so they last until an insertion replaces the array or
  // the list is released. A function pointer yields its type alone.
  if (descriptor.type != LSFFUNCP) {
    *value = &descriptor.value;
    *length = &descriptor.length;
  }
  return descriptor.type;
}

extern "C" u64 lwsfdval(const lwsfddesc* descriptors, u32 position, u32* status) {
  if (position == 0) return fail(status, LWSFD_STATUS_POSITION_ZERO, u64{0});
  const lwsfddesc& descriptor = descriptors[position - 1];
  const ArgumentType type = argument_type(descriptor.type);
  if (type.passing == Passing::Number) return *static_cast<const u8*>(descriptor.pointer);
  // For copied types the sign describes the length, not the value, so they yield 0, as do
  // floating-point values and plain pointers.
  return type.sign != Sign::None && !type.is_copied() ? type.widen(descriptor.value) : 0;
}

// A null list counts as empty, which makes lwsfdg report LWSFD_STATUS_BEYOND_LIST for it.
extern "C" u32 lwsfdcnt(const lwsfdlist* list) {
  u32 count = 0;
  while (list != nullptr && list->descriptors[count].type != LSFEND) ++count;
  return count;
}

extern "C" i32 lwsfdal(sltsctx* threads, lwsfdlist* list, u32* status) {
  return list != nullptr ? sltsmna(threads, &list->mutex) : fail(status, LWSFD_STATUS_NULL_LIST, LWSFD_FAILURE);
}

extern "C" i32 lwsfdrl(sltsctx* threads, lwsfdlist* list, u32* status) {
  return list != nullptr ? sltsmnr(threads, &list->mutex) : fail(status, LWSFD_STATUS_NULL_LIST, LWSFD_FAILURE);
}
