// An operation of the file registry in progress, and its errors.
#pragma once

#include <cerrno>

#include "lfi.h"
#include "lwsfd.h"

namespace vornik::core {

struct RegistryCall {
  lfihnd* registry;
  u32* mark;

  [[nodiscard]] lfistate& state() const { return *registry->streams->state; }

  /** lfirec sees the low byte of the mark state. */
  [[nodiscard]] u8* mark_byte() const { return reinterpret_cast<u8*>(mark); }

  /** Records an error with one text; returns LFI_FAILURE. */
  i32 fail(u32 error, const char* text, u32 subcode = 0) const {
    lfirec(registry, mark_byte(), error, subcode, LSFTXTP, text, LSFEND);
    return LFI_FAILURE;
  }

  /** The same with errno as the first argument. */
  i32 fail_in_system(u32 error, const char* text) const {
    const i32 number = errno;
    lfirec(registry, mark_byte(), error, 0, LSFSB4, &number, LSFTXTP, text, LSFEND);
    return LFI_FAILURE;
  }

  i32 create_mutex(sltsmx& mutex, const char* operation) const {
    return sltsmxi(state().threads, &mutex) == 0 ? 0 : fail(LFI_ERROR_MUTEX, operation);
  }

  i32 destroy_mutex(sltsmx& mutex, const char* operation) const {
    return sltsmxd(state().threads, &mutex) == 0 ? 0 : fail(LFI_ERROR_MUTEX, operation);
  }
};

enum class RenameResult {
  Renamed,
  Refused,     // both files are as they were
  TargetLost,  // the target is gone, so the source holds the only copy
};

/** slfirn, telling its failures apart. */
RenameResult rename_file(const RegistryCall& call, slfifile* file, const slfiname& from, const slfiname& to);

}  // namespace vornik::core
