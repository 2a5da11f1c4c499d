/*
 * Lock tracking, a debugging aid of the thread layer. A tracked object knows who holds it and who waits for it, and is
 * registered in the layer's context, so that misuse is caught at once and deadlocks can be reported.
 *
 * The library makes tracked mutexes only. A host's object of another kind is laid out like a tracked mutex: it reaches
 * a cell whose `guard` protects its `info`.
 */
#pragma once

#include "slts.h"
#include "vortypes.h"

VORNIK_API_BEGIN

enum { SLTSK_MUTEX = 0, SLTSK_CONDITION = 1, SLTSK_SEMAPHORE = 2, SLTSK_READ_WRITE_LOCK = 3, SLTSK_KINDS = 4 };

/* ---- Lists of threads ---- */

typedef struct sltskthrnode {
  sltstid thread;
  struct sltskthrnode* previous;
  struct sltskthrnode* next;
} sltskthrnode;

typedef struct sltskthrlist {
  sltskthrnode* first;
  sltskthrnode* last;
  u64 count;
} sltskthrlist;

/** Appends a node whose id names no thread yet; null without memory. */
sltskthrnode* sltskamlist(sltsctx* ctx, sltskthrlist* list);

/** Removes the first node that names the thread, if there is one. */
void sltskrmlist(sltsctx* ctx, sltskthrlist* list, const sltstid* thread);

/** Empties the list. */
void sltskfmlist(sltsctx* ctx, sltskthrlist* list);
u64 sltskgcount(const sltskthrlist* list);

/* ---- Tracking records. Their operations take no lock and return -1 for an unknown kind or without memory. ---- */

typedef struct sltskowner {
  sltstid thread;
  u32 owned;
} sltskowner;

typedef struct sltskinfo {
  u32 initialised;
  u32 kind;
  union {
    sltskowner owner;    /**< of a mutex */
    sltskthrlist owners; /**< of a read/write lock; the other kinds have no owner */
  };
  sltskthrlist waiters;
} sltskinfo;

/** The record of an object; null for an unknown kind. */
sltskinfo* sltskgetinfoptr(void* object, u32 kind);

i32 sltskinitinfo(sltsctx* ctx, void* object, u32 kind);
i32 sltskisinitinfo(sltskinfo info);
i32 sltskfreeinfo(sltsctx* ctx, void* object, u32 kind);

/** SLTS_HELD_BY_CALLER or SLTS_NOT_HELD. */
i32 sltskckthr(sltsctx* ctx, void* object, u32 kind);

/** Add and remove the calling thread as an owner, and as a waiter. */
i32 sltskoadd(sltsctx* ctx, void* object, u32 kind);
i32 sltskoremove(sltsctx* ctx, void* object, u32 kind);
i32 sltskwadd(sltsctx* ctx, void* object, u32 kind);
i32 sltskwremove(sltsctx* ctx, void* object, u32 kind);

/** The number of waiters; -1 for a null object. */
i64 sltskgwcount(void* object, u32 kind);

/* ---- The tracked mutex ---- */

typedef struct sltskcell {
  pthread_mutex_t plain; /**< not tracked: lets the object serve as an sltsmx once somebody has initialised it */
  pthread_mutex_t guard; /**< protects what follows */
  u32 held;
  pthread_cond_t released;
  sltskinfo info;
} sltskcell;

typedef struct sltskmx {
  sltsmxcb callback;
  void* argument;
  sltskcell* cell;
} sltskmx;

/** Initialises a mutex and registers it in `ctx`. A failure leaves nothing behind. */
i32 sltskminit(sltsctx* ctx, sltskmx* mutex);

/** Acquire and release. Misuse is reported on standard output and changes nothing. */
void sltskmacq(sltsctx* ctx, sltskmx* mutex);
void sltskmrel(sltsctx* ctx, sltskmx* mutex);

/** Acquires without waiting; -1 while anybody holds the mutex. */
i32 sltskmtacq(sltsctx* ctx, sltskmx* mutex);

/** Unregisters and destroys a mutex; SLTS_HELD or SLTS_HAS_WAITERS leave it usable. */
i32 sltskmdes(sltsctx* ctx, sltskmx* mutex);

/* ---- The registry, inside the thread layer's context ---- */

typedef struct sltskregnode {
  void* object;
  struct sltskregnode* previous;
  struct sltskregnode* next;
} sltskregnode;

typedef struct sltskreglist {
  sltskregnode* first;
  sltskregnode* last;
} sltskreglist;

typedef struct sltskreg {
  pthread_mutex_t mutex; /**< taken before the guard of any object */
  sltskreglist objects[SLTSK_KINDS];
  u32 count;
} sltskreg;

struct sltsctx {
  u32 references;
  sltskreg registry;
  sltsmx kill_mutex; /**< guards the next two */
  u32 pending_kills;
  u32 kill_handler;
  sltskmx mutex;
};

