// Packs the order of a UCA sort into the sub-tables of its object.
#pragma once

#include "tools/nlsdata/sort_writer.h"
#include "tools/nlsdata/uca/collation_table.h"

namespace vornik::nlsdata {

/** Makes `sort` a UCA sort of that order; its other options and its defaults are the caller's to set. */
void write_tables(const CollationTable& table, SortBuilder& sort);

}  // namespace vornik::nlsdata
