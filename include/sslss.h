/*
 * The signal service lets the components of a process share its signals. It installs one handler of its own, passes
 * each delivery to the registered handlers, newest first, and then to the handler that was there before. It touches no
 * signal until it is asked to, and its operations leave the caller's signal mask as they found it.
 *
 * Unthreaded, the default, all registrations are the process's. After sslssinit they are each thread's own, except for
 * SIGALRM, and a helper thread serves alarms and receives the asynchronous signals that the system sends.
 *
 * `info` is always a siginfo_t and `interrupted` a ucontext_t; either may be null. A result of -1 comes with a code in
 * `err`, unless memory ran out.
 */
#pragma once

#include <pthread.h>

#include "slts.h"
#include "slz.h"
#include "vortypes.h"

VORNIK_API_BEGIN

enum { SSLSS_LAST_SIGNAL = 48 };

/** Codes, with their additional values. */
enum {
  SLERR_SIGNAL_OUT_OF_RANGE = 21110,     /**< signal, SSLSS_LAST_SIGNAL */
  SLERR_SIGNAL_REFUSED = 21111,          /**< signal, handler: not a function, or the signal has a sole handler */
  SLERR_SIGNAL_IN_USE = 21112,           /**< signal, handler: a sole handler cannot join others */
  SLERR_SIGNAL_SECOND_EXCLUSIVE = 21113, /**< signal, handler */
  SLERR_SIGNAL_NO_SUCH_HANDLER = 21114,  /**< from sslsssuspend: the id */
  SLERR_SIGNAL_BAD_OPERATION = 21115,
  SLERR_SIGNAL_ALARM_FAILED = 21116,
  SLERR_SIGNAL_DUPLICATE = 21117,     /**< signal, handler */
  SLERR_SIGNAL_ACTION_FAILED = 21118, /**< signal; see also sslsigaltstack */
  SLERR_SIGNAL_NO_LIST = 21120,
  SLERR_SIGNAL_KILL_FAILED = 21122 /**< 1: unthreaded; 2: the request was not sent */
};

/* ---- Handlers ---- */

/** Stands for a function of any form, or for SIG_DFL (0), SIG_IGN (1) or SIG_ERR (-1). */
typedef void (*sslssfunc)(void);

/** The forms of a handler. That of a fault sets `*pass_on` to leave the fault to the next handler. */
typedef void (*sslssasynchfunc)(i32 signal, void* context);
typedef void (*sslssasynchfuncx)(i32 signal, void* context, void* info, void* interrupted);
typedef void (*sslsssynchfunc)(i32 signal, void* context, u32* pass_on);
typedef void (*sslsssynchfuncx)(i32 signal, void* context, void* info, void* interrupted, u32* pass_on);

/** Registration flags. */
enum {
  SSLSS_EXCLUSIVE = 1, /**< one for a signal; for an asynchronous one it runs last, so it need not return */
  SSLSS_SOLE = 2,      /**< shares the signal with no other handler */
  SSLSS_NO_RESTART = 8,
  SSLSS_ON_STACK = 16,
  SSLSS_DISPOSITION = 32, /**< the handler may be SIG_DFL or SIG_IGN; shares the signal only with its like */
  SSLSS_EXTENDED = 64     /**< the handler takes `info` and `interrupted` */
};

/** Registers a handler and returns its id, which is positive. A refusal changes nothing. */
i32 sslssreghdlr(slerr* err, i32 signal, sslssfunc handler, void* context, u32 flags);

/** Removes a handler and its alarm. Unthreaded, the last one to go gives the signal its former disposition back. */
i32 sslssunreghdlr(slerr* err, i32 signal, u32 id);

enum {
  SSLSS_DISABLE = 1, /**< unthreaded, a signal whose handlers are all disabled is ignored */
  SSLSS_ENABLE = 2,
  SSLSS_HOLD = 3,    /**< a delivery is remembered instead of run */
  SSLSS_RELEASE = 4, /**< enables, and runs a remembered delivery */
  SSLSS_WAIT = 5     /**< runs a remembered delivery, or else waits for a signal */
};

/** Applies one of these operations to a handler. */
i32 sslssmodhdlr(slerr* err, i32 signal, u32 id, u32 operation);

/** SSLSS_WAIT for several handlers: pairs of signal and id, ended by a pair with a 0 in it. */
i32 sslsssuspend(slerr* err, const u32* pairs);

