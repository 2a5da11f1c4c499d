// The order of the scripts in a UCA sort, as ICU's collator for its locale puts them.
#pragma once

#include "tools/nlsdata/uca/collation_table.h"

namespace vornik::nlsdata {

/**
 * Moves the scripts that the locale's collation names to the front, in its order, after the spaces, punctuation,
 * symbols and digits; the other scripts follow in the default order. Ideographs that `order_ideographs` listed move
 * with Han; those it did not list keep their implicit weights, after every script.
 */
void order_scripts(CollationTable& table, const char* locale);

}  // namespace vornik::nlsdata
