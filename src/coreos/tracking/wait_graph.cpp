// The wait-for graph and the search for its cycles. Threads and objects alternate along every path, so each algorithm
// is written once, for a vertex of either side.

#include <algorithm>
#include <cstring>
#include <span>

#include "sltsk.h"
#include "src/coreos/tracking/report_stream.h"
#include "src/support/heap.h"
#include "src/support/text.h"

namespace vornik::core {
namespace {

constexpr sltsknode kFreshNode{.colour = SLTSK_UNVISITED, .parent = SLTSK_NO_PARENT};

// A side and an index into the graph's arrays: rows are threads, columns are objects. It is cheap
// to copy because colours, times and parents live in the graph. The index is not checked, so ask
// exists() of a parent before using its node.
class Vertex {
 public:
  Vertex(sltskgraph& graph, bool is_thread, u64 index) : graph_(&graph), is_thread_(is_thread), index_(index) {}

  bool operator==(const Vertex&) const = default;

  sltsknode& node() const { return is_thread_ ? graph_->rows[index_].node : graph_->columns[index_].node; }
  // A parent is on the other side, so its index alone identifies it.
  Vertex parent() const { return opposite(node().parent); }
  bool exists() const { return index_ != SLTSK_NO_PARENT; }

  // True when the other vertex is an ancestor in the search tree: it was discovered earlier and
  // finished later. The two times come from separate counters, so compare each only with its own
  // kind.
  bool lies_below(Vertex other) const {
    return node().discovery > other.node().discovery && node().finish < other.node().finish;
  }

  /** Links an edge into this vertex's list, which is ordered by the far ends. */
  void insert(sltskedge* edge) const {
    // Walking the links rather than the edges lets the head be replaced like any other position.
    // An edge with an equal far end goes after those already there.
    sltskedge** link = &node().edges;
    while (*link != nullptr && far_end(**link) <= far_end(*edge)) link = &next(**link);
    next(*edge) = std::exchange(*link, edge);
  }

  /** Calls visit(edge, far vertex) for what a thread awaits, or for who holds an object. */
  template <class Visit>
  void for_each_successor(Visit visit) const {
    // An edge sits in the lists of both its ends but leads one way: a waiter edge from thread to
    // object, an owner edge from object to thread.
    const u32 outgoing = is_thread_ ? SLTSK_WAITER_EDGE : SLTSK_OWNER_EDGE;
    for (sltskedge* edge = node().edges; edge != nullptr; edge = next(*edge)) {
      if (edge->type == outgoing) visit(*edge, opposite(far_end(*edge)));
    }
  }

  // Depth-first search that leaves discovery and finish times and parent links for lies_below and
  // print_cycle. The caller passes an unvisited vertex, and recursion goes as deep as the longest
  // path found.
  void search(u32& discovery, u32& finish) const {
    node().colour = SLTSK_VISITED;
    node().discovery = discovery++;
    for_each_successor([&](sltskedge& edge, Vertex successor) {
      if (std::exchange(edge.colour, SLTSK_VISITED) != SLTSK_UNVISITED) return;
      if (successor.node().colour != SLTSK_UNVISITED) return;
      successor.node().parent = index_;
      successor.search(discovery, finish);
    });
    node().finish = finish++;
  }

  void print(const ReportStream& out) const {
    if (is_thread_) {
      out.print("Thread %d\n", graph_->rows[index_].thread->id);
    } else {
      out.print("Object %s\n", graph_->columns[index_].name);
    }
  }

 private:
  Vertex opposite(u64 index) const { return {*graph_, !is_thread_, index}; }
  u64 far_end(const sltskedge& edge) const { return is_thread_ ? edge.column : edge.row; }
  sltskedge*& next(sltskedge& edge) const { return is_thread_ ? edge.next_in_row : edge.next_in_column; }

  sltskgraph* graph_;
  bool is_thread_;
  u64 index_;
};

/** The objects, then the threads. */
template <class Visit>
void for_each_vertex(sltskgraph& graph, Visit visit) {
  for (u64 column = 0; column < graph.column_count; ++column) visit(Vertex{graph, false, column});
  for (u64 row = 0; row < graph.row_count; ++row) visit(Vertex{graph, true, row});
}

/** Writes the cycle that an edge from `bottom` back up to `top` closes. */
void print_cycle(const ReportStream& out, Vertex bottom, Vertex top) {
  out.print("CYCLE:\n");
  // Parent links run against the edges, so the vertices come out from the bottom up. The top is
  // printed separately because the loop stops at it.
  for (Vertex vertex = bottom; vertex.exists() && vertex != top; vertex = vertex.parent()) vertex.print(out);
  top.print(out);
  out.print("\n");
}

// Asks for at least one element, so that a null result means failure and not an empty graph.
template <class T>
T* zeroed_array(u64 count) {
  return static_cast<T*>(ssMemCalloc(std::max<u64>(count, 1), sizeof(T)));
}

}  // namespace
}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

