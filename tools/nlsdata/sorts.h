// The sorts other than those of the Unicode Collation Algorithm, by the way they work.
#pragma once

#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

/** Ids from 1. */
DataObjects monolingual_sorts();

/** Ids from 200. */
DataObjects multilingual_sorts();

}  // namespace vornik::nlsdata
