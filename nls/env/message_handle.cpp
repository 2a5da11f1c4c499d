// Making a message handle safe for threads, and taking it down.

#include <cstring>
#include <utility>

#include "lms.h"
#include "nls/sosd/lock.h"

namespace vornik::nls {
namespace {

RecursiveLock parts_of(lmslock& lock) { return {lock.mutex, lock.owner, lock.depth}; }

/** Makes all of them or none. */
bool create_locks(lmshnd& handle, sltsctx* threads) {
  const RecursiveLock first = parts_of(handle.locks[0]);
  const RecursiveLock second = parts_of(handle.locks[1]);
  if (!first.create(threads)) return false;
  if (second.create(threads)) {
    if (SltsPrInit(threads, &handle.read_write_lock) == SLTS_OK) return true;
    second.destroy(threads);
  }
  first.destroy(threads);
  return false;
}

void put_in_front(lmsbuffer* list, lmsbuffer*& head) {
  if (list == nullptr) return;
  lmsbuffer* last = list;
  while (last->next != nullptr) last = last->next;
  last->next = std::exchange(head, list);
}

void return_buffers(const lmshnd& handle) {
  if (handle.pool == nullptr) return;
  lmsbuffer* const* lists[LMS_FILES] = {handle.first_lists, handle.second_lists};
  for (size_t file = 0; file < LMS_FILES; ++file) {
    if (handle.states[file] != LMS_STATE_OPEN && handle.states[file] != LMS_STATE_CACHED) continue;
    for (size_t list = 0; list < LMS_LISTS; ++list) put_in_front(lists[file][list], handle.pool->lists[file][list]);
  }
}

void close_files(lmshnd& handle) {
  auto& [first, second] = handle.files;
  const bool either_open = handle.states[0] == LMS_STATE_OPEN || handle.states[1] == LMS_STATE_OPEN;
  const bool has_second = second.is_served != 0 || second.descriptor >= 0;
  slerr ignored;
  if (either_open) slmscl(&ignored, &first);
  if (has_second && (either_open || handle.states[0] == LMS_STATE_CACHED)) slmscl(&ignored, &second);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lmsamtsini(lmshnd* handle) {
  handle->threads = nullptr;
  handle->locks[0] = handle->locks[1] = {};
  handle->read_write_lock = nullptr;
  sltspin();
  sltsctx* threads = sltsini();
  if (threads == nullptr) return 0;
  if (!create_locks(*handle, threads)) {
    sltster(threads);
    return 0;
  }
  handle->threads = threads;
  return 1;
}

extern "C" void lmsamtsmxlk(sltsctx* threads, lmslock* lock) {
  if (threads != nullptr) parts_of(*lock).take(threads);
}

extern "C" void lmsamtsmxunlk(sltsctx* threads, lmslock* lock) {
  if (threads != nullptr) parts_of(*lock).release(threads);
}

extern "C" void lmsamtster(lmshnd* handle) {
  sltsctx* threads = std::exchange(handle->threads, nullptr);
  if (threads == nullptr) return;
  for (lmslock& lock : handle->locks) parts_of(lock).destroy(threads);
  SltsPrDestroy(threads, &handle->read_write_lock);
  sltster(threads);
}

extern "C" void lmsatrm(lmshnd* handle) {
  return_buffers(*handle);
  close_files(*handle);
  lmsamtster(handle);
  std::memset(handle, 0, sizeof *handle);
}
