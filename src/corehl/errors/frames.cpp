// The error stacks: one list of frames for all threads, of which each thread sees its own.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "src/corehl/errors/instance.h"
#include "src/corehl/errors/owner_lock.h"
#include "src/corehl/intrusive_list.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

/** The system gives a dead thread's id to a new thread, so frames are told apart by a number that is never reused. */
u64 thread_serial() {
  // Zero marks a thread without a number, so numbers begin at 1: the first thread to ask gets 0 +
  // 1, the next 1 + 1. Relaxed order is enough because only uniqueness matters.
  static constinit std::atomic<u64> last{0};
  static constinit thread_local u64 serial = 0;
  if (serial == 0) serial = last.fetch_add(1, std::memory_order_relaxed) + 1;
  return serial;
}

// Releasing needs the environment only for destroying the mutex, so the other fields stay empty. A
// null list is turned down by lwsfdrm, and the status is dropped.
void release_list(const lwemctx& instance, lpmmeta* allocator, lwsfdlist* list) {
  const lwsfdenv env{instance.threads, nullptr, nullptr, 0, nullptr};
  u32 status = 0;
  lwsfdrm(allocator, &env, list, &status);
}

/** Frees an unlinked frame, however much of it was filled. */
void free_frame(const lwemctx& instance, lwemframe* frame) {
  // The kind is set only after the frame has taken over its contents. A frame that failed earlier
  // leaves the argument list to whoever passed it in.
  if (frame->kind == LWEM_KIND_ARGUMENTS) release_list(instance, frame->allocator, frame->arguments);
  if (frame->kind == LWEM_KIND_RECORDED) ssMemFree(frame->recorded);
  if (frame->thread != nullptr) sltstiddestroy(instance.threads, &frame->thread);
  destroy(frame->facility);
  destroy(frame->product);
  destroy(frame);
}

// Expects the state to be locked, since the links and the count change together. It does not
// correct depths; ThreadStack::remove does that first.
void delete_frame(const lwemctx& instance, lwemframe* frame) {
  sentinel_list::unlink(frame);
  --instance.state->frame_count;
  free_frame(instance, frame);
}

/** The calling thread's frames, with the state locked. An unusable instance has none. */
class ThreadStack {
 public:
  explicit ThreadStack(const lwemctx* instance) : instance_(is_usable(instance) ? instance : nullptr) {
    if (instance_ != nullptr) guard_.emplace(*instance_);
  }

  // The search starts at the tail sentinel, whose predecessor is the newest frame of any thread.
  [[nodiscard]] lwemframe* newest() const { return instance_ != nullptr ? older(instance_->state->tail) : nullptr; }

  // Steps back at least once, then skips the frames of other threads. The walk also passes the
  // head sentinel, whose serial must match no thread.
  [[nodiscard]] lwemframe* older(lwemframe* frame) const {
    do {
      frame = frame->previous;
    } while (frame != nullptr && frame->thread_serial != serial_);
    return frame;
  }

  // The newest frame carries the depth of its thread's stack, so nothing needs counting.
  [[nodiscard]] u32 depth() const {
    const lwemframe* top = newest();
    return top != nullptr ? top->depth : 0;
  }

  // Counts from 1 at the newest frame and ignores the sign: 3 and -3 both give the third newest, 0
  // gives none. Widening to i64 first lets std::abs take the smallest i32 too.
  [[nodiscard]] lwemframe* at(i32 n) const {
    lwemframe* frame = n != 0 ? newest() : nullptr;
    for (i64 steps = std::abs(i64{n}) - 1; steps > 0 && frame != nullptr; --steps) frame = older(frame);
    return frame;
  }

  // Frames above the removed one move down by one: taking out depth 2 of 1, 2, 3 turns the 3 into
  // 2. The frame must belong to the calling thread, or the loop would run past the oldest frame.
  void remove(lwemframe* frame) const {
    for (lwemframe* newer = newest(); newer != frame; newer = older(newer)) --newer->depth;
    delete_frame(*instance_, frame);
  }

 private:
  const lwemctx* instance_;
  u64 serial_ = thread_serial();
  // Held as long as the object lives, and empty for an unusable instance.
  std::optional<OwnerGuard> guard_;
};

