// The calendars that differ from the Gregorian one only in counting their years from the start of an era.

#include "nls/env/calendars/conversion.h"
#include "nls/env/calendars/eras.h"

namespace vornik::nls {
namespace {

struct EraStart {
  i32 index;
  i32 first_day;
};

/** Where eras overlap, the later one has the day. */
std::optional<EraStart> era_of_day(const Eras& eras, i32 day) {
  std::optional<EraStart> latest;
  for (i32 index = 0; const auto era = eras.at(index); ++index)
    if (era->holds(day)) latest = {index, era->first_day};
  return latest;
}

/** The Gregorian year that precedes year 1 of an era. */
i32 year_before_era(ldxctx* context, i32 first_day) {
  ldxdate start;
  ldxjtc(context, first_day, &start.year, &start.month, &start.day);
  return start.year - 1;
}

lxgstatus to_era_year(Conversion& conversion) {
  ldxdate& date = conversion.date;
  const Eras eras(conversion.handle, conversion.calendar, conversion.area);
  if (!eras.loaded()) return static_cast<lxgstatus>(conversion.area->status);
  const auto era = era_of_day(eras, day_number(date));
  if (!era) return LX_STATUS_OUTSIDE_ERAS;
  conversion.era = era->index;
  date.year = static_cast<i16>(date.year - year_before_era(conversion.context, era->first_day));
  return LX_STATUS_OK;
}

lxgstatus from_era_year(Conversion& conversion) {
  ldxdate& date = conversion.date;
  const Eras eras(conversion.handle, conversion.calendar, conversion.area);
  if (!eras.loaded()) return static_cast<lxgstatus>(conversion.area->status);
  const auto era = eras.at(conversion.era);
  if (!era) return LX_STATUS_NO_ERA;
  date.year = static_cast<i16>(date.year + year_before_era(conversion.context, era->first_day));
  return era->holds(day_number(date)) ? LX_STATUS_OK : LX_STATUS_OUTSIDE_ERAS;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxecg2i(const lxhnd* handle, ldxdate* out, const ldxdate* in, u32 direction, i32* era, lxglo* area) {
  return convert_date({to_era_year, from_era_year}, handle, out, in, direction, era, area);
}