// Failure has no return value: the graph is left empty, with null arrays and zero counts.
extern "C" void sltskxinit(sltsctx* ctx, sltskgraph* graph, u64 objects, u64 threads) {
  *graph = {zeroed_array<sltskrow>(threads), zeroed_array<sltskcolumn>(objects)};
  if (graph->rows != nullptr && graph->columns != nullptr) {
    // The counts are set only when both arrays exist, because sltskxfree walks as many rows as
    // row_count says.
    graph->row_count = threads;
    graph->column_count = objects;
    const auto gets_id = [&](sltskrow& row) { return sltstidinit(ctx, &row.thread) == SLTS_OK; };
    if (std::ranges::all_of(std::span{graph->rows, threads}, gets_id)) return;
  }
  sltskxfree(ctx, graph);
}

// Each edge is in one row list and one column list, so the rows alone free them all; freeing
// through the columns as well would free them twice.
extern "C" void sltskxfree(sltsctx* ctx, sltskgraph* graph) {
  for (sltskrow& row : std::span{graph->rows, graph->row_count}) {
    while (row.node.edges != nullptr) destroy(std::exchange(row.node.edges, row.node.edges->next_in_row));
    sltstiddestroy(ctx, &row.thread);
  }
  ssMemFree(graph->rows);
  ssMemFree(graph->columns);
  *graph = {};
}

// Call this before adding edges, since it replaces the row's node together with its edge list. An
// index out of range changes nothing and still returns SLTS_OK.
extern "C" i32 sltskxrowinit(sltsctx* ctx, sltskgraph* graph, const sltstid* thread, u64 index) {
  if (index < graph->row_count) {
    sltstai(ctx, &graph->rows[index].thread, thread);
    graph->rows[index].node = kFreshNode;
  }
  return SLTS_OK;
}

extern "C" i32 sltskxcolinit(sltskgraph* graph, u32 kind, const char* name, u64 index) {
  if (index < graph->column_count) {
    graph->columns[index] = {.kind = kind, .node = kFreshNode};
    copy_terminated(graph->columns[index].name, sizeof(sltskcolumn::name), name);
  }
  return SLTS_OK;
}

// Finds the thread by identity and the object by kind and name. If either is not in the graph, or
// memory runs out, the edge is dropped without notice.
extern "C" void sltskxaddele(sltskgraph* graph, u32 type, const sltstid* thread, u32 kind, const char* name) {
  u64 row = 0;
  while (row < graph->row_count && sltsThrIsSame(&graph->rows[row].thread, thread) == 0) ++row;
  const auto is_the_object = [&](const sltskcolumn& each) {
    return each.kind == kind && std::strcmp(each.name, name) == 0;
  };
  u64 column = 0;
  while (column < graph->column_count && !is_the_object(graph->columns[column])) ++column;
  if (row == graph->row_count || column == graph->column_count) return;

  auto* edge = create<sltskedge>(sltskedge{.type = type, .row = row, .column = column, .colour = SLTSK_UNVISITED});
  if (edge == nullptr) return;
  // The one edge is linked twice, through next_in_row here and next_in_column below.
  Vertex{*graph, true, row}.insert(edge);
  Vertex{*graph, false, column}.insert(edge);
}

// Runs one search on the caller's counters; a node_kind other than SLTSK_THREAD_NODE means an
// object.
extern "C" void sltskdfs(sltskgraph* graph, u64 index, u32 node_kind, u32* discovery, u32* finish) {
  Vertex{*graph, node_kind == SLTSK_THREAD_NODE, index}.search(*discovery, *finish);
}

extern "C" i32 sltskanalysis(const char* file, sltskgraph* graph) {
  // One pair of counters serves all the searches, so times stay comparable between trees.
  u32 discovery = 1;
  u32 finish = 1;
  for_each_vertex(*graph, [&](Vertex vertex) {
    if (vertex.node().colour == SLTSK_UNVISITED && vertex.node().edges != nullptr) vertex.search(discovery, finish);
  });
  sltskfcycle(file, graph);
  return SLTS_OK;
}

// Needs the times and parents that sltskanalysis sets, and prints one cycle for each edge that
// leads back to an ancestor. Say T0 holds O0 and awaits O1, while T1 holds O1 and awaits O0. From
// O0 the discovery times are O0 1, T0 2, O1 3, T1 4, and the finish times are T1 1, O1 2, T0 3, O0
// 4. T1 lies below O0, so T1, O1, T0, O0 is printed.
extern "C" void sltskfcycle(const char* file, sltskgraph* graph) {
  const ReportStream out{file};
  for_each_vertex(*graph, [&](Vertex vertex) {
    vertex.for_each_successor([&](const sltskedge& /*edge*/, Vertex successor) {
      if (vertex.lies_below(successor)) print_cycle(out, vertex, successor);
    });
  });
}