/** Make dispatch skip all handlers of a signal, or not. They return 1, or 0 for failure; SIGALRM is left unchanged. */
i32 sslssdisablesig(slerr* err, i32 signal);
i32 sslssenablesig(slerr* err, i32 signal);
i32 sslssupdatesig(slerr* err, i32 signal, u32 disabled);

/* ---- Dispatch ---- */

/** The signals that report a fault of the thread that receives them. */
extern const i32 sslsssynchsigs[9];

/** 1 for one of those, else 0. */
i32 sslssIsSynchSignal(i32 signal);
i32 sslssisthrsig(i32 signal);

/** Blocks all other signals in the calling thread; 0 or an error number. */
i32 sslssBlockAsynchSignals(void);

/** The handler that the service installs. */
void sslsshandler(i32 signal, void* info, void* interrupted);

/** Its branch for faults. One that nobody handles ends the process, unless it was merely sent. */
void sslssSynchHdlr(i32 signal, void* info, void* interrupted);

/** Its branches for other signals, and for SIGALRM in unthreaded and in threaded mode. */
void sslssAsynchHdlr(i32 signal, void* info, void* interrupted);
void sslsstehdlr(i32 signal, void* info, void* interrupted);
void sslssThreadtehdlr(i32 signal, void* info, void* interrupted);

/** Ends the process with SIGABRT, or with exit status 1 when that is blocked. The exit handler is not called. */
VORNIK_NORETURN void sslsscrash(void);

/** Handlers run with this precision of the x87 unit. */
enum { SSLSS_PRECISION_53_BITS = 0x200 };

/** Replaces the precision bits of the x87 control word. Returns 0. */
i32 sslsetprec(u32 precision);

/* ---- Signal actions ---- */

/** Install a handler (flags 0: SA_SIGINFO | SA_RESTART) and return the one before it, or SIG_ERR. */
sslssfunc sslsigreghndlr(i32 signal, sslssfunc handler, u32 flags);
sslssfunc sslsigprh(i32 signal, sslssfunc handler, u32 flags, u32* previous_flags);

/** The installed handler, or SIG_ERR. */
sslssfunc sslsigprobe(i32 signal);

enum { SSLSS_REMOVE_STACK = 1 };

/**
 * Installs the calling thread's alternate stack, or removes it if it is the given one. A failure names its step (1
 * install, 2 query, 4 removal), or the base and size of the stack that is installed instead, and 3.
 */
i32 sslsigaltstack(slerr* err, void* base, u64 size, u32 flags);

/* ---- The tables ---- */

enum { SSLSS_ENABLED = 0, SSLSS_DISABLED = 1, SSLSS_HELD = 3 };

typedef struct sslsshdlrent {
  sslssfunc handler;
  void* context;
  struct sslsshdlrent* next;
  struct sslsshdlrent* previous;
  struct sslsstimer* timer; /**< for SIGALRM only */
  u32 thread;               /**< that registered it; 0 for the handler of sltstkill, which serves all threads */
  u32 id;
  u8 state;
  u8 pending; /**< a delivery came while it was held */
  u8 extended;
} sslsshdlrent;
static_assert(sizeof(sslsshdlrent) == 56, "layout");

typedef struct sslsssigrec {
  sslsshdlrent head; /**< the entries lie between these two, newest first */
  sslsshdlrent tail;
  u32 exclusive_id;
  u32 last_id;
  sslssfunc previous_handler; /**< what the service displaced; kept in the process's table only */
  u32 previous_flags;
  u32 action_flags; /**< with which sslsshandler is installed */
  u32 disposition_count;
  u8 sole;
  u32 disabled;
} sslsssigrec;
static_assert(sizeof(sslsssigrec) == 152, "layout");

/** The process's table, by signal, and whether it has been set up. */
extern sslsssigrec sslssglobuf[SSLSS_LAST_SIGNAL + 1];
extern u32 sslssglobuf_init;

/* ---- Alarms ---- */

typedef struct sslsstime {
  u32 seconds;
  u32 microseconds;
} sslsstime;

/** Sets or moves the one-shot alarm of a SIGALRM handler, in steps of a centisecond. A time of 0 cancels it. */
i32 sslssalck(slerr* err, u32 id, sslsstime time);

