/*
 * The thread layer: mutexes, thread ids, thread keys and threads. Results are 0 for success and negative for failure.
 * Most operations take the layer's context first; only those that say so read it. Ids, handles and keys are
 * pointer-sized values of the caller's and are always passed by their address.
 */
#pragma once

#include <pthread.h>

#include "vortypes.h"

VORNIK_API_BEGIN

enum {
  SLTS_OK = 0,
  SLTS_FAILED = -1,
  SLTS_MUTEX_INIT_FAILED = -2,
  SLTS_CONDITION_INIT_FAILED = -3,
  SLTS_NOT_INITIALISED = -5,
  SLTS_HELD_BY_CALLER = -6,
  SLTS_NOT_HELD = -7,
  SLTS_NOTHING_TRACKED = -8,
  SLTS_HAS_WAITERS = -9,
  SLTS_HELD = -10,
  SLTS_NO_MEMORY = -11,
  SLTS_BUFFER_TOO_SMALL = -14,
  SLTS_NO_THREAD_GIVEN = -77
};

/* ---- The context and the run state ---- */

/** One for the process; sltsk.h has its layout. */
typedef struct sltsctx sltsctx;

enum {
  SLTS_RUNMODE_PROCESS = 0,
  SLTS_RUNMODE_NO_SHUTDOWN = 1, /**< the package manager is never shut down */
  SLTS_RUNMODE_PER_THREAD = 2   /**< every thread has its own core and its own NLS data */
};

/**
 * One of SLTS_RUNMODE_*. Only a host writes it, before it uses the library. In per-thread mode a thread's own core,
 * virtual-file state and NLS data are taken down when the thread ends, unless its status is SLTS_STATUS_UNMANAGED.
 */
extern u32 slts_runmode;

/** The running status of a thread that the layer leaves alone: its keys' destructors do not run. */
enum { SLTS_STATUS_UNMANAGED = 1 };

/** The calling thread's running status, 0 in a new thread. */
u32 slts_get_running_status(void);
void slts_set_running_status(u32 status);

extern u32 sltsqgi;              /**< 1 once sltspin has been called */
extern pthread_mutex_t sltsqgm;  /**< guards sltsqgc and its reference count */
extern sltsctx* sltsqgc;         /**< the current context, or null */
extern pthread_mutex_t sltsxgim; /**< serialises the first use of static mutexes */

/** Marks the layer as set up. Any thread may call it at any time; the layer works without it. */
void sltspin(void);

/** A reference to the process's context, made on demand; null without memory or for an unmanaged thread in mode 2. */
sltsctx* sltsini(void);

/** Drops a reference and frees the context with the last one; -1 when `ctx` is not the current context. */
i32 sltster(sltsctx* ctx);

/** Lock, unlock and try the plain mutex of the current context, which must exist. */
i32 sltspla(void);
i32 sltsplr(void);
i32 sltsplt(void);

/** The same three under their second names. */
i32 sltsrsa(void);
i32 sltsrsr(void);
i32 sltsrst(void);

/** Acquire, release and try the context's tracked mutex. */
void sltskla(sltsctx* ctx);
void sltsklr(sltsctx* ctx);
i32 sltsklt(sltsctx* ctx);

/* ---- Mutexes; none is recursive ---- */

/** A static mutex. Zeroed storage is ready for use, and it is never destroyed. */
typedef struct sltsim {
  u32 initialised;
  pthread_mutex_t mutex;
} sltsim;

/** Lock, unlock and try (0 or -1) a static mutex. */
i32 sltsima(sltsim* mutex);
i32 sltsimr(sltsim* mutex);
i32 sltsimt(sltsim* mutex);

typedef i32 (*sltsmxcb)(void* argument);

/** A mutex object, placed by the caller and usable from sltsmxi or sltsmdi until sltsmxd. */
typedef struct sltsmx {
  sltsmxcb callback;
  void* argument;
  pthread_mutex_t* cell;
} sltsmx;

/** Initialises a mutex, without or with a callback; -1 without memory. */
i32 sltsmxi(sltsctx* ctx, sltsmx* mutex);
i32 sltsmdi(sltsctx* ctx, sltsmx* mutex, sltsmxcb callback, void* argument);

