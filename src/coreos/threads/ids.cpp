// Thread ids and thread handles are the same cell under two families of names.

#include <atomic>
#include <cstdio>

#include "slts.h"
#include "src/coreos/platform/threads.h"
#include "src/support/heap.h"
#include "src/support/text.h"

namespace {

// A recursive lock asks "is the owner me?" while another thread may be writing the owner's cell.

sltstcell read(const sltstid* id) {
  // atomic_ref makes the access to these plain members atomic, so a write by another thread at the
  // same time is not a data race.
  return {std::atomic_ref{(*id)->id}.load(std::memory_order_relaxed),
          std::atomic_ref{(*id)->valid}.load(std::memory_order_relaxed)};
}

void write(sltstid* id, sltstcell value) {
  // Ignoring a null id or one without a cell lets sltstspawn clear an id that its caller chose not
  // to pass.
  if (id == nullptr || *id == nullptr) return;
  std::atomic_ref{(*id)->id}.store(value.id, std::memory_order_relaxed);
  std::atomic_ref{(*id)->valid}.store(value.valid, std::memory_order_relaxed);
}

bool operator==(sltstcell a, sltstcell b) { return a.id == b.id && a.valid == b.valid; }

}  // namespace

using namespace vornik;

// An id is a pointer to a heap cell. It needs this call before sltstai or sltstgi can store
// anything, since writing to an id without a cell does nothing.
extern "C" i32 sltstidinit(sltsctx* /*ctx*/, sltstid* id) {
  *id = create<sltstcell>();
  return *id != nullptr ? SLTS_OK : SLTS_FAILED;
}

extern "C" i32 sltstiddestroy(sltsctx* /*ctx*/, sltstid* id) {
  // Leaves the id null, which sltsThrIsNull reports as no thread.
  destroy(std::exchange(*id, nullptr));
  return SLTS_OK;
}

extern "C" void sltstai(sltsctx* /*ctx*/, sltstid* target, const sltstid* source) { write(target, read(source)); }
// Clears the cell but keeps it allocated, so the id can be set again without another sltstidinit.
extern "C" void sltstan(sltsctx* /*ctx*/, sltstid* id) { write(id, {}); }
extern "C" void sltstgi(sltsctx* /*ctx*/, sltstid* id) { write(id, {platform::current_thread(), 1}); }

extern "C" i32 sltstcu(const sltstid* id) {
  // The null test comes first because read dereferences the cell. A cleared cell fails it as well,
  // so its leftover number is never compared.
  return sltsThrIsNull(id) == 0 && read(id).id == platform::current_thread();
}
extern "C" i32 sltsThrIsNull(const sltstid* id) { return *id == nullptr || read(id).valid == 0; }

extern "C" i32 sltsThrIsSame(const sltstid* a, const sltstid* b) {
  // Two null ids are the same by the pointer test, and two cleared cells are the same because both
  // hold 0 and 0. A null id and a cleared cell differ, although sltsThrIsNull is true for both.
  return *a == *b || (*a != nullptr && *b != nullptr && read(a) == read(b));
}

extern "C" i32 sltsthndinit(sltsctx* ctx, sltsthnd* handle) { return sltstidinit(ctx, handle); }
extern "C" i32 sltsthnddestroy(sltsctx* ctx, sltsthnd* handle) { return sltstiddestroy(ctx, handle); }
extern "C" void sltstah(sltsctx* ctx, sltsthnd* target, const sltsthnd* source) { sltstai(ctx, target, source); }
extern "C" void sltsthan(sltsctx* ctx, sltsthnd* handle) { sltstan(ctx, handle); }
extern "C" void sltstgh(sltsctx* ctx, sltsthnd* handle) { sltstgi(ctx, handle); }
extern "C" i32 sltsThndIsNull(const sltsthnd* handle) { return sltsThrIsNull(handle); }
extern "C" i32 sltsThndIsSame(const sltsthnd* a, const sltsthnd* b) { return sltsThrIsSame(a, b); }

extern "C" i32 sltstprint(sltsctx* /*ctx*/, const sltstid* thread, char* buffer, u32 size) {
  constexpr u32 kLargestShortId = 999;
  // The largest id that fits into four bytes with its terminator: 999 needs 4 and 1000 needs 5.
  constexpr u32 kRoomForShortId = 4;
  // The longest 32-bit number, 4294967295, takes 11 bytes with its terminator, and "NULL-thread"
  // takes 12. An id of 1000 is therefore refused for a buffer of 11 bytes, though it would fit.
  constexpr u32 kRoomForAnyId = 12;

  if (size < kRoomForShortId) return SLTS_BUFFER_TOO_SMALL;
  if (thread == nullptr || *thread == nullptr) {
    buffer[0] = '\0';
  } else if ((*thread)->valid == 0) {
    copy_terminated(buffer, size, "NULL-thread");
  } else if ((*thread)->id > kLargestShortId && size < kRoomForAnyId) {
    return SLTS_BUFFER_TOO_SMALL;
  } else {
    std::snprintf(buffer, size, "%u", (*thread)->id);
  }
  return SLTS_OK;
}
