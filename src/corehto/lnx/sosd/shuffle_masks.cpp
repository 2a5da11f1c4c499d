// The exported shuffle masks.
#include "src/corehto/lnx/sosd/shuffle_masks.h"

using namespace vornik;
using namespace vornik::number;

VORNIK_DEFINE_TABLE(sslnxloadhimaskarr, kLoadHighMasks);
// Serves a fetch that starts at the 17th digit. A length of 20 has 19 digits, so lanes 15, 14 and
// 13 take bytes 0, 1 and 2, and the rest are cleared.
VORNIK_DEFINE_TABLE(sslnxloadlomaskarr, forward_load_masks(Layout::TopLaneFirst, kLanes));
VORNIK_DEFINE_TABLE(sslnxloadnmaskarr, kLoadEndMasks);
VORNIK_DEFINE_TABLE(sslnxmulloadhimaskarr, forward_load_masks(Layout::MemoryOrder, 0));
VORNIK_DEFINE_TABLE(sslnxmulloadlomaskarr, forward_load_masks(Layout::MemoryOrder, kLanes));
VORNIK_DEFINE_TABLE(sslnxmulloadnmaskarr, end_aligned_load_masks(Layout::MemoryOrder));
VORNIK_DEFINE_TABLE(sslnxshifthimaskarr, kShiftDownMasks);
VORNIK_DEFINE_TABLE(sslnxshiftlomaskarr, kShiftAcrossMasks);
// The opposite direction to kShiftDownMasks: with a shift of 3, lane 5 takes byte 2 and lanes 0 to
// 2 are cleared.
VORNIK_DEFINE_TABLE(sslnxleftshiftmaskarr, make_masks<kMaxShift + 1>([](i32 shift, i32 lane) { return lane - shift; }));