/** Destroys a mutex; SLTS_HELD, with nothing changed, while anybody holds it. */
i32 sltsmxd(sltsctx* ctx, sltsmx* mutex);

/** Lock, unlock and try (0 or -1). */
i32 sltsmna(sltsctx* ctx, sltsmx* mutex);
i32 sltsmnr(sltsctx* ctx, sltsmx* mutex);
i32 sltsmnt(sltsctx* ctx, sltsmx* mutex);

/** The same, calling the callback while the mutex is held. Only sltsmda returns the callback's result. */
i32 sltsmda(sltsctx* ctx, sltsmx* mutex);
i32 sltsmdr(sltsctx* ctx, sltsmx* mutex);
i32 sltsmdt(sltsctx* ctx, sltsmx* mutex);

/* ---- The read/write lock ---- */

/** Prefers writers: new readers wait while a writer does. It does not record who holds it. */
typedef struct SltsPrLock {
  pthread_mutex_t mutex; /**< guards the counts */
  u32 waiting_readers;
  u32 active_readers;
  u32 waiting_writers;
  u32 active_writer;
  pthread_cond_t readers_may_go;
  pthread_cond_t writer_may_go;
} SltsPrLock;

/** Allocates a free lock; -1, with `*lock` unchanged, without memory. */
i32 SltsPrInit(sltsctx* ctx, SltsPrLock** lock);

/** Acquire the lock for reading or for writing. */
i32 SltsPrRead(sltsctx* ctx, SltsPrLock** lock);
i32 SltsPrWrite(sltsctx* ctx, SltsPrLock** lock);

/** Releases one hold; SLTS_NOT_HELD when there is none. */
i32 SltsPrUnlock(sltsctx* ctx, SltsPrLock** lock);

/** Frees a lock that nobody holds or awaits, and clears the pointer. */
i32 SltsPrDestroy(sltsctx* ctx, SltsPrLock** lock);

/* ---- Thread ids and handles ---- */

typedef struct sltstcell {
  u32 id;   /**< the kernel's id of the thread */
  u8 valid; /**< 0: no thread */
} sltstcell;

typedef sltstcell* sltstid;
typedef sltstcell* sltsthnd;

/** Allocates the cell, which names no thread yet; -1 without memory. */
i32 sltstidinit(sltsctx* ctx, sltstid* id);
i32 sltsthndinit(sltsctx* ctx, sltsthnd* handle);

/** Frees the cell. */
i32 sltstiddestroy(sltsctx* ctx, sltstid* id);
i32 sltsthnddestroy(sltsctx* ctx, sltsthnd* handle);

/** Makes `target` name the thread that `source` names. */
void sltstai(sltsctx* ctx, sltstid* target, const sltstid* source);
void sltstah(sltsctx* ctx, sltsthnd* target, const sltsthnd* source);

/** Makes it name no thread. Null is ignored. */
void sltstan(sltsctx* ctx, sltstid* id);
void sltsthan(sltsctx* ctx, sltsthnd* handle);

/** Makes it name the calling thread. Null is ignored. */
void sltstgi(sltsctx* ctx, sltstid* id);
void sltstgh(sltsctx* ctx, sltsthnd* handle);

/** 1 when it names the calling thread, else 0. */
i32 sltstcu(const sltstid* id);

/** 1 when it names no thread, else 0. */
i32 sltsThrIsNull(const sltstid* id);
i32 sltsThndIsNull(const sltsthnd* handle);

/** 1 when both name the same thread, or both none, else 0. */
i32 sltsThrIsSame(const sltstid* a, const sltstid* b);
i32 sltsThndIsSame(const sltsthnd* a, const sltsthnd* b);

/** Writes the id in decimal, or "NULL-thread" cut to fit. Needs 4 bytes, and 12 for an id above 999. */
i32 sltstprint(sltsctx* ctx, const sltstid* thread, char* buffer, u32 size);

/* ---- Thread keys ---- */

