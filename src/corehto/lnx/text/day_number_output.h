#pragma once

#include "src/corehto/lnx/decimal.h"
#include "src/corehto/lnx/text/text_context.h"

namespace vornik::number {

/** Writes a Julian day number as MM/DD/YY or DD/MM/YY, in the caller's set. False after a date error. */
bool write_day_number(const Decimal& days, bool day_first, const TextContext& context, std::span<u8> room);

}  // namespace vornik::number
