// The table by which a sort object names its code.

#include <iterator>

#include "lxcmp.h"

extern "C" const u64 lxsftb_size = std::size(lxsftb);
