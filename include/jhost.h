/*
 * What the Java natives ask of their host. A host gives each thread a JNI function table that is longer than the
 * standard one, has GetNlsObject at JHOST_NLS_ENTRY and jhost_mark in its reserved entry JHOST_MARK_ENTRY;
 * libvornikhost.so does that for a stock virtual machine. On a table without the mark, which a virtual machine that
 * runs no host gives, the natives that need the host fail with their error result.
 */
#pragma once

#include "ldx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/** Counted from 0, the four reserved entries of the standard table included. */
enum { JHOST_NLS_ENTRY = 240 };

/** The reserved entry of the standard table that marks a host's table: a virtual machine leaves it null. */
enum { JHOST_MARK_ENTRY = 3 };

/** What a host's table holds at JHOST_MARK_ENTRY: the address of this text. */
extern const char jhost_mark[];

/** The requests. The natives only read what they get, and the host keeps it unchanged while a native runs. */
enum {
  JHOST_LANGUAGE_HANDLE = 1, /**< the current lxhnd */
  JHOST_NLS_AREA = 2,        /**< an initialised lxglo */
  JHOST_DATE_CONTEXT = 3     /**< a begun ldxctx with a handle and an initialised area */
};

/** `env` is the calling thread's JNIEnv. A null answer makes the native fail with its error result. */
typedef void* (*GetNlsObject)(void* env, i32 request);

/** The error callback of the DATE natives: throws "ldx" on the lehctx that is the context's callback argument. */
void jldx_err(ldxctx* ctx, i32 error);

VORNIK_API_END
