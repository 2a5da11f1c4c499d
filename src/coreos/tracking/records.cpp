// The registry of tracked objects, and each object's record of its owners and waiters.

#include "sltsk.h"
#include "src/coreos/tracking/lists.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

// Compares each node with the calling thread through sltstcu, so a node whose id is still null or
// cleared never matches.
sltskthrnode* find_caller(const sltskthrlist& list) {
  return find_node(list.first, [](const sltskthrnode& node) { return sltstcu(&node.thread) != 0; });
}

void remove_thread(sltskthrlist& list, sltskthrnode* node) {
  // Accepting null makes it harmless to remove a thread that is not listed, and the count then
  // stays as it is.
  if (node == nullptr) return;
  sltstiddestroy(nullptr, &node->thread);
  destroy_node(list, node);
  --list.count;
}

i32 add_caller(sltskthrlist& list) {
  // The new node arrives already linked and counted, with an allocated id that names nobody until
  // the next step.
  sltskthrnode* node = sltskamlist(nullptr, &list);
  if (node == nullptr) return SLTS_FAILED;
  sltstgi(nullptr, &node->thread);
  return SLTS_OK;
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" void sltskjinit(sltsctx* ctx) {
  ctx->registry = {};
  pthread_mutex_init(&ctx->registry.mutex, nullptr);
}

// Takes no lock, since it destroys the registry's own mutex, so nobody may be using the registry
// any more. It frees the nodes but not the objects they point to.
extern "C" void sltskjfree(sltsctx* ctx) {
  pthread_mutex_destroy(&ctx->registry.mutex);
  for (sltskreglist& list : ctx->registry.objects) {
    while (list.first != nullptr) destroy(std::exchange(list.first, list.first->next));
    list.last = nullptr;
  }
  ctx->registry.count = 0;
}

extern "C" i32 sltskjadd(sltsctx* ctx, void* object, u32 kind) {
  // The kind is checked because it indexes the array of lists. The node is made before the lock is
  // taken, so other threads do not wait for the allocation.
  auto* node = kind < SLTSK_KINDS ? create<sltskregnode>(object) : nullptr;
  if (node == nullptr) return SLTS_FAILED;
  const LockGuard guard{ctx->registry.mutex};
  append_node(ctx->registry.objects[kind], node);
  ++ctx->registry.count;
  return SLTS_OK;
}

extern "C" i32 sltskjremove(sltsctx* ctx, void* object, u32 kind) {
  if (kind >= SLTSK_KINDS) return SLTS_FAILED;
  const LockGuard guard{ctx->registry.mutex};
  sltskreglist& list = ctx->registry.objects[kind];
  // Finds the first node for the object, so an object added twice must be removed twice.
  sltskregnode* node = find_node(list.first, [&](const sltskregnode& each) { return each.object == object; });
  if (node == nullptr) return SLTS_FAILED;
  destroy_node(list, node);
  --ctx->registry.count;
  return SLTS_OK;
}

extern "C" sltskthrnode* sltskamlist(sltsctx* ctx, sltskthrlist* list) {
  auto* node = create<sltskthrnode>();
  // The node joins the list only once its id has a cell, so a failure leaves the list and its
  // count unchanged.
  if (node == nullptr || sltstidinit(ctx, &node->thread) != SLTS_OK) {
    destroy(node);
    return nullptr;
  }
  append_node(*list, node);
  ++list->count;
  return node;
}

// Removes the first matching node only. A thread listed twice stays listed once.
extern "C" void sltskrmlist(sltsctx* /*ctx*/, sltskthrlist* list, const sltstid* thread) {
  const auto names_it = [&](const sltskthrnode& node) { return sltsThrIsSame(&node.thread, thread) != 0; };
  remove_thread(*list, find_node(list->first, names_it));
}

extern "C" void sltskfmlist(sltsctx* ctx, sltskthrlist* list) {
  while (list->first != nullptr) {
    // The id's cell is a separate allocation and must go before the node that points to it.
    sltstiddestroy(ctx, &list->first->thread);
    destroy(std::exchange(list->first, list->first->next));
  }
  *list = {};
}

extern "C" u64 sltskgcount(const sltskthrlist* list) { return list->count; }

