// An operation of the package manager in progress, and its errors.
#pragma once

#include "lem.h"
#include "lpm.h"

namespace vornik::core {

inline lpminst& instance_of(const lpmctx* ctx) { return *ctx->holder->instance; }

inline lpmstate& manager_of(const lpmctx* ctx) { return *instance_of(ctx).manager; }

struct PackageCall {
  lpmctx* ctx;
  u8* errflag;

  /** Records an error with one text; returns -1. */
  i32 fail(i32 error, const char* text, i32 subcode = 0) const {
    if (ctx != nullptr && ctx->started == 1) {
      lpmprec(ctx, manager_of(ctx).facility, errflag, error, subcode, LSFTXTP, text, LSFEND);
    }
    return -1;
  }

  /** Runs another service's operation or a package's entry, whose errors join those of the call. */
  template <typename Operation>
  i32 nested(Operation operation) const {
    const u32 depth_before = lwemged(ctx->errors);
    const i32 result = operation();
    lpmpchex(ctx, depth_before, errflag);
    return result;
  }
};

inline bool has_name(const lpmpkg& package, const char* name, u64 length) {
  return package.name_length == length && (length == 0 || __builtin_memcmp(package.name, name, length) == 0);
}

}  // namespace vornik::core
