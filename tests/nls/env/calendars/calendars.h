// A date context under a user calendar, with the calendar's own operations in a form that reads well in a table.
#pragma once

#include "lxe.h"
#include "tests/corehto/ldx/dates.h"

namespace vornik::test {

inline constexpr i32 kHijrahEpoch = 1948440;
inline constexpr i32 kEthiopianEpoch = 1724221;

inline ldxdate date_of(i32 day_number) {
  const ldxjday moment{day_number, 0};
  ldxdate value;
  ldxdfd(nullptr, &moment, &value);
  return value;
}

inline i32 day_of(const ldxdate& value) { return ldxctj(nullptr, value.year, value.month, value.day); }

class Calendar : public Dates {
 public:
  explicit Calendar(u16 number, std::string_view set = ".AL32UTF8") : Dates(set, lxetbn[number]->name) {}

  /** Each gives the date or the status, and leaves the date in `result` and its era in `era`. */
  std::string own(const ldxdate& gregorian) { return outcome(lxeg2u(&handle, &result, &gregorian, &era, nls)); }
  std::string gregorian(const ldxdate& own, i32 in_era = LXE_NO_ERA) {
    era = in_era;
    return outcome(lxeu2g(&handle, &result, &own, &era, nls));
  }

  /** Whether a day converts and comes back, with its time and a clear status. Leaves the calendar date in `result`. */
  bool round_trips(i32 day_number) {
    ldxdate start = date_of(day_number);
    start.hour = 23, start.minute = 58, start.second = 59;
    ldxdate back;
    return lxeg2u(&handle, &result, &start, &era, nls) == 1 && nls->status == 0 &&
           lxeu2g(&handle, &back, &result, &era, nls) == 1 && nls->status == 0 && era == LXE_NO_ERA &&
           std::memcmp(&start, &back, sizeof back) == 0;
  }

  i32 month_length(const ldxdate& gregorian) { return lxeldm(&handle, &gregorian, nls); }

  /** Expects every day's date to follow that of the day before, in months as long as lxeldm says. */
  void expect_unbroken_days(i32 first, i32 last) {
    ASSERT_TRUE(round_trips(first));
    const i32 months = lxetbn[handle.calendar]->month_count;
    for (i32 day = first + 1; day <= last; ++day) {
      ldxdate expected = result;
      if (expected.day++ == month_length(date_of(day - 1))) expected.day = 1, ++expected.month;
      if (expected.month > months) expected.month = 1, ++expected.year;
      ASSERT_TRUE(round_trips(day)) << day;
      ASSERT_EQ(show(result), show(expected)) << day;
    }
  }

  ldxdate result{};
  i32 era = 0;

 private:
  std::string outcome(i32 converted) {
    return converted == 1 && nls->status == 0 ? show(result) : "status " + std::to_string(nls->status);
  }
};

}  // namespace vornik::test
