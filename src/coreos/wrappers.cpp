/*
 * Forwards allocation, file, descriptor, socket, library-loading and mutex calls to the C library,
 * and gives the listed wrappers a second, weak name. A program that defines the weak name itself
 * replaces the wrapper at link time, while the wrapper's own name still reaches the C library. The
 * last two functions allocate and free through the ssMem layer instead.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ssmem.h"
#include "ssosw.h"

extern "C" {

void* ss_mem_walc(u64 size) { return std::malloc(size); }
void ss_mem_wfre(void* block) { std::free(block); }
void* ss_mem_wcalloc(u64 count, u64 size) { return std::calloc(count, size); }
void* ss_mem_wrealloc(void* block, u64 size) { return std::realloc(block, size); }
char* ss_mem_wstrdup(const char* text) { return strdup(text); }

i32 ss_osw_wpipe(i32 descriptors[2]) { return pipe(descriptors); }
FILE* ss_osw_wpopen(const char* command, const char* mode) { return popen(command, mode); }
i32 ss_osw_wpclose(FILE* stream) { return pclose(stream); }
i32 ss_osw_wcreat(const char* path, u32 mode) { return creat(path, mode); }
i32 ss_osw_wclose(i32 descriptor) { return close(descriptor); }
FILE* ss_osw_wfopen(const char* path, const char* mode) { return std::fopen(path, mode); }
FILE* ss_osw_wfdopen(i32 descriptor, const char* mode) { return fdopen(descriptor, mode); }
FILE* ss_osw_wfreopen(const char* path, const char* mode, FILE* stream) { return std::freopen(path, mode, stream); }
i32 ss_osw_wfclose(FILE* stream) { return std::fclose(stream); }
i32 ss_osw_wdup(i32 descriptor) { return dup(descriptor); }
i32 ss_osw_wdup2(i32 descriptor, i32 copy) { return dup2(descriptor, copy); }
i32 ss_osw_wsocket(i32 domain, i32 type, i32 protocol) { return socket(domain, type, protocol); }
void ss_osw_wrecvsockfd() {}
void* ss_osw_wdlopen(const char* file, i32 mode) { return dlopen(file, mode); }
i32 ss_osw_wdlclose(void* library) { return dlclose(library); }
i32 ss_osw_wpthread_mutex_lock(pthread_mutex_t* mutex) { return pthread_mutex_lock(mutex); }
i32 ss_osw_wpthread_mutex_trylock(pthread_mutex_t* mutex) { return pthread_mutex_trylock(mutex); }
i32 ss_osw_wpthread_mutex_unlock(pthread_mutex_t* mutex) { return pthread_mutex_unlock(mutex); }

i32 ss_osw_wopen(const char* path, i32 flags, ...) {
  // Only these flags come with a third argument, and reading one that was not passed is undefined.
  // O_TMPFILE shares a bit with O_DIRECTORY, so its whole pattern must match; a plain directory
  // open would otherwise seem to carry a mode.
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = creates ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return open(path, flags, mode);
}

// Fails as a system call would, with -1 and errno set.
i32 ss_osw_wport_create() {
  errno = ENOSYS;
  return -1;
}

// An alias must name a symbol defined in the same translation unit, so the wrappers belong here,
// and with C linkage so that their names are not mangled.
#define DEFINE_REPLACEABLE(result, replaceable, own, parameters) \
  __attribute__((weak, alias(#own))) result replaceable parameters;
SSMEM_WRAPPERS(DEFINE_REPLACEABLE)
SSOSW_WRAPPERS(DEFINE_REPLACEABLE)

void* slwmmgetmem(sltsctx* threads, const u64* size, u32 /*flags*/) {
  return threads == nullptr ? nullptr : ssMemMalloc(*size);
}

// Without a context the block is not freed and stays with the caller.
i32 slwmmputmem(sltsctx* threads, void* block, u32 /*flags*/) {
  if (threads == nullptr) return -1;
  ssMemFree(block);
  return 0;
}

}  // extern "C"