typedef struct sltskyhnd {
  u32 key;
  void (*destructor)(void* value);
} sltskyhnd;

typedef sltskyhnd* sltsky;

/** One thread's value of one key. A thread's records form a list, newest first. */
typedef struct sltskyrec {
  sltskyhnd handle;
  void* value;
  struct sltskyrec* next;
  struct sltskyrec* previous;
} sltskyrec;

/** Creates a key. The destructor, if any, gets a thread's value when that thread ends. */
i32 sltskyc(sltsctx* ctx, sltsky* key, void (*destructor)(void* value));

/** Deletes a key. Values that threads still hold are not visited. */
i32 sltskydestroy(sltsctx* ctx, sltsky* key);

/** Reads the calling thread's value, null when it has none. */
i32 sltskyg(sltsctx* ctx, const sltsky* key, void** value);

/** Sets the calling thread's value; null removes it without calling the destructor. */
i32 sltskys(sltsctx* ctx, const sltsky* key, void* value);

/** Removes all values of the calling thread, newest first, calling their destructors. */
void sltskyCleanup(void);
void sltsqKeyCleanup(void);

/** Puts a new record at the front of the calling thread's list; null without memory. */
sltskyrec* sltsqKeyAdd(const sltsky* key, void* value);

/** Unlinks and frees a record. Null is ignored. */
void sltsqKeyDelete(sltskyrec* record);

/** What the system calls for a record when its thread ends. */
void sltsqKeyDestructor(void* record);

/* ---- Threads ---- */

typedef void* (*sltststart)(void* argument);

/** Creation flags; all others are accepted and have no effect on Linux. */
enum { SLTS_SPAWN_DETACHED = 0x40, SLTS_SPAWN_DAEMON = 0x100 };

/** Starts a thread and names it in `id` and `handle`, either of which may be null. A failure clears `id`. */
i32 sltstcr(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle);

/** The same with a stack size (0: the default) and SLTS_SPAWN_* flags. */
i32 sltstspawn(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle, u32 stack_size,
               i64 flags);
i32 sltstspawn2(sltsctx* ctx, sltststart start, void* argument, sltstid* id, sltsthnd* handle, u32 stack_size,
                i64 flags);

/** Waits for a thread that this layer started. */
i32 sltstjn(sltsctx* ctx, const sltsthnd* thread);

/** Ends the calling thread. */
VORNIK_NORETURN void sltsttr(sltsctx* ctx);

/** Lets other threads run. */
i32 sltstyield(sltsctx* ctx);

/** Does nothing: a joined thread leaves nothing to clean up. */
i32 sltstcl(sltsctx* ctx);

/** Ends another thread with SIGTERM, through the signal service. Reads `ctx`. Fails with minus the error number. */
i32 sltstkill(sltsctx* ctx, const sltsthnd* thread);

/** The SIGTERM handler of sltstkill; `ctx` is the layer's context. */
void SltsqSigFunc(i32 signal, void* ctx);

enum {
  SLTS_PRIORITY_LOWEST = 0x10,
  SLTS_PRIORITY_LOW = 0x100,
  SLTS_PRIORITY_NORMAL = 0x1000,
  SLTS_PRIORITY_HIGH = 0x10000,
  SLTS_PRIORITY_HIGHEST = 0x100000
};

typedef struct sltsschedinfo {
  u32 set;
  u32 priority_class; /**< one of SLTS_PRIORITY_* */
} sltsschedinfo;

/**
 * Read and set a thread's priority class. Linux refuses priorities under normal scheduling, so the class is only kept.
 * They fail with SLTS_NO_THREAD_GIVEN for a null pointer, -1 for an unknown class, or minus the error number.
 */
i32 sltstgetp(sltsctx* ctx, const sltsthnd* thread, u32* priority_class);
i32 sltstgetsp(sltsctx* ctx, const sltsthnd* thread, sltsschedinfo* info);
i32 sltstsetp(sltsctx* ctx, const sltsthnd* thread, u32 priority_class);
i32 sltstsetsp(sltsctx* ctx, const sltsthnd* thread, const sltsschedinfo* info);

VORNIK_API_END