/** Its threaded form: the handler will run in the calling thread. */
i32 sslssThreadalck(slerr* err, u32 id, sslsstime time);

/** Arms the real-time interval timer for one shot; 0 disarms it. Returns what setitimer does. */
i32 sslssarm(u32 centiseconds);

/** The service's clock: centiseconds since its first use. */
u32 sslssgettime(void);

typedef struct sslsstimer {
  u32 expiry;
  u32 active; /**< not used in the process's list, where a timer is active by being there */
  struct sslsstimer* next;
  struct sslsstimer* previous;
  sslsshdlrent* entry;
  u32 owner; /**< the thread that awaits the alarm */
  u8 exclusive;
} sslsstimer;
static_assert(sizeof(sslsstimer) == 40, "layout");

/** The alarms that are set lie between these two, by expiry. */
extern sslsstimer sslsshdtm;
extern sslsstimer sslsstltm;

/** These four do nothing, and the first two return 0. */
i32 sslss_alarm_signaled(void);
i32 sslss_thr_alarm_init(void);
void sslss_alarm_dispatch(void);
void sslss_thr_alarm_destroy(void);

/* ---- Threaded mode ---- */

/** What the helper tells the host. */
enum {
  SSLSS_EVENT_FAULT = 0,     /**< a fault in the helper; `third` is its pass-on cell, or null when it could not start */
  SSLSS_EVENT_SIGNAL = 1,    /**< `argument` points to the u32 signal, `third` to a copy of its `info` */
  SSLSS_EVENT_RECOVERED = 2, /**< the interrupted request will be tried again */
  SSLSS_EVENT_DROPPED = 3    /**< it will not */
};

/** What the host answers. Any other value lets the helper go on without a repair. */
enum { SSLSS_ANSWER_END = 1, SSLSS_ANSWER_END_AT_NEXT_FAULT = 2, SSLSS_ANSWER_REPAIR = 3 };

/** Runs in the helper, so it must not wait for the helper, as sslssalck and sslssterm do. */
typedef i32 (*sslsscallback)(i32 event, void* argument, void* third);

/**
 * Starts threaded mode, unless `mode` is 0 or it is on already; 0 or -1. `callback` may be null. At least every
 * `timeout` milliseconds the helper puts sslsshandler back where somebody has displaced it.
 */
i32 sslssinit(u32 mode, sslsscallback callback, u32 timeout);

/** Ends threaded mode; 0 or -1. sslsshandler stays installed. */
i32 sslssterm(void);

/** Has the helper send a signal to a thread. */
i32 sslssThreadKill(slerr* err, u32 thread, u32 signal);

/** Removes the alarms and the handlers of the calling thread, which is about to end. Unthreaded, it does nothing. */
void sslssThreadCleanup(void);

typedef struct sslssrmx {
  sltsctx* threads;
  pthread_mutex_t mutex;
  u32 depth;
  u32 owner;
} sslssrmx;

/** A recursive mutex. Only its owner can release it, one level or (cleanup) all. Destroying returns as sltster does. */
i32 sslssrecursivemx_init(sslssrmx* mutex);
void sslssrecursivemx_acquire(sslssrmx* mutex);
void sslssrecursivemx_release(sslssrmx* mutex);
void sslssrecursivemx_cleanup(sslssrmx* mutex);
i32 sslssrecursivemx_destroy(sslssrmx* mutex);

extern u32 sslssthreaded;         /**< the mode given to sslssinit; 0: unthreaded */
extern i32 sslssfd[2];            /**< the pipe that carries requests to the helper */
extern sltsctx* sslsssltsctx;     /**< the service's reference to the thread layer */
extern sslssrmx sslssrecursivemx; /**< guards the tables and the alarms in threaded mode */

/* ---- The helper thread ---- */

enum {
  SSLSS_REQUEST_SIGNAL = 0,
  SSLSS_REQUEST_ALARM = 1,
  SSLSS_REQUEST_ALARM_REPLY = 2,
  SSLSS_REQUEST_INSTALL = 3,
  SSLSS_REQUEST_KILL = 4,
  SSLSS_REQUEST_TERMINATE = 5,
  SSLSS_REQUEST_CLOSE = 6, /**< hands the helper a reply pipe on which nobody waits any more */
  SSLSS_REQUEST_NONE = 7
};