// Reads any kind of object as an sltskmx, so every tracked type must have its cell pointer where
// sltskmx has it. Null comes back for a null object, an unknown kind or an object without a cell,
// and the functions below turn that into their failure result.
extern "C" sltskinfo* sltskgetinfoptr(void* object, u32 kind) {
  sltskcell* cell = object != nullptr && kind < SLTSK_KINDS ? static_cast<sltskmx*>(object)->cell : nullptr;
  return cell != nullptr ? &cell->info : nullptr;
}

extern "C" i32 sltskinitinfo(sltsctx* ctx, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  *info = {.kind = kind, .owners = {}};
  // A mutex has the single owner, a read-write lock has the list of owners, and the other kinds
  // record waiters only. The functions below choose by kind in the same way, and a new kind with
  // owners must be added to each of them.
  if (kind == SLTSK_MUTEX) {
    info->owner = {};
    if (sltstidinit(ctx, &info->owner.thread) != SLTS_OK) return SLTS_FAILED;
  }
  // Set last, so a mutex whose owner id could not be allocated does not count as initialised.
  info->initialised = 1;
  return SLTS_OK;
}

extern "C" i32 sltskisinitinfo(sltskinfo info) { return info.initialised == 1; }

extern "C" i32 sltskfreeinfo(sltsctx* ctx, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  // Only the owner member that belongs to the kind is released, while waiters are released for
  // every kind.
  if (kind == SLTSK_READ_WRITE_LOCK) sltskfmlist(ctx, &info->owners);
  if (kind == SLTSK_MUTEX) {
    sltstiddestroy(ctx, &info->owner.thread);
    info->owner.owned = 0;
  }
  sltskfmlist(ctx, &info->waiters);
  info->initialised = 0;
  return SLTS_OK;
}

extern "C" i32 sltskckthr(sltsctx* /*ctx*/, void* object, u32 kind) {
  const sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  // The owned flag is tested before the owner's id. Kinds without owners always give
  // SLTS_NOT_HELD, even to a thread that is using them.
  const bool holds = (kind == SLTSK_MUTEX && info->owner.owned == 1 && sltstcu(&info->owner.thread) != 0) ||
                     (kind == SLTSK_READ_WRITE_LOCK && find_caller(info->owners) != nullptr);
  return holds ? SLTS_HELD_BY_CALLER : SLTS_NOT_HELD;
}

// Takes no lock itself. The report reads these records while holding the guard in the object's
// cell, so changes to them belong under that guard.
extern "C" i32 sltskoadd(sltsctx* ctx, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  if (kind == SLTSK_MUTEX) {
    sltstgi(ctx, &info->owner.thread);
    info->owner.owned = 1;
  }
  // Each call adds a node, so a thread that reads twice is listed twice and needs two calls of
  // sltskoremove. Kinds without owners succeed with nothing recorded.
  return kind == SLTSK_READ_WRITE_LOCK ? add_caller(info->owners) : SLTS_OK;
}

extern "C" i32 sltskoremove(sltsctx* ctx, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  if (kind == SLTSK_MUTEX) {
    // Clears the owner's id but keeps its cell for the next owner.
    sltstan(ctx, &info->owner.thread);
    info->owner.owned = 0;
  }
  if (kind == SLTSK_READ_WRITE_LOCK) remove_thread(info->owners, find_caller(info->owners));
  return SLTS_OK;
}

extern "C" i32 sltskwadd(sltsctx* /*ctx*/, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  return info != nullptr ? add_caller(info->waiters) : SLTS_FAILED;
}

extern "C" i32 sltskwremove(sltsctx* /*ctx*/, void* object, u32 kind) {
  sltskinfo* info = sltskgetinfoptr(object, kind);
  if (info == nullptr) return SLTS_FAILED;
  // A caller that is not among the waiters is no error, and SLTS_OK is returned all the same.
  remove_thread(info->waiters, find_caller(info->waiters));
  return SLTS_OK;
}

extern "C" i64 sltskgwcount(void* object, u32 kind) {
  const sltskinfo* info = sltskgetinfoptr(object, kind);
  // Here -1 means that there is no record to count, while 0 means that nobody waits.
  return info != nullptr ? static_cast<i64>(info->waiters.count) : -1;
}
