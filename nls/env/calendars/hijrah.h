#pragma once

#include <optional>

#include "lxe.h"

namespace vornik::nls {

/** The record of a Hijrah year, from 1, in the calendar's cycle; null for a calendar without one. */
const lxeyear* year_in_cycle(const lxecdesc& calendar, i32 year);

/** The length of the month of a Hijrah date if a deviation sets it, and 0 if that month does not convert or its era
 * file cannot be loaded now. */
std::optional<i32> deviating_month_length(const lxhnd* handle, const ldxdate& date, lxglo* area);

}  // namespace vornik::nls
