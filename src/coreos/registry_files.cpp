// The operating-system side of the file registry.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "lfi.h"
#include "src/corehl/files/registry_call.h"
#include "src/support/heap.h"
#include "ssosw.h"

namespace vornik::core {
namespace {

constexpr u32 kUnknownStream = 3;

/** Whether removing the target could let a failed rename succeed. Keeps errno. */
bool target_is_obstacle(const slfiname& from) {
  const int reason = errno;
  struct stat status {};
  // ENOTDIR may just as well be about the source's path.
  const bool obstacle = (reason == EEXIST || reason == ENOTDIR || reason == EBUSY) && lstat(from.name, &status) == 0;
  errno = reason;
  return obstacle;
}

}  // namespace

RenameResult rename_file(const RegistryCall& call, slfifile* file, const slfiname& from, const slfiname& to) {
  if (std::rename(from.name, to.name) == 0) return RenameResult::Renamed;
  if (!target_is_obstacle(from) || unlink(to.name) != 0) {
    call.fail_in_system(LFI_ERROR_REMOVE, "slfirn");
    return RenameResult::Refused;
  }
  if (std::rename(from.name, to.name) == 0) return RenameResult::Renamed;
  slficf(call.registry, file, &from, &to, call.mark);
  return RenameResult::TargetLost;
}

}  // namespace vornik::core

using namespace vornik;
using namespace vornik::core;

extern "C" slfifile* slfigf(lfihnd* registry, i32 kind, u32* mark) {
  const RegistryCall call{registry, mark};
  if (kind < LFI_STDIN || kind > LFI_STDERR) {
    call.fail(LFI_ERROR_INTERNAL, "slfigf", kUnknownStream);
    return nullptr;
  }
  auto* file = create<slfifile>();
  if (file == nullptr) {
    call.fail(LFI_ERROR_NO_MEMORY, "slfigf");
    return nullptr;
  }
  FILE* const streams[] = {stdin, stdout, stderr};
  file->stream = streams[kind - LFI_STDIN];
  file->is_stream = 1;
  return file;
}

extern "C" i32 slficl(lfihnd* registry, slfifile* file, u32* mark) {
  const RegistryCall call{registry, mark};
  if (file->is_stream != 0) {
    return ssOswFclose(file->stream) == 0 ? 0 : call.fail_in_system(LFI_ERROR_CLOSE_STREAM, "slficl");
  }
  const bool closed = ssOswClose(static_cast<i32>(file->descriptor)) == 0;
  return closed ? 0 : call.fail_in_system(LFI_ERROR_CLOSE_DESCRIPTOR, "slficl");
}

extern "C" i32 slfiff(lfihnd* /*registry*/, slfifile* file, u32* /*mark*/) {
  if (file != nullptr && file->owned_block != nullptr) ssMemFree(file->owned_block);
  destroy(file);
  return 0;
}

extern "C" i32 slfifn(lfihnd* /*registry*/, slfiname* name, u32* /*mark*/) {
  if (name != nullptr) destroy(name->name);
  destroy(name);
  return 0;
}

extern "C" i32 slfifp(lfihnd* /*registry*/, slfipath* names, u32* /*mark*/) {
  while (names != nullptr) {
    destroy(names->name);
    destroy(std::exchange(names, names->next));
  }
  return 0;
}

extern "C" i32 slfirf(lfihnd* registry, const slfiname* name, u32* mark) {
  return unlink(name->name) == 0 ? 0 : RegistryCall{registry, mark}.fail_in_system(LFI_ERROR_REMOVE, "slfirf");
}

extern "C" i32 slfirn(lfihnd* registry, slfifile* file, const slfiname* from, const slfiname* to, u32* mark) {
  return rename_file({registry, mark}, file, *from, *to) == RenameResult::Renamed ? 0 : LFI_FAILURE;
}

extern "C" i32 slficf(lfihnd* registry, slfifile* /*file*/, const slfiname* /*from*/, const slfiname* /*to*/,
                      u32* mark) {
  lfirec(registry, RegistryCall{registry, mark}.mark_byte(), LFI_ERROR_NO_COPY, 0, LSFEND);
  return LFI_FAILURE;
}
