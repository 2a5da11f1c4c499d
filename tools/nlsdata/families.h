// The families of objects that are shipped. Each is built in files of its own, in any order of ids.
#pragma once

#include "tools/nlsdata/data_object.h"

namespace vornik::nlsdata {

/** The character sets, the built-in composite ones (without bytes) included. */
DataObjects charset_objects();

/** The monolingual and multilingual sorts and those implemented in code. */
DataObjects sort_objects();

/** The sorts of the Unicode Collation Algorithm. */
DataObjects uca_objects();

/** CASE_FOLDING and BINARY_AI. */
DataObjects mapping_objects();

/** The languages and territories, which name their default character sets and sorts among `others`. */
DataObjects locale_objects(const DataObjects& others);

}  // namespace vornik::nlsdata