/** Begin and end the registry. The objects are not touched. */
void sltskjinit(sltsctx* ctx);
void sltskjfree(sltsctx* ctx);

/** Register and unregister an object; 0 or -1. */
i32 sltskjadd(sltsctx* ctx, void* object, u32 kind);
i32 sltskjremove(sltsctx* ctx, void* object, u32 kind);

/* ---- The wait-for graph: a row for each thread, a column for each object ---- */

enum { SLTSK_OWNER_EDGE = 2, SLTSK_WAITER_EDGE = 3 };
enum { SLTSK_VISITED = 4, SLTSK_UNVISITED = 5 };
enum { SLTSK_THREAD_NODE = 6, SLTSK_OBJECT_NODE = 7 };
#define SLTSK_NO_PARENT UINT64_MAX

typedef struct sltskedge {
  u32 type;
  u64 row;
  u64 column;
  struct sltskedge* next_in_row;    /**< ordered by column */
  struct sltskedge* next_in_column; /**< ordered by row */
  u8 colour;
} sltskedge;

/** What the search knows of a row or a column. */
typedef struct sltsknode {
  sltskedge* edges;
  u8 colour;
  u32 discovery;
  u32 finish;
  u64 parent; /**< the column that led to this row, or the row that led to this column */
} sltsknode;

typedef struct sltskrow {
  sltstid thread;
  sltsknode node;
} sltskrow;

typedef struct sltskcolumn {
  u32 kind;
  char name[20]; /**< the low 32 bits of the object's address, in hexadecimal */
  sltsknode node;
} sltskcolumn;

typedef struct sltskgraph {
  sltskrow* rows;
  sltskcolumn* columns;
  u64 row_count;
  u64 column_count;
} sltskgraph;

/** Allocates a graph, which has no rows and no columns when memory is short, and frees it. */
void sltskxinit(sltsctx* ctx, sltskgraph* graph, u64 objects, u64 threads);
void sltskxfree(sltsctx* ctx, sltskgraph* graph);

/** Set up one row or column, unvisited and without edges. */
i32 sltskxrowinit(sltsctx* ctx, sltskgraph* graph, const sltstid* thread, u64 index);
i32 sltskxcolinit(sltskgraph* graph, u32 kind, const char* name, u64 index);

/** Adds an edge between a thread and the object of that kind and name, if both are there. */
void sltskxaddele(sltskgraph* graph, u32 type, const sltstid* thread, u32 kind, const char* name);

/** Numbers all that a node leads to, depth first: a thread leads to what it awaits, an object to its owners. */
void sltskdfs(sltskgraph* graph, u64 index, u32 node_kind, u32* discovery, u32* finish);

/* ---- Reports. Each is appended to the named file, or goes to standard output when there is none. ---- */

typedef struct sltsksumnode {
  sltstid thread;
  struct sltsksumnode* next;
} sltsksumnode;

/** The threads that a report names, each once, in the order in which they were met. */
typedef struct sltsksummary {
  u64 object_count;
  u64 thread_count;
  sltsksumnode* threads;
} sltsksummary;

enum { SLTSK_REPORT_ONLY = 0, SLTSK_BUILD_GRAPH = 1 };

/** Writes every object with its owners and waiters; SLTS_NOTHING_TRACKED when there is no object. */
i32 sltskretrievedata(sltsctx* ctx, const char* file);

/** Writes that report, then the deadlocks. */
i32 sltskdetection(sltsctx* ctx, const char* report_file, const char* cycle_file);
i32 sltskdldetect(sltsctx* ctx, const char* report_file, const char* cycle_file);

/** The report, written while no object can change hands. SLTSK_BUILD_GRAPH also fills `graph`. */
i32 sltskvdata(sltsctx* ctx, const char* file, u32 mode, sltskgraph* graph);

/** Adds the owners and waiters of one kind's objects to a summary. */
void sltskvgetthr(sltsctx* ctx, const sltskregnode* first, u32 kind, sltsksummary* summary);

/** Adds one thread to a summary: 0, or 1 when it is there already; -1 when its id cannot be made. */
i32 sltskvinsertthr(sltsctx* ctx, sltsksummary* summary, const sltstid* thread);

/** Writes the report of a gathered summary and frees the summary's threads. */
void sltskvoutput(sltsctx* ctx, const char* file, u32 mode, sltsksummary* summary, const sltskreg* registry,
                  sltskgraph* graph);

/** Numbers the whole graph and writes its cycles. */
i32 sltskanalysis(const char* file, sltskgraph* graph);

/** Writes the cycles of a numbered graph. */
void sltskfcycle(const char* file, sltskgraph* graph);

/** What a build without tracking would answer: SLTS_NOTHING_TRACKED. */
i64 sltskgwcount_nodebug(void* object, u32 kind);
i32 sltskretrievedata_nodebug(sltsctx* ctx, const char* file);
i32 sltskdetection_nodebug(sltsctx* ctx, const char* report_file, const char* cycle_file);

VORNIK_API_END
