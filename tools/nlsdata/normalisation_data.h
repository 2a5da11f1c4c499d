// The two sub-tables of AL16UTF16 that hold Unicode's normalisation data.
#pragma once

#include "tools/nlsdata/bytes.h"

namespace vornik::nlsdata {

/** For kCombiningClassSlot. */
Bytes combining_class_table();

/** For kNormalisationSlot: the decompositions, then the composition trie. */
Bytes normalisation_table();

}  // namespace vornik::nlsdata
