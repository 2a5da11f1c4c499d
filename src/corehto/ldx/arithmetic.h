// Moving a date.
#pragma once

#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/kept_blocks.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** ldxads in place. */
Error add_days(ldxdate& date, i32 days, i32 seconds = 0);

/** The Gregorian ldxadm in place. */
Error add_months(ldxdate& date, i32 months);

/** A territory's first day of the week, kept with its object. */
struct KeptWeekday : lxdblk {
  i32 first;
};

/** What NLS gives for the first day of the week, asked in a copy of the area, which may be shared. */
i32 asked_first_weekday(ldxctx* ctx);

/** The kept first day of the week of the context's territory, built on first use; null where the table keeps none. */
const KeptWeekday* kept_first_weekday(ldxctx* ctx);

/**
 * The days from Sunday to the language's first day of the week. It is kept with the territory's object, so that it is
 * read without writing the context's area: NLS is asked the first time, and every time where the table keeps nothing.
 */
inline i32 first_day_of_week(ldxctx* ctx) {
  if (ctx->table == nullptr) [[unlikely]] {
    i32 first = 0;
    with_nls(ctx, [&] {
      first = asked_first_weekday(ctx);
      return LDX_OK;
    });
    return first;
  }
  const KeptWeekday* kept = kept_first_weekday(ctx);
  return kept != nullptr ? kept->first : asked_first_weekday(ctx);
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
