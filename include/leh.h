/*
 * Exception frames over setjmp and longjmp. A context and its frames belong to one thread:
 *
 *   lehpinf(&ctx, &frame);
 *   if (setjmp(frame.jump) == 0) {
 *     work_that_may_throw();
 *   } else if (lehpcmp(&ctx, frame.id, "ldx") == 0) {
 *     frame.pending = 0;
 *   }
 *   lehptrf(&ctx, &frame);
 */
#pragma once

#include <setjmp.h>

#include "vortypes.h"

VORNIK_API_BEGIN

typedef struct lehframe {
  struct lehframe* previous;
  jmp_buf jump;
  const char* id; /**< the thrower's pointer, not a copy */
  void* payload;  /**< the frame's own copy, or null */
  u64 payload_length;
  u8 pending;  /**< the handler clears it to accept the exception */
  u8 handling; /**< further throws pass this frame by */
  const char* file;
  u32 line;
} lehframe;

typedef void (*lehthrowhook)(void* argument, const char* id, const void* payload);
typedef void (*lehpanichook)(void* argument, const char* message);

typedef struct lehctx {
  lehthrowhook throw_hook;
  lehpanichook panic_hook;
  void* hook_argument;
  lehframe* top;
  u16 depth;
} lehctx;

/** Begins a context without frames; the hooks may be null. -1 for a null context. */
i32 LehInitialize(lehctx* ctx, lehthrowhook throw_hook, lehpanichook panic_hook, void* hook_argument);

/** Ends a context, which holds no resource. */
void LehTerminate(lehctx* ctx);

/** Pushes a frame. The caller then calls setjmp on its jump buffer. */
void lehpinf(lehctx* ctx, lehframe* frame);

/** Pops the top frame, passing on an exception that is still pending in it. Panics for any other frame. */
void lehptrf(lehctx* ctx, lehframe* frame);

/** 0 when `id` begins with `name`, else -1. */
i32 lehpcmp(lehctx* ctx, const char* id, const char* name);

/**
 * Throws to the innermost frame that is not handling an exception, and panics when there is none. The frame gets a
 * copy of the payload; without memory for it the exception arrives without one.
 */
VORNIK_NORETURN void lehpdt(lehctx* ctx, const char* id, const void* payload, u64 length, const char* file, u32 line);

/** Pops a frame and throws its exception, payload included, outward. Returns only for a null argument. */
void lehpdrt(lehctx* ctx, lehframe* frame);

/** Calls the panic hook, then slzabort. */
VORNIK_NORETURN void lehppcb(lehctx* ctx, const char* message);

VORNIK_API_END
