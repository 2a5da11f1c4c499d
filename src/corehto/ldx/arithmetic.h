// Moving a date.
#pragma once

#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** ldxads in place. */
Error add_days(ldxdate& date, i32 days, i32 seconds = 0);

/** The Gregorian ldxadm in place. */
Error add_months(ldxdate& date, i32 months);

/** The days from Sunday to the language's first day of the week, through NLS. */
inline i32 first_day_of_week(ldxctx* ctx) {
  i32 first = 0;
  with_nls(ctx, [&] {
    first = first_weekday(ctx->handle, ctx->area);
    return LDX_OK;
  });
  return first;
}

/** Stores a date at once, a failed one too, as the operations leave it, and then raises the error, if any. */
inline void store_then_raise(ldxctx* ctx, ldxdate* out, const ldxdate& date, Error error) {
  *out = date;
  raise_if(ctx, error);
}

/** Asks the handle's user calendar, if it has one, to do an operation; true when it has done it. */
template <class Operation>
bool done_by_user_calendar(ldxctx* ctx, Operation operation) {
  if (!has_user_calendar(ctx->handle)) return false;
  bool done = false;
  with_nls(ctx, [&] {
    done = operation();
    return LDX_OK;
  });
  return done;
}

}  // namespace vornik::date
