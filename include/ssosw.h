/*
 * The system-call wrappers. The library opens and closes resources only through the ssOsw names, which are weak: a host
 * that defines them puts its own layer under the whole library. Each passes its arguments to the call it is named for
 * and returns that call's result. The ss_osw names are the library's own definitions, which a replacement may call.
 */
#pragma once

#include <pthread.h>
#include <stdio.h>

#include "vortypes.h"

VORNIK_API_BEGIN

/* X(result, replaceable name, own name, parameters) */
#define SSOSW_WRAPPERS(X)                                                                      \
  X(i32, ssOswPipe, ss_osw_wpipe, (i32 descriptors[2]))                                        \
  X(FILE*, ssOswPopen, ss_osw_wpopen, (const char* command, const char* mode))                 \
  X(i32, ssOswPclose, ss_osw_wpclose, (FILE * stream))                                         \
  X(i32, ssOswOpen, ss_osw_wopen, (const char* path, i32 flags, ...))                          \
  X(i32, ssOswCreat, ss_osw_wcreat, (const char* path, u32 mode))                              \
  X(i32, ssOswClose, ss_osw_wclose, (i32 descriptor))                                          \
  X(FILE*, ssOswFopen, ss_osw_wfopen, (const char* path, const char* mode))                    \
  X(FILE*, ssOswFdopen, ss_osw_wfdopen, (i32 descriptor, const char* mode))                    \
  X(FILE*, ssOswFreopen, ss_osw_wfreopen, (const char* path, const char* mode, FILE* stream))  \
  X(i32, ssOswFclose, ss_osw_wfclose, (FILE * stream))                                         \
  X(i32, ssOswDup, ss_osw_wdup, (i32 descriptor))                                              \
  X(i32, ssOswDup2, ss_osw_wdup2, (i32 descriptor, i32 copy))                                  \
  X(i32, ssOswSocket, ss_osw_wsocket, (i32 domain, i32 type, i32 protocol))                    \
  /* An empty hook for the host. */                                                            \
  X(void, ssOswRecvSockFd, ss_osw_wrecvsockfd, (void))                                         \
  /* Linux has no event ports: -1 with ENOSYS. */                                              \
  X(i32, ssOswPortCreate, ss_osw_wport_create, (void))                                         \
  X(void*, ssOswDlopen, ss_osw_wdlopen, (const char* file, i32 mode))                          \
  X(i32, ssOswDlclose, ss_osw_wdlclose, (void* library))                                       \
  X(i32, ssOswPthread_mutex_lock, ss_osw_wpthread_mutex_lock, (pthread_mutex_t * mutex))       \
  X(i32, ssOswPthread_mutex_trylock, ss_osw_wpthread_mutex_trylock, (pthread_mutex_t * mutex)) \
  X(i32, ssOswPthread_mutex_unlock, ss_osw_wpthread_mutex_unlock, (pthread_mutex_t * mutex))

SSOSW_WRAPPERS(VORNIK_DECLARE_WRAPPER)

VORNIK_API_END
