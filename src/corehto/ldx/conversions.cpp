// Between the three representations of a date, and the weeks of a day.
#include "src/corehto/ldx/arithmetic.h"
#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/external_date.h"
#include "src/corehto/ldx/locale.h"
#include "src/support/exported_table.h"

VORNIK_DEFINE_TABLE(ldxdom, vornik::date::kDaysBeforeMonth);

using namespace vornik::date;

extern "C" void ldxeti(ldxctx* /*ctx*/, const ldxextdate* in, ldxdate* out) { *out = to_internal(*in); }

extern "C" void ldxite(ldxctx* /*ctx*/, const ldxdate* in, ldxextdate* out) { store_external(*in, *out); }

extern "C" i32 ldxctj(ldxctx* /*ctx*/, i32 year, i32 month, i32 day) { return day_number(year, month, day); }

/** Years above 9999 are kept in 16 bits: the calendars that call this check the range themselves. */
extern "C" void ldxjtc(ldxctx* ctx, i32 day_number, i16* year, u8* month, u8* day) {
  if (day_number < 1) return ldxerr(ctx, LDX_ERROR_JULIAN_DAY);
  ldxdate date{};
  set_day_number(date, day_number);
  *year = date.year;
  *month = date.month;
  *day = date.day;
}

extern "C" void ldxdyc(ldxctx* ctx, i32 year, i32 day_of_year, u8* month, u8* day) {
  const ldxdate date = on_day_of_year(ldxdate{}, static_cast<i16>(year), static_cast<u32>(day_of_year));
  if (is_missing_leap_day(static_cast<i16>(year), day_of_year)) return ldxerr(ctx, LDX_ERROR_DAY_OF_YEAR);
  *month = date.month;
  *day = date.day;
}

extern "C" void ldxdtd(ldxctx* /*ctx*/, const ldxdate* in, ldxjday* out) {
  *out = {day_number(*in), seconds_of_day(*in)};
}

/** A pair outside the dates that exist is refused: its date would have a wrapped year or an hour of 24. */
extern "C" void ldxdfd(ldxctx* ctx, const ldxjday* in, ldxdate* out) {
  const ldxjday moment = *in;
  ldxdate date{};
  if (moment.day < 1 || moment.day > LDX_LAST_DAY) return store_then_raise(ctx, out, date, LDX_ERROR_JULIAN_DAY);
  if (moment.seconds < 0 || moment.seconds >= kSecondsPerDay)
    return store_then_raise(ctx, out, date, LDX_ERROR_SECONDS_OF_DAY);
  set_day_number(date, moment.day);
  set_seconds_of_day(date, moment.seconds);
  *out = date;
}

namespace vornik::date {

i32 asked_first_weekday(ldxctx* ctx) {
  lxglo area = *ctx->area;
  return first_weekday(ctx->handle, &area);
}

// A territory without a day to give keeps nothing, so that it is asked again.
const KeptWeekday* kept_first_weekday(ldxctx* ctx) {
  return kept_block<KeptWeekday>(ctx->area, ctx->handle->territory, LXD_BLOCK_FIRST_WEEKDAY, 0, [ctx] {
    const i32 first = asked_first_weekday(ctx);
    auto* kept = first >= 1 && first <= kDaysPerWeek ? new_block<KeptWeekday>(LXD_BLOCK_FIRST_WEEKDAY, 0) : nullptr;
    if (kept != nullptr) kept->first = first;
    return kept;
  });
}

}  // namespace vornik::date

extern "C" i32 ldxdow(ldxctx* ctx, i32 day_number) { return weekday_of_day(day_number, first_day_of_week(ctx)); }

extern "C" i32 ldxisw(ldxctx* /*ctx*/, const ldxdate* date) { return iso_week(*date); }

extern "C" i32 ldxisy(ldxctx* /*ctx*/, const ldxdate* date) { return iso_year(*date); }
