// Making and releasing the objects of the file registry.
#include <cstring>

#include "lfi.h"
#include "src/corehl/files/registry_call.h"
#include "src/support/heap.h"

namespace vornik::core {
namespace {

constexpr u64 kStreamBufferSize = 32768;

bool flush(const RegistryCall& call, lfiflusher* flusher) {
  return flusher == nullptr || flusher->flush(call.registry, flusher, call.mark, flusher) != LFI_FAILURE;
}

/** False when some of the content may not have reached the file. */
bool flush_and_close(const RegistryCall& call, const lfifile& file) {
  bool complete = true;
  const auto check = [&](bool succeeded, const char* step) {
    if (succeeded) return;
    call.fail(LFI_ERROR_CLOSING, step);
    complete = false;
  };
  if ((file.flags & LFI_FILE_BUFFERED) != 0) {
    file.buffer->state = static_cast<u16>((file.buffer->state & ~LFI_BUFFER_OPEN) | LFI_BUFFER_CLOSED);
    check(flush(call, file.flusher), "lfibfr()");
  }
  check(file.os_file == nullptr || slficl(call.registry, file.os_file, call.mark) == 0, "slficl()");
  return complete;
}

/** Gives a complete temporary file its final name. One that does not get it is removed, unless it is the only copy. */
bool settle_temporary(const RegistryCall& call, const lfifile& file, bool complete) {
  if (complete) {
    if (file.buffer == nullptr || file.buffer->final_name == nullptr) return false;
    const RenameResult result = rename_file(call, file.os_file, *file.temporary_name, *file.buffer->final_name);
    if (result != RenameResult::Refused) return result == RenameResult::Renamed;
  }
  slfirf(call.registry, file.temporary_name, call.mark);
  return false;
}

/** The last steps of every release. */
template <typename Object>
i32 free_object(const RegistryCall& call, Object* object, const char* operation) {
  if (call.destroy_mutex(object->mutex, operation) != 0) return LFI_FAILURE;
  destroy(object);
  return 0;
}

i32 release_path(const RegistryCall& call, lfipath* path) {
  if (path == nullptr) return call.fail(LFI_ERROR_NULL_ARGUMENT, "lfifpo()");
  if (path->is_private != 1 && lfillre(call.registry, &call.state().paths, &path->link, call.mark) != 0) {
    return call.fail(LFI_ERROR_STEP_FAILED, "lfifpo()");
  }
  slfifp(call.registry, path->names, call.mark);
  return free_object(call, path, "lfifpo()");
}

}  // namespace

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" lfistream* lfiostd(lfihnd* registry, i32 kind, u32* mark) {
  constexpr const char* kNames[] = {"LFISTDIN", "LFISTDOUT", "LFISTDERR"};
  const RegistryCall call{registry, mark};
  slfifile* os_file = slfigf(registry, kind, mark);
  if (os_file == nullptr) return nullptr;
  auto* stream = create<lfistream>();
  if (stream == nullptr) call.fail(LFI_ERROR_NO_MEMORY, "lfiostd()");
  if (stream == nullptr || call.create_mutex(stream->mutex, "lfiostd()") != 0) {
    slfiff(registry, os_file, mark);
    destroy(stream);
    return nullptr;
  }
  stream->flags = LFI_FILE_BUFFERED | LFI_FILE_STANDARD;
  stream->os_file = os_file;
  stream->access = kind == LFI_STDIN ? LFI_ACCESS_READ : LFI_ACCESS_WRITE;
  stream->format = 1;
  stream->open_flags = kind == LFI_STDIN ? LFI_OPEN_INPUT : LFI_OPEN_OUTPUT;
  stream->buffer_size = kStreamBufferSize;
  std::strncpy(stream->name, kNames[kind - LFI_STDIN], sizeof stream->name - 1);
  stream->is_open = 1;
  return stream;
}

extern "C" i32 lficstd(lfihnd* registry, lfistream* stream, u32* mark) {
  const RegistryCall call{registry, mark};
  const bool flushed = flush(call, stream->flusher);
  slfiff(registry, std::exchange(stream->os_file, nullptr), mark);
  return free_object(call, stream, "lficstd()") == 0 && flushed ? 0 : LFI_FAILURE;
}

extern "C" i32 lfiboot(lfihnd* registry, lfistreams* streams, u32* mark) {
  i32 kind = LFI_STDIN;
  for (lfistream*& stream : streams->standard) stream = lfiostd(registry, kind++, mark);
  for (const lfistream* stream : streams->standard) {
    if (stream != nullptr) continue;
    lficlean(registry, streams, mark);
    return LFI_FAILURE;
  }
  return 0;
}

extern "C" i32 lficlean(lfihnd* registry, lfistreams* streams, u32* mark) {
  i32 result = 0;
  for (lfistream*& stream : streams->standard) {
    if (stream != nullptr && lficstd(registry, std::exchange(stream, nullptr), mark) != 0) result = LFI_FAILURE;
  }
  return result;
}

extern "C" i32 lficls(lfihnd* registry, lfifile* file) {
  u32 mark = 0;
  const RegistryCall call{registry, &mark};
  if (file == nullptr) return call.fail(LFI_ERROR_NULL_ARGUMENT, "lficls()");
  if ((file->flags & LFI_FILE_STANDARD) != 0) return 0;
  if (lfillre(registry, &call.state().files, &file->link, &mark) != 0) return call.fail(LFI_ERROR_CLOSING, "lfillre()");

  bool complete = flush_and_close(call, *file);
  if ((file->mode & LFI_MODE_TEMPORARY) != 0) complete = settle_temporary(call, *file, complete);
  slfifn(registry, file->temporary_name, &mark);
  slfiff(registry, file->os_file, &mark);
  return free_object(call, file, "lficls()") == 0 && complete ? 0 : LFI_FAILURE;
}

extern "C" i32 lfifno(lfihnd* registry, lfiname* name) {
  u32 mark = 0;
  const RegistryCall call{registry, &mark};
  if (name == nullptr) return call.fail(LFI_ERROR_NULL_ARGUMENT, "lfifno()");
  if (lfillre(registry, &call.state().names, &name->link, &mark) != 0) {
    return call.fail(LFI_ERROR_STEP_FAILED, "lfifno()");
  }
  const bool owns_path =
      name->path != nullptr && ((name->flags & LFI_NAME_OWNS_PATH) != 0 || name->path->is_private == 1);
  const bool path_released = !owns_path || release_path(call, name->path) == 0;
  for (void* block : name->owned_blocks) {
    if (block != nullptr) ssMemFree(block);
  }
  slfifn(registry, name->os_name, &mark);
  return free_object(call, name, "lfifno()") == 0 && path_released ? 0 : LFI_FAILURE;
}

extern "C" i32 lfifpo(lfihnd* registry, lfipath* path) {
  u32 mark = 0;
  return release_path({registry, &mark}, path);
}
