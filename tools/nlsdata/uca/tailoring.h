// The changes that languages make to the default order.
#pragma once

#include "tools/nlsdata/uca/collation_table.h"

namespace vornik::nlsdata {

/**
 * Applies rules in CLDR's notation, their words separated by blanks: "& x" starts at the text x, "&< x" just before the
 * letter x, and "< y", "<< y" and "<<< y" put y next, with a difference on the first, second or third level.
 */
void apply_rules(CollationTable& table, std::u32string_view rules);

/** Makes the length mark weigh as the vowel before it, and the iteration marks as the kana before them. */
void add_kana_marks(CollationTable& table);

/** Puts the ideographs that ICU's collator of the locale orders in that order, before the other ideographs. */
void order_ideographs(CollationTable& table, const char* locale);

}  // namespace vornik::nlsdata
