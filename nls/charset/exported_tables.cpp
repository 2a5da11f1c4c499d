// The tables that callers can reach by name.

#include <algorithm>
#include <array>
#include <bit>

#include "lxcs.h"
#include "nls/charset/gb18030_ranges.h"
#include "nls/charset/repertoire_object.h"
#include "nls/charset/utf_ebcdic.h"
#include "src/support/exported_table.h"

namespace vornik::nls {
namespace {

constexpr auto terminated_ranges() {
  // The extra element stays zero from the braces, so the copied ranges end in an all-zero entry.
  std::array<lxcgbrange, gb18030::kRangeCount + 1> table{};
  std::ranges::copy(gb18030::four_byte_ranges(), table.begin());
  return table;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik;
using namespace vornik::nls;

VORNIK_DEFINE_TABLE(lxcgbMaping, terminated_ranges());
// Entry 11, binary 1011, is 3.
VORNIK_DEFINE_TABLE(lxcsbm, tabulate<16>([](u32 bits) -> u8 { return std::popcount(bits); }));
// Entry n has its n lowest bits set: entry 0 is 0, entry 3 is 7.
VORNIK_DEFINE_TABLE(lxcsbmr, tabulate<8>([](u32 count) -> u8 { return (1U << count) - 1; }));
// Inverse of the next table: 0xC1 gives 0x41 here, and 0x41 gives 0xC1 there.
VORNIK_DEFINE_TABLE(lxcse2i, utf_ebcdic::kToIntermediate);
VORNIK_DEFINE_TABLE(lxcsi2e, utf_ebcdic::kFromIntermediate);

extern "C" constexpr lxdlwkb_image lxdlwkb = repertoire_object();
