// The current date, from the system clock.
#include <sys/time.h>

#include <ctime>

#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/context.h"

namespace vornik::date {

// Gives the context's fixed date with 0 milliseconds if its year is not 0, and otherwise the local
// time of the system clock; sldxgd passes a failure to the context's callback.
Error read_clock(const ldxctx* ctx, ldxdate& now, u32& milliseconds) {
  if (ctx->fixed_date.year != 0) {
    now = ctx->fixed_date;
    milliseconds = 0;
    return LDX_OK;
  }
  timeval clock{};
  tm local{};
  if (gettimeofday(&clock, nullptr) != 0 || localtime_r(&clock.tv_sec, &local) == nullptr) return LDX_ERROR_CLOCK;
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  now = date_of(local.tm_year + 1900, static_cast<u32>(local.tm_mon + 1), static_cast<u32>(local.tm_mday),
                static_cast<u32>(local.tm_hour), static_cast<u32>(local.tm_min), static_cast<u32>(local.tm_sec));
  // Microseconds are cut, not rounded: 999999 gives 999, never 1000.
  milliseconds = static_cast<u32>(clock.tv_usec / 1000);
  return LDX_OK;
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" void sldxgd(ldxctx* ctx, ldxdate* out, u32* milliseconds) {
  if (const Error error = read_clock(ctx, *out, *milliseconds)) ctx->callback(ctx, error);
}
