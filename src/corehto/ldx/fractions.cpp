// Days and months with a fraction, as NUMBERs. All intermediate values are length-prefixed.
#include "lnx.h"
#include "src/corehto/ldx/arithmetic.h"
#include "src/corehto/ldx/calendar.h"

extern "C" const u8 ldxsid[4] = {3, 195, 9, 65};

namespace vornik::date {
namespace {

constexpr u8 ldxsbmc[] = {4, 196, 3, 68, 85};  // 2678400, the seconds of 31 days
constexpr u8 ldxftdp5[] = {2, 192, 51};        // 0.5
constexpr u8 ldxftdn5[] = {3, 63, 51, 102};    // -0.5

using Number = std::array<u8, LNX_MAX_LENGTH + 1>;

void store_integer(i32 value, u8* out, u64* length) { lnxmin(&value, sizeof value, LNX_SIGNED, out, length); }

Number number_of(i32 value) {
  Number number;
  store_integer(value, number.data(), nullptr);
  return number;
}

/** A unit of time as a count of seconds, and as the NUMBER of that count. */
struct Unit {
  i64 seconds;
  const u8* number;
};

constexpr Unit kMonthOf31Days{i64{31} * kSecondsPerDay, ldxsbmc};
constexpr Unit kDay{kSecondsPerDay, ldxsid};

/**
 * whole + seconds / unit, rounded once from the exact value: the seconds of the whole units and the odd ones are
 * counted exactly, then divided. A null `length` makes the result length-prefixed.
 */
void store_mixed_number(i32 whole, i32 seconds, Unit unit, u8* out, u64* length) {
  if (seconds == 0) return store_integer(whole, out, length);
  const i64 all_seconds = whole * unit.seconds + seconds;  // within 2^31 units of at most 2^22 seconds
  Number counted;
  lnxmin(&all_seconds, sizeof all_seconds, LNX_SIGNED, counted.data(), nullptr);
  lnxdiv(counted.data(), 0, unit.number, 0, out, length);
}

/** What lies between two dates beyond whole months. */
i32 odd_seconds(const ldxdate& later, const ldxdate& earlier) {
  if (later.day == earlier.day || (is_last_day_of_month(later) && is_last_day_of_month(earlier))) return 0;
  return (later.day - earlier.day) * kSecondsPerDay + seconds_of_day(later) - seconds_of_day(earlier);
}

u64 ldxsbmwork(ldxctx* ctx, u8* out, const ldxdate& later, const ldxdate& earlier, bool prefixed) {
  u64 length = 0;
  Number counted;
  const auto count_in_calendar = [&] {
    u8 handled = 0;
    length = lxesbm(ctx->handle, counted.data(), &later, &earlier, &handled, ctx->area);
    return handled != 0;
  };
  if (done_by_user_calendar(ctx, count_in_calendar)) {
    lnxcopy(counted.data(), length, out, prefixed ? nullptr : &length);
    return length;
  }
  const i32 months = (later.year - earlier.year) * kMonthsPerYear + later.month - earlier.month;
  store_mixed_number(months, odd_seconds(later, earlier), kMonthOf31Days, out, prefixed ? nullptr : &length);
  return prefixed ? 0 : length;
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" u64 ldxsbm(ldxctx* ctx, u8* number, const ldxdate* later, const ldxdate* earlier) {
  return ldxsbmwork(ctx, number, *later, *earlier, false);
}

extern "C" u64 ldxsbml(ldxctx* ctx, u8* number, const ldxdate* later, const ldxdate* earlier) {
  return ldxsbmwork(ctx, number, *later, *earlier, true);
}

extern "C" u64 ldxdyf(ldxctx* /*ctx*/, const ldxjday* in, u8* number) {
  u64 length = 0;
  store_mixed_number(in->day, in->seconds, kDay, number, &length);
  return length;
}

extern "C" void ldxdyfl(ldxctx* /*ctx*/, const ldxjday* in, u8* number) {
  store_mixed_number(in->day, in->seconds, kDay, number, nullptr);
}

extern "C" i32 ldxftd(ldxctx* /*ctx*/, const u8* number, i64 length, ldxjday* out) {
  const auto size = static_cast<u64>(length);
  const u8* half = lnxsgn(number, size) < 0 ? ldxftdn5 : ldxftdp5;
  lnxsni(number, size, &out->day, sizeof out->day, LNX_SIGNED);
  Number seconds;
  lnxsub(number, size, number_of(out->day).data(), 0, seconds.data(), nullptr);
  lnxmul(seconds.data(), 0, ldxsid, 0, seconds.data(), nullptr);
  lnxadd(seconds.data(), 0, half, 0, seconds.data(), nullptr);
  return lnxsni(seconds.data(), 0, &out->seconds, sizeof out->seconds, LNX_SIGNED);
}
