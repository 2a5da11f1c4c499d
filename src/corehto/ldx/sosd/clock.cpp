// The current date, from the system clock.
#include <sys/time.h>

#include <ctime>

#include "src/corehto/ldx/context.h"

namespace vornik::date {

Error read_clock(const ldxctx* ctx, ldxdate& now, u32& milliseconds) {
  if (ctx->fixed_date.year != 0) {
    now = ctx->fixed_date;
    milliseconds = 0;
    return LDX_OK;
  }
  timeval clock{};
  tm local{};
  if (gettimeofday(&clock, nullptr) != 0 || localtime_r(&clock.tv_sec, &local) == nullptr) return LDX_ERROR_CLOCK;
  now = {.year = static_cast<i16>(local.tm_year + 1900),
         .month = static_cast<u8>(local.tm_mon + 1),
         .day = static_cast<u8>(local.tm_mday),
         .hour = static_cast<u8>(local.tm_hour),
         .minute = static_cast<u8>(local.tm_min),
         .second = static_cast<u8>(local.tm_sec),
         .filler = 0};
  milliseconds = static_cast<u32>(clock.tv_usec / 1000);
  return LDX_OK;
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" void sldxgd(ldxctx* ctx, ldxdate* out, u32* milliseconds) {
  if (const Error error = read_clock(ctx, *out, *milliseconds)) ctx->callback(ctx, error);
}
