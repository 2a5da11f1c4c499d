// How the package manager records errors.
#include "lpm.h"
#include "src/corehl/errors/recorder.h"

using namespace vornik;
using namespace vornik::core;

extern "C" void lpmprec(lpmctx* ctx, lwemfac* facility, u8* errflag, i32 error, i32 subcode, ...) {
  if (ctx->started != 1) return;
  va_list arguments;
  va_start(arguments, subcode);
  record_error({ctx->errors, facility, static_cast<u32>(error), static_cast<u32>(subcode)}, errflag, arguments);
  va_end(arguments);
}

extern "C" void lpmpce(lpmctx* ctx) {
  if (ctx->started == 0) lwemdtm(ctx->errors);
}

extern "C" void lpmpchex(lpmctx* ctx, u32 depth_before, u8* errflag) {
  if (ctx->started == 1) adopt_frames(ctx->errors, depth_before, errflag);
}