void push_frame(const lwemctx& instance, lwemframe* frame) {
  // lwemrev already holds the state's lock when it comes here through lwemade, so the same thread
  // must be able to take it again.
  const ThreadStack stack{&instance};
  frame->thread_serial = thread_serial();
  // Read before the frame is linked, while the newest frame is still the previous one.
  frame->depth = stack.depth() + 1;
  sentinel_list::insert_before(instance.state->tail, frame);
  ++instance.state->frame_count;
}

// Without a recorded area, an error needs a number, and the facility's internal error needs a
// subcode as well. A recorded area is accepted whatever the numbers are.
bool is_refused(const lwemfac& facility, u32 error, const void* recorded, u32 subcode) {
  return recorded == nullptr && (error == 0 || (error == facility.internal_error && subcode == 0));
}

/** Names the facility and the thread. */
bool fill_origin(const lwemctx& instance, lwemframe& frame, const lwemfac& facility) {
  frame.facility_size = std::strlen(facility.facility) + 1;
  frame.product_size = std::strlen(facility.product) + 1;
  frame.facility = copy_of(facility.facility, frame.facility_size);
  frame.product = copy_of(facility.product, frame.product_size);
  // Whatever was obtained before a failure stays in the frame, where free_frame finds it.
  if (frame.facility == nullptr || frame.product == nullptr || sltstidinit(instance.threads, &frame.thread) != 0) {
    return false;
  }
  sltstgi(instance.threads, &frame.thread);
  return true;
}

bool fill_recorded(lwemframe& frame, const void* recorded) {
  // Reads LWEM_RECORDED_SIZE bytes, so the caller's area must be at least that long.
  frame.recorded = copy_of(recorded, LWEM_RECORDED_SIZE);
  if (frame.recorded == nullptr) return false;
  frame.kind = LWEM_KIND_RECORDED;
  return true;
}

}  // namespace

