/*
 * Starts, joins and ends threads through the platform layer and translates between five priority
 * classes and the system's numeric priorities. Threads are named by id and handle cells, which
 * sltstspawn fills and the other calls read. The priority calls return a platform error negated,
 * while a failed start or join is reported as SLTS_FAILED.
 */
#include "src/coreos/platform/threads.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <climits>

#include "slts.h"

namespace vornik::core {
namespace {

// A class is set as exactly its priority but read back from a range, whose upper end is exclusive.
struct PriorityClass {
  u32 name;
  int priority;
  int read_back_below;
};

// Rows must stay in ascending order, because sltstgetp takes the first whose read_back_below
// exceeds the priority. A priority of 47 reads as low, 48 already as normal, and 96 as high since
// 111 is the first larger bound. The last bound catches everything from 111 up.
constexpr std::array<PriorityClass, 5> kPriorityClasses{{
    {SLTS_PRIORITY_LOWEST, 1, 16},
    {SLTS_PRIORITY_LOW, 32, 48},
    {SLTS_PRIORITY_NORMAL, 64, 80},
    {SLTS_PRIORITY_HIGH, 96, 111},
    {SLTS_PRIORITY_HIGHEST, 127, INT_MAX},
}};

bool is_missing(const sltsthnd* thread) { return thread == nullptr || *thread == nullptr; }

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltstspawn(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle, u32 stack_size,
                          i64 flags) {
  // Either flag is enough to detach the thread, which then cannot be joined.
  const bool detached = (flags & (SLTS_SPAWN_DETACHED | SLTS_SPAWN_DAEMON)) != 0;
  platform::ThreadId thread = 0;
  if (platform::start_thread(start, argument, {stack_size, detached}, thread) != 0) {
    // Only the id is cleared after a failure, and the handle keeps its former content.
    sltstan(ctx, id);
    return SLTS_FAILED;
  }
  // Both names are optional, and one without a cell is skipped. The new thread may already be
  // running before its number is stored here.
  for (sltstid* name : {id, handle}) {
    if (!is_missing(name)) **name = {thread, 1};
  }
  return SLTS_OK;
}

extern "C" i32 sltstspawn2(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle,
                           u32 stack_size, i64 flags) {
  return sltstspawn(ctx, start, argument, id, handle, stack_size, flags);
}

extern "C" i32 sltstcr(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle) {
  // Passing no flags leaves the thread joinable.
  return sltstspawn(ctx, start, argument, id, handle, 0, 0);
}

extern "C" i32 sltstjn(sltsctx* /*ctx*/, const sltsthnd* thread) {
  return !is_missing(thread) && platform::join_thread((*thread)->id) == 0 ? SLTS_OK : SLTS_FAILED;
}

// Ends the calling thread and lets the system run the destructors of its keys.
extern "C" void sltsttr(sltsctx* /*ctx*/) { pthread_exit(nullptr); }

extern "C" i32 sltstyield(sltsctx* /*ctx*/) {
  sched_yield();
  return SLTS_OK;
}

extern "C" i32 sltstcl(sltsctx* /*ctx*/) { return SLTS_OK; }

extern "C" i32 sltstgetp(sltsctx* /*ctx*/, const sltsthnd* thread, u32* priority_class) {
  if (is_missing(thread)) return SLTS_NO_THREAD_GIVEN;
  int priority = 0;
  if (const int error = platform::get_priority((*thread)->id, priority)) return -error;
  *priority_class = std::ranges::upper_bound(kPriorityClasses, priority, {}, &PriorityClass::read_back_below)->name;
  return SLTS_OK;
}

extern "C" i32 sltstgetsp(sltsctx* ctx, const sltsthnd* thread, sltsschedinfo* info) {
  if (info == nullptr) return SLTS_NO_THREAD_GIVEN;
  const i32 result = sltstgetp(ctx, thread, &info->priority_class);
  // Marks the information as set only when a class was really read.
  if (result == SLTS_OK) info->set = 1;
  return result;
}

extern "C" i32 sltstsetp(sltsctx* ctx, const sltsthnd* thread, u32 priority_class) {
  const sltsschedinfo info{1, priority_class};
  return sltstsetsp(ctx, thread, &info);
}

extern "C" i32 sltstsetsp(sltsctx* /*ctx*/, const sltsthnd* thread, const sltsschedinfo* info) {
  if (is_missing(thread) || info == nullptr) return SLTS_NO_THREAD_GIVEN;
  // Only the five listed names are accepted, and any other value changes nothing.
  const auto* found = std::ranges::find(kPriorityClasses, info->priority_class, &PriorityClass::name);
  if (found == kPriorityClasses.end()) return SLTS_FAILED;
  return -platform::set_priority((*thread)->id, found->priority);
}
