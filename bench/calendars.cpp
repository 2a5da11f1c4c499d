// Converting dates to and from the calendars that have months of their own.

#include <unicode/calendar.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/harness.h"
#include "lxe.h"
#include "tests/support/nls.h"

namespace vornik::bench {
namespace {

constexpr size_t kDates = 1024;
// The Julian day number of 1 January 1970, which turns a count of days since 1970 into the day
// that ldxjday holds.
constexpr i32 kDayOf1970 = 2440588;

struct Sample {
  UDate instant;
  ldxdate gregorian{};
  ldxdate own{};
};

// The seed is fixed, so each calendar is timed on the same dates. They run from 1901 to 2093, that
// is from 25000 days before 1970 to 45000 after.
std::vector<Sample> samples(const lxhnd& handle, test::Nls& nls) {
  std::mt19937 random(1);
  std::vector<Sample> all(kDates);
  for (Sample& sample : all) {
    const i32 days = std::uniform_int_distribution(-25000, 45000)(random);
    const ldxjday day{kDayOf1970 + days, 0};
    i32 era = 0;
    // The product needs a double: 45000 days are 3,888,000,000,000 ms, far beyond 32 bits.
    sample.instant = days * double{U_MILLIS_PER_DAY};
    ldxdfd(nullptr, &day, &sample.gregorian);
    // own is derived from gregorian, so the lxeu2g row starts from dates that exist in the
    // calendar.
    lxeg2u(&handle, &sample.own, &sample.gregorian, &era, nls);
  }
  return all;
}

void compare_calendar(const Table& table, test::Nls& nls, const std::string& name, const char* locale) {
  lxhnd handle = nls.handle(".AL32UTF8");
  nls.set(handle, LX_ITEM_CALENDAR, name);
  const std::vector<Sample> all = samples(handle, nls);
  UErrorCode error = U_ZERO_ERROR;
  // The instants fall on midnight GMT, so a zone west of it would make the peer show the day
  // before.
  const std::unique_ptr<icu::Calendar> peer(icu::Calendar::createInstance(*icu::TimeZone::getGMT(), locale, error));
  const auto row = [&](const char* function) { return Row{function + (", " + name), "ICU Calendar", 2.0, kDates}; };
  ldxdate out;
  i32 era = LXE_NO_ERA;

  table.compare(
      row("lxeg2u"),
      [&] {
        for (const Sample& sample : all) keep(lxeg2u(&handle, &out, &sample.gregorian, &era, nls));
      },
      [&] {
        for (const Sample& sample : all) {
          // setTime stores the instant and the first get works out the fields, so both belong in
          // the timed loop.
          peer->setTime(sample.instant, error);
          keep(peer->get(UCAL_EXTENDED_YEAR, error) + peer->get(UCAL_MONTH, error) + peer->get(UCAL_DATE, error));
        }
      });
  table.compare(
      row("lxeu2g"),
      [&] {
        for (const Sample& sample : all) keep(lxeu2g(&handle, &out, &sample.own, &era, nls));
      },
      [&] {
        for (const Sample& sample : all) {
          // ICU counts months from 0, and getTime does the conversion that set leaves pending.
          peer->set(sample.own.year, sample.own.month - 1, sample.own.day);
          keep(peer->getTime(error));
        }
      });
}

}  // namespace

VORNIK_BENCHMARKS(calendars) {
  test::Nls nls;
  compare_calendar(table, nls, "Persian", "en@calendar=persian");
  compare_calendar(table, nls, "Arabic Hijrah", "en@calendar=islamic-civil");
  compare_calendar(table, nls, "Ethiopian", "en@calendar=ethiopic");
}

}  // namespace vornik::bench
