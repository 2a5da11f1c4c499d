// The package manager's lists, and its stacks of one element for each thread.
#include "lpm.h"
#include "src/corehl/intrusive_list.h"
#include "src/corehl/packages/package_call.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

constexpr i32 kListElementNotFound = 160;
constexpr i32 kStackElementNotFound = 170;

lpmlink* opening_sentinel(lpmlist* list) { return reinterpret_cast<lpmlink*>(&list->head); }

lpmlink* closing_sentinel(lpmlist* list) { return reinterpret_cast<lpmlink*>(&list->null); }

i32 refuse(lpmctx* ctx, u8* errflag, const char* operation) {
  return PackageCall{ctx, errflag}.fail(LPM_ERROR_BAD_ARGUMENT, operation);
}

lpmlink* find_thread(lpmcsstack& stack, const sltstid& thread) {
  const LockGuard guard{stack.mutex};
  return sentinel_list::find(stack.head, [&](lpmlink* link) {
    return sltsThrIsSame(&reinterpret_cast<lpmcselem*>(link)->thread, &thread) != 0;
  });
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 lpmllil(lpmctx* ctx, lpmlist* list, u8* errflag) {
  if (list == nullptr) return refuse(ctx, errflag, "lpmllil()");
  *list = {closing_sentinel(list), nullptr, opening_sentinel(list), {}};
  if (sltsmxi(manager_of(ctx).threads, &list->mutex) == 0) return 0;
  return PackageCall{ctx, errflag}.fail(LPM_ERROR_THREADS, "lpmllil(): failure to initialize mutex");
}

extern "C" i32 lpmllae(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag) {
  if (list == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmllae()");
  sentinel_list::insert_before(closing_sentinel(list), element);
  return 0;
}

extern "C" i32 lpmllre(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag) {
  if (list == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmllre()");
  if (!sentinel_list::contains(list->head, element)) {
    return PackageCall{ctx, errflag}.fail(LPM_ERROR_INTERNAL, "List element not found.", kListElementNotFound);
  }
  sentinel_list::unlink(element);
  return 0;
}

extern "C" i32 lpmllne(lpmctx* ctx, lpmlist* list, lpmlink* element, lpmlink** next, u8* errflag) {
  if (list == nullptr || next == nullptr) return refuse(ctx, errflag, "lpmllne()");
  lpmlink* following = element != nullptr ? element->next : list->head;
  if (following == nullptr) return refuse(ctx, errflag, "lpmllne()");
  *next = following != closing_sentinel(list) ? following : nullptr;
  return 0;
}

extern "C" i32 lpmllmem(lpmctx* ctx, lpmlist* list, lpmlink* element, u8* errflag) {
  if (list == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmllmem()");
  return sentinel_list::contains(list->head, element) ? LPM_MEMBER : LPM_NOT_MEMBER;
}

extern "C" i32 lpmcsin(lpmctx* ctx, lpmcsstack* stack, u8* errflag) {
  return stack != nullptr ? lpmllil(ctx, stack, errflag) : refuse(ctx, errflag, "lpmcsin()");
}

extern "C" i32 lpmcste(lpmctx* ctx, lpmcsstack* stack, u8* errflag) {
  if (stack == nullptr) return refuse(ctx, errflag, "lpmcste()");
  if (stack->head != closing_sentinel(stack)) return refuse(ctx, errflag, "lpmcste().the stack is not empty");
  if (sltsmxd(manager_of(ctx).threads, &stack->mutex) == 0) return 0;
  return PackageCall{ctx, errflag}.fail(LPM_ERROR_THREADS, "lpmcste()");
}

extern "C" i32 lpmcspu(lpmctx* ctx, lpmcsstack* stack, lpmcselem* element, u8* errflag) {
  if (stack == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmcspu()");
  sltsctx* threads = manager_of(ctx).threads;
  if (sltstidinit(threads, &element->thread) != 0) {
    return PackageCall{ctx, errflag}.fail(LPM_ERROR_THREADS, "lpmcspu(): failure to initialize Thread ID");
  }
  sltstgi(threads, &element->thread);
  const LockGuard guard{stack->mutex};
  sentinel_list::insert_before(stack->head, &element->link);
  return 0;
}

extern "C" i32 lpmcsmem(lpmctx* ctx, lpmcsstack* stack, lpmcselem** element, u8* errflag) {
  if (stack == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmcsmem()");
  sltsctx* threads = manager_of(ctx).threads;
  sltstid caller = nullptr;
  if (sltstidinit(threads, &caller) != 0) {
    return PackageCall{ctx, errflag}.fail(LPM_ERROR_THREADS, "lpmcsmem(): failure to initialize Thread ID");
  }
  sltstgi(threads, &caller);
  *element = reinterpret_cast<lpmcselem*>(find_thread(*stack, caller));
  sltstiddestroy(threads, &caller);
  return *element != nullptr ? LPM_MEMBER : LPM_NOT_MEMBER;
}

extern "C" i32 lpmcspo(lpmctx* ctx, lpmcsstack* stack, lpmcselem** element, u8 remove, u8* errflag) {
  if (stack == nullptr || element == nullptr) return refuse(ctx, errflag, "lpmcspo()");
  const i32 membership = lpmcsmem(ctx, stack, element, errflag);
  if (membership == LPM_NOT_MEMBER) {
    return PackageCall{ctx, errflag}.fail(LPM_ERROR_INTERNAL, "Stack element not found.", kStackElementNotFound);
  }
  if (membership != LPM_MEMBER) return -1;
  if (remove == 1) {
    const LockGuard guard{stack->mutex};
    sentinel_list::unlink(&(*element)->link);
    sltstiddestroy(manager_of(ctx).threads, &(*element)->thread);
  }
  return 0;
}