/** What goes through the service's pipe and through reply pipes. */
typedef struct sslssreq {
  u32 type;
  // C++ declares no types inside an anonymous union: marked, GCC and Clang take these as C does.
  __extension__ union {
    struct {
      u32 signal;
      void* info; /**< these two addresses end with the sender's handler, so the helper never follows them */
      void* interrupted;
      u8 info_head[48]; /**< the part of `*info` that the system fills */
    } delivery;
    struct {
      u32 id;
      sslsstime time;
      u32 thread;
      i32 reply_pipe[2];
      u64 sequence;
    } alarm;
    struct {
      i32 status;
      slerr error;
      u32 expiry;
      sslsshdlrent* entry;
      u8 exclusive;
      u32 thread;
      u64 sequence;
    } reply;
    struct {
      u32 thread;
      u32 signal;
    } kill;
    u32 signal_to_install;
    i32 reply_pipe[2]; /**< to acknowledge the termination on, or to close */
  };
} sslssreq;
static_assert(sizeof(sslssreq) == 88 && offsetof(sslssreq, reply.expiry) == 56, "layout");

/** Checkpoints: what the helper is doing, and so what a fault calls for. */
enum {
  SSLSS_AT_REST = 0,
  SSLSS_AT_NEXT_HANDLER = 1, /**< these four follow a link of a list, which can be rebuilt from the opposite links */
  SSLSS_AT_PREVIOUS_HANDLER = 2,
  SSLSS_AT_NEXT_TIMER = 3,
  SSLSS_AT_PREVIOUS_TIMER = 4,
  SSLSS_AT_TIMER_OWNER = 5, /**< these three cannot be repaired */
  SSLSS_AT_TIMER_FIELDS = 6,
  SSLSS_AT_PREVIOUS_DISPOSITION = 7,
  SSLSS_AT_RECOVERY = 8,
  SSLSS_AT_FAILED_RECOVERY = 9
};

typedef struct sslsshelper {
  sslsscallback callback;
  u32 timeout;
  u32 checkpoint;
  void* node; /**< the last sound node that it visited */
  sslssreq request;
  u32 repair_kind; /**< the checkpoint of the fault under repair */
  void* repair_cursor;
  u32 last_answer;
  u32 pending; /**< the request is to be served again */
} sslsshelper;

/** Where the helper resumes after a fault. */
typedef struct sslssfault sslssfault;

/** The body of the helper. It frees its sslsshelper, which comes from ssMemMalloc. */
void* sslssthrsig(void* helper);

/** Puts sslsshandler back for every signal that has been registered since the helper started. */
void sslssCheckHandler(void);

/** Serve the current request: an alarm to set, SIGALRM, any other signal. */
void sslssHelperalck(sslsshelper* helper);
void sslssHelpertehdlr(sslsshelper* helper, i32 signal, void* info, void* interrupted);
void sslssHelperAsynchHdlr(sslsshelper* helper, i32 signal, void* info, void* interrupted);

/** Tells the host of an event, and keeps or obeys its answer. */
void sslssHelperNotify(sslsshelper* helper, i32 event, void* argument);

/** The helper's handler of its own faults, whose context is an sslssfault. It does not return. */
void sslssHelperHandler(i32 signal, void* fault, u32* pass_on);

/** Repairs the list that the helper was following, or drops its request, if the host has asked for a repair. */
void sslssHelperRecovery(sslssfault* fault);

/* ---- Several copies of the service in one process ---- */

enum {
  SSLSS_FUNC_REGHDLR = 0,
  SSLSS_FUNC_MODHDLR = 1,
  SSLSS_FUNC_SUSPEND = 2,
  SSLSS_FUNC_UNREGHDLR = 3,
  SSLSS_FUNC_ALCK = 4,
  SSLSS_FUNC_INIT = 5,
  SSLSS_FUNC_TERM = 6,
  SSLSS_FUNC_COUNT = 7
};

typedef struct sslssfuncent {
  const char* name;
  sslssfunc function;
} sslssfuncent;

extern const sslssfuncent sslssFuncPointers[SSLSS_FUNC_COUNT];

/**
 * The function of that table, or null for an index beyond it. The first name is weak, and the seven operations forward
 * to what its first definition in the process answers, so that one copy owns all signals.
 */
sslssfunc sslssGetMasterFunc(u32 index);
sslssfunc sslssGetMasterFunc_vorcore(u32 index);

VORNIK_API_END