// Takes the frames of all threads, oldest first. Depths need no correction, as no frame remains.
void delete_all_frames(lwemctx& instance) {
  const OwnerGuard guard{instance};
  while (lwemframe* oldest = sentinel_list::element_or_null(instance.state->head->next)) delete_frame(instance, oldest);
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lwemrev(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode,
                       u32 error_class, va_list arguments) {
  if (!is_usable(instance) || facility == nullptr || is_refused(*facility, error, recorded, subcode)) return -1;
  // Bringing NLS up takes locks under which other threads may be recording, so it comes before ours.
  lwsfdenv env{};
  if (lwemsll(instance, &env) != 0) return -1;
  // The facility's lock comes before the state's, the order that lwemade and push_frame follow
  // too. Taking them the other way round could deadlock with another recording thread.
  const OwnerGuard facility_guard{instance->threads, facility->lock};
  const OwnerGuard state_guard{*instance};
  u32 status = 0;
  lwsfdlist* list = lwsfdlv(instance->owner, &env, &status, arguments);
  if (list == nullptr) return -1;
  if (lwemade(instance, facility, error, recorded, subcode, error_class, list) == 0) return 0;
  // lwemade leaves the list alone when it fails after the checks made above, so it is still ours
  // to release.
  release_list(*instance, instance->owner, list);
  return -1;
}

extern "C" i32 lwemrec(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode,
                       u32 error_class, ...) {
  va_list arguments;
  va_start(arguments, error_class);
  const i32 result = lwemrev(instance, facility, error, recorded, subcode, error_class, arguments);
  va_end(arguments);
  return result;
}

// On success the list passes to the new frame, or is released here when a recorded area takes its
// place.
extern "C" i32 lwemade(lwemctx* instance, lwemfac* facility, u32 error, const void* recorded, u32 subcode,
                       u32 error_class, lwsfdlist* arguments) {
  if (!is_usable(instance) || facility == nullptr || error_class == 0) return -1;
  if (is_refused(*facility, error, recorded, subcode)) {
    release_list(*instance, instance->owner, arguments);
    return -1;
  }
  auto* frame = lwemilx(instance) == 0 ? create<lwemframe>() : nullptr;
  if (frame == nullptr) return -1;

  const OwnerGuard facility_guard{instance->threads, facility->lock};
  if (!fill_origin(*instance, *frame, *facility) ||
      !(recorded != nullptr ? fill_recorded(*frame, recorded) : lwemadp(instance, frame, subcode, arguments) == 0)) {
    free_frame(*instance, frame);
    return -1;
  }
  if (recorded != nullptr) {
    release_list(*instance, instance->owner, arguments);
  } else {
    // From here nothing can fail, and free_frame will release the list along with the frame.
    frame->kind = LWEM_KIND_ARGUMENTS;
    frame->error_class = error_class;
    frame->error = error;
  }
  // The frame is linked only when complete, so the failures above never have to unlink it.
  push_frame(*instance, frame);
  return 0;
}

extern "C" i32 lwemadp(lwemctx* instance, lwemframe* frame, u32 subcode, lwsfdlist* arguments) {
  if (!is_usable(instance) || frame == nullptr) return -1;
  if (subcode != 0 && arguments != nullptr) {
    const lwsfdenv env{instance->threads, nullptr, nullptr, 0, nullptr};
    u32 status = 0;
    // A subcode other than zero becomes the first argument and moves the others up by one. It is
    // read through the pointer during the call, so the address of a parameter will do.
    if (lwsfdi(instance->owner, &env, arguments, LWSFD_POSITION_FIRST, &status, LSFSB4, &subcode) == nullptr) return -1;
  }
  frame->arguments = arguments;
  // Kept in the frame because lempint can give the instance another owner later, and the list has
  // to return to the memory it came from.
  frame->allocator = instance->owner;
  return 0;
}

extern "C" u32 lwemged(lwemctx* instance) { return ThreadStack{instance}.depth(); }

// The lock ends with this statement, but the frame stays linked. The pointer lasts until the
// thread removes that frame or delete_all_frames runs.
extern "C" lwemframe* lwemgne(lwemctx* instance, i32 n) { return ThreadStack{instance}.at(n); }

extern "C" i32 lwemvep(lwemctx* instance, i32 n) { return lwemgne(instance, n) != nullptr ? 0 : -1; }

extern "C" u32 lwemgnp(lwemctx* instance, i32 n, u32 k, void** value) {
  const ThreadStack stack{instance};
  const lwemframe* frame = stack.at(n);
  if (frame == nullptr || frame->kind != LWEM_KIND_ARGUMENTS || frame->arguments == nullptr) return 0;
  void* length = nullptr;
  u32 status = 0;
  // Arguments count from 1, with the subcode first if there is one. A k of 0 wraps to the largest
  // index, which lwsfdg reports as beyond the list.
  return lwsfdg(frame->arguments, k - 1, value, &length, &status);
}

extern "C" void lwemmrk(lwemctx* instance) { lwemnmk(instance, 1); }

extern "C" void lwemnmk(lwemctx* instance, i32 n) {
  const ThreadStack stack{instance};
  if (lwemframe* frame = stack.at(n)) frame->marked = 1;
}

// Gives the frame's mark, or -1 when there is no such frame.
extern "C" i32 lwemimk(lwemctx* instance, i32 n) {
  const ThreadStack stack{instance};
  const lwemframe* frame = stack.at(n);
  return frame != nullptr ? frame->marked : -1;
}

// Clears the newest mark only; marks on older frames stay.
extern "C" void lwemcmk(lwemctx* instance) {
  const ThreadStack stack{instance};
  lwemframe* frame = stack.newest();
  while (frame != nullptr && frame->marked == 0) frame = stack.older(frame);
  if (frame != nullptr) frame->marked = 0;
}

extern "C" void lwemdec(lwemctx* instance, i32 n) {
  const ThreadStack stack{instance};
  if (lwemframe* frame = stack.at(n)) stack.remove(frame);
}

// Removes frames from the newest down to and including the first marked one. If the second of
// three is marked, only the oldest remains; without a mark they all go.
extern "C" void lwemdtm(lwemctx* instance) {
  const ThreadStack stack{instance};
  while (lwemframe* frame = stack.newest()) {
    // Read now, because remove frees the frame.
    const bool marked = frame->marked != 0;
    stack.remove(frame);
    if (marked) break;
  }
}

// Empties the calling thread's stack only; delete_all_frames is the one that takes every thread's
// frames.
extern "C" void lwemces(lwemctx* instance) {
  const ThreadStack stack{instance};
  while (lwemframe* frame = stack.newest()) stack.remove(frame);
}
