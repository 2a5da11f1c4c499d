/*
 * Writes a report of the tracked objects with their owners and waiters, and can turn the same data
 * into a graph for deadlock detection. sltskvdata does the central work: it locks the registry and
 * every object in it, collects the distinct threads, has the report and the graph made, and
 * unlocks again. for_each_object and for_each_user are the shared walks, so the report and the
 * graph's columns follow one order. sltskdetection then passes the finished graph to
 * sltskanalysis.
 */
#include <array>

#include "sltsk.h"
#include "src/coreos/tracking/lists.h"
#include "src/coreos/tracking/report_stream.h"
#include "src/support/locks.h"

namespace vornik::core {
namespace {

// Indexed by kind, so the order must match the numbers of the SLTSK kinds.
constexpr std::array<const char*, SLTSK_KINDS> kKindNames{"Mutex", "Cond Variable", "Semaphore", "Read/Write Lock"};

// Names an object by the low 32 bits of its address in hexadecimal: 0x7f12a0b4c8d0 becomes
// a0b4c8d0. The buffer is as large as a graph column's name because the same text identifies the
// column there.
struct ObjectName {
  explicit ObjectName(const void* object) {
    std::snprintf(text, sizeof text, "%x", static_cast<u32>(reinterpret_cast<uintptr_t>(object)));
  }
  char text[sizeof(sltskcolumn::name)];
};

/** Calls visit(object, kind) in the order of the report. */
template <class Visit>
void for_each_object(const sltskreg& registry, Visit visit) {
  for (u32 kind = 0; kind < SLTSK_KINDS; ++kind) {
    for (const sltskregnode* node = registry.objects[kind].first; node != nullptr; node = node->next) {
      visit(static_cast<sltskmx*>(node->object), kind);
    }
  }
}

/** Calls visit(thread, edge type) for an object's owners, then for its waiters. */
template <class Visit>
void for_each_user(void* object, u32 kind, Visit visit) {
  const sltskinfo* info = sltskgetinfoptr(object, kind);
  // An object without a record has no users to visit, though it is still listed in the report.
  if (info == nullptr) return;
  const auto visit_all = [&](const sltskthrlist& list, u32 type) {
    for (const sltskthrnode* node = list.first; node != nullptr; node = node->next) visit(node->thread, type);
  };
  // The owned flag decides, since an unowned mutex still has an owner cell, only a cleared one.
  if (kind == SLTSK_MUTEX && info->owner.owned == 1) visit(info->owner.thread, SLTSK_OWNER_EDGE);
  if (kind == SLTSK_READ_WRITE_LOCK) visit_all(info->owners, SLTSK_OWNER_EDGE);
  visit_all(info->waiters, SLTSK_WAITER_EDGE);
}

void write_report(const ReportStream& out, const sltsksummary& summary, const sltskreg& registry) {
  out.print("Total Threads: %d\n", static_cast<int>(summary.thread_count));
  for (const sltsksumnode* node = summary.threads; node != nullptr; node = node->next) {
    out.print("Thread %d\n", node->thread->id);
  }
  out.print("\nTotal Objects: %d\n", registry.count);
  for_each_object(registry,
                  [&](void* object, u32 kind) { out.print("%s %s\n", kKindNames[kind], ObjectName{object}.text); });
  out.print("\nObjects and their owners/waiters: \n");
  for_each_object(registry, [&](void* object, u32 kind) {
    for_each_user(object, kind, [&](const sltstid& thread, u32 type) {
      const char* role = type == SLTSK_OWNER_EDGE ? "Owner" : "Waiter";
      out.print("Object:\t%s\t%s:\tThread %d\n", ObjectName{object}.text, role, thread->id);
    });
  });
}

void build_graph(sltsctx* ctx, const sltsksummary& summary, const sltskreg& registry, sltskgraph& graph) {
  // The graph is sized from the summary, so the walks below must produce exactly that many rows
  // and columns. They do because thread_count grows with each node added and object_count is the
  // registry's count, which cannot change while its mutex is held.
  sltskxinit(ctx, &graph, summary.object_count, summary.thread_count);
  u64 row = 0;
  for (const sltsksumnode* node = summary.threads; node != nullptr; node = node->next) {
    sltskxrowinit(ctx, &graph, &node->thread, row++);
  }
  u64 column = 0;
  for_each_object(registry, [&](void* object, u32 kind) {
    const ObjectName name{object};
    // The column is set up before the edges that refer to it by name.
    sltskxcolinit(&graph, kind, name.text, column++);
    for_each_user(object, kind,
                  [&](const sltstid& thread, u32 type) { sltskxaddele(&graph, type, &thread, kind, name.text); });
  });
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" i32 sltskvinsertthr(sltsctx* ctx, sltsksummary* summary, const sltstid* thread) {
  // Walks the links rather than the nodes, so that at the end it points at the empty link where
  // the new node belongs. Threads keep the order in which they were first met.
  sltsksumnode** link = &summary->threads;
  for (; *link != nullptr; link = &(*link)->next) {
    // A thread that owns one lock and waits for another is met twice but listed once. The 1 tells
    // the caller that it was already there.
    if (sltsThrIsSame(&(*link)->thread, thread) != 0) return 1;
  }
  auto* node = create<sltsksumnode>();
  if (node == nullptr) return SLTS_OK;
  if (sltstidinit(ctx, &node->thread) != SLTS_OK) {
    destroy(node);
    return SLTS_FAILED;
  }
  sltstai(ctx, &node->thread, thread);
  *link = node;
  ++summary->thread_count;
  return SLTS_OK;
}

extern "C" void sltskvgetthr(sltsctx* ctx, const sltskregnode* first, u32 kind, sltsksummary* summary) {
  for (const sltskregnode* node = first; node != nullptr; node = node->next) {
    for_each_user(node->object, kind,
                  [&](const sltstid& thread, u32 /*type*/) { sltskvinsertthr(ctx, summary, &thread); });
  }
}

extern "C" void sltskvoutput(sltsctx* ctx, const char* file, u32 mode, sltsksummary* summary, const sltskreg* registry,
                             sltskgraph* graph) {
  write_report(ReportStream{file}, *summary, *registry);
  if (mode == SLTSK_BUILD_GRAPH) build_graph(ctx, *summary, *registry, *graph);
  // Empties the thread list as it goes, so a summary serves for one output only.
  while (summary->threads != nullptr) {
    sltstiddestroy(ctx, &summary->threads->thread);
    destroy(std::exchange(summary->threads, summary->threads->next));
  }
}

extern "C" i32 sltskvdata(sltsctx* ctx, const char* file, u32 mode, sltskgraph* graph) {
  if (ctx == nullptr) return SLTS_FAILED;
  sltskreg& registry = ctx->registry;
  const LockGuard guard{registry.mutex};
  // With nothing tracked the call ends before the report file is opened.
  if (registry.count == 0) return SLTS_NOTHING_TRACKED;

  // Every guard is taken before anything is read, so the report shows all objects at one moment.
  // The registry's mutex comes first and stays held to the end, which ensures that the last walk
  // unlocks exactly the objects locked here. Code that holds an object's guard must therefore not
  // ask for the registry's mutex, or the two could wait for each other forever.
  for_each_object(registry, [](sltskmx* object, u32 /*kind*/) { lock(object->cell->guard); });
  sltsksummary summary{.object_count = registry.count};
  for (u32 kind = 0; kind < SLTSK_KINDS; ++kind) sltskvgetthr(ctx, registry.objects[kind].first, kind, &summary);
  sltskvoutput(ctx, file, mode, &summary, &registry, graph);
  for_each_object(registry, [](sltskmx* object, u32 /*kind*/) { unlock(object->cell->guard); });
  return SLTS_OK;
}

extern "C" i32 sltskretrievedata(sltsctx* ctx, const char* file) {
  // The null graph is fine here, because it is dereferenced only in the SLTSK_BUILD_GRAPH mode.
  return sltskvdata(ctx, file, SLTSK_REPORT_ONLY, nullptr);
}

extern "C" i32 sltskdetection(sltsctx* ctx, const char* report_file, const char* cycle_file) {
  sltskgraph graph{};
  // Both early results of sltskvdata come before the graph is built, so there is nothing to free
  // on this path.
  if (const i32 result = sltskvdata(ctx, report_file, SLTSK_BUILD_GRAPH, &graph); result != SLTS_OK) return result;
  // Runs after all locks have been released and needs only the graph, so other threads can go on
  // while it searches.
  const i32 result = sltskanalysis(cycle_file, &graph);
  sltskxfree(ctx, &graph);
  return result;
}

extern "C" i32 sltskdldetect(sltsctx* ctx, const char* report_file, const char* cycle_file) {
  return sltskdetection(ctx, report_file, cycle_file);
}

// The _nodebug calls take the same arguments as their namesakes but ignore them and answer that
// nothing is tracked.
extern "C" i64 sltskgwcount_nodebug(void* /*object*/, u32 /*kind*/) { return SLTS_NOTHING_TRACKED; }
extern "C" i32 sltskretrievedata_nodebug(sltsctx* /*ctx*/, const char* /*file*/) { return SLTS_NOTHING_TRACKED; }
extern "C" i32 sltskdetection_nodebug(sltsctx* /*ctx*/, const char* /*report_file*/, const char* /*cycle_file*/) {
  return SLTS_NOTHING_TRACKED;
}
