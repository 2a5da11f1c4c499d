// The system's value of a key is not the caller's value but the thread's record of it.

#include <cstdlib>

#include "slts.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

// Head and tail are sentinels around this thread's records, so linking and unlinking need no
// special case for an empty list or for either end.
constinit thread_local sltskyrec sltsqKeyListHead_{};
constinit thread_local sltskyrec sltsqKeyListTail_{};

// The head's value pointing at the head itself marks a list that is set up. In a new thread it is
// still null.
bool list_is_set_up() { return sltsqKeyListHead_.value == &sltsqKeyListHead_; }

sltskyrec& list_head() {
  if (!list_is_set_up()) {
    sltsqKeyListHead_ = {.value = &sltsqKeyListHead_, .next = &sltsqKeyListTail_};
    sltsqKeyListTail_ = {.previous = &sltsqKeyListHead_};
  }
  return sltsqKeyListHead_;
}

// Null means that this thread holds no value for the key.
sltskyrec* record_of(const sltskyhnd& handle) { return static_cast<sltskyrec*>(pthread_getspecific(handle.key)); }

/** Removes a record before its destructor runs, which may therefore use any key. */
void retire(sltskyrec* record) {
  // The copy outlives the record, which is freed before the destructor is called. Clearing the
  // system's value matters when sltsqKeyCleanup gets here first, as the system would otherwise
  // hand the freed record to sltsqKeyDestructor at thread exit.
  const sltskyrec gone = *record;
  // The system may have given the number of a deleted key to somebody else.
  if (record_of(gone.handle) == record) pthread_setspecific(gone.handle.key, nullptr);
  sltsqKeyDelete(record);
  if (gone.handle.destructor != nullptr && gone.value != nullptr) gone.handle.destructor(gone.value);
}

bool is_missing(const sltsky* key) { return key == nullptr || *key == nullptr; }

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltskyc(sltsctx* /*ctx*/, sltsky* key, void (*destructor)(void*)) {
  *key = static_cast<sltskyhnd*>(std::malloc(sizeof(sltskyhnd)));
  if (*key == nullptr) return SLTS_FAILED;
  (*key)->destructor = destructor;
  // The system calls sltsqKeyDestructor with the record, and retire then passes the value on to
  // the caller's destructor. Without a destructor the system calls nothing, and the record stays
  // listed until sltsqKeyCleanup.
  if (pthread_key_create(&(*key)->key, destructor != nullptr ? sltsqKeyDestructor : nullptr) == 0) return SLTS_OK;
  std::free(std::exchange(*key, nullptr));
  return SLTS_FAILED;
}

extern "C" i32 sltskydestroy(sltsctx* /*ctx*/, sltsky* key) {
  // Deleting a key runs no destructors. Records that threads still hold for it remain usable
  // because each has its own copy of the handle freed here.
  if (is_missing(key) || pthread_key_delete((*key)->key) != 0) return SLTS_FAILED;
  std::free(std::exchange(*key, nullptr));
  return SLTS_OK;
}

extern "C" i32 sltskyg(sltsctx* /*ctx*/, const sltsky* key, void** value) {
  if (is_missing(key)) return SLTS_FAILED;
  // A key never set in this thread succeeds with null, so callers cannot tell that from a value
  // that was removed.
  const sltskyrec* record = record_of(**key);
  *value = record != nullptr ? record->value : nullptr;
  return SLTS_OK;
}

extern "C" i32 sltskys(sltsctx* /*ctx*/, const sltsky* key, void* value) {
  if (is_missing(key)) return SLTS_FAILED;
  sltskyrec* record = record_of(**key);
  // Null is not stored but removes the record, and sltsqKeyDelete accepts that there may be none.
  if (value == nullptr) {
    sltsqKeyDelete(record);
    return pthread_setspecific((*key)->key, nullptr) == 0 ? SLTS_OK : SLTS_FAILED;
  }
  if (record != nullptr) {
    // Replaces the value in place, without calling the destructor for the old one.
    record->value = value;
    return SLTS_OK;
  }
  record = sltsqKeyAdd(key, value);
  if (record != nullptr && pthread_setspecific((*key)->key, record) == 0) return SLTS_OK;
  // Takes the record out of the list again if the system would not store it.
  sltsqKeyDelete(record);
  return SLTS_FAILED;
}

extern "C" sltskyrec* sltsqKeyAdd(const sltsky* key, void* value) {
  sltskyrec& head = list_head();
  auto* record = create<sltskyrec>(**key, value, head.next, &head);
  // The assignment runs from right to left: the old first node, or the tail if the list is empty,
  // gets its back link before the head moves on. New records go to the front, so sltsqKeyCleanup
  // retires the newest first.
  if (record != nullptr) head.next = head.next->previous = record;
  return record;
}

extern "C" void sltsqKeyDelete(sltskyrec* record) {
  if (record == nullptr) return;
  record->previous->next = record->next;
  record->next->previous = record->previous;
  destroy(record);
}

extern "C" void sltsqKeyDestructor(void* record) {
  if (slts_get_running_status() != SLTS_STATUS_UNMANAGED) retire(static_cast<sltskyrec*>(record));
}

// Starts from the head each time because a destructor may set keys and so add records, which are
// then retired too.
extern "C" void sltsqKeyCleanup() {
  while (list_is_set_up() && sltsqKeyListHead_.next != &sltsqKeyListTail_) retire(sltsqKeyListHead_.next);
}

extern "C" void sltskyCleanup() { sltsqKeyCleanup(); }
