/*
 * Looks up combining classes by binary search and holds the empty tables used when the AL16UTF16
 * data is absent. lxuCvtToCtx binds a handle by storing the set's index and the area;
 * lxu4GCombiningClass then finds the records through both, and an unbound handle yields class 0.
 */
#include "nls/collation/unicode/tables.h"

#include <cstddef>

#include "lxcs.h"

namespace vornik::nls::unicode {
namespace {

struct EmptyTables {
  NormalisationTable decompositions;
  CompositionTable compositions;
  CompositionNode root[NormalisationTable::kPageSize];
};

// Base 0 lies below the threshold of 1, so the zeroed root sends each byte back to state 0 and
// composes nothing.
constexpr EmptyTables kEmptyTables = [] {
  EmptyTables tables{};
  tables.decompositions.composition_offset = offsetof(EmptyTables, compositions) / sizeof(u16);
  tables.compositions.threshold = 1;
  std::ranges::fill(tables.decompositions.pages, NormalisationTable::kNoEntry);
  return tables;
}();

}  // namespace

const NormalisationTable& empty_normalisation_table() { return kEmptyTables.decompositions; }

u8 CombiningClasses::search(u32 character) {
  const auto next = std::ranges::partition_point(records_, [&](const auto& record) { return record.code < character; });
  if (next != records_.end() && next->code == character) return static_cast<u8>(next->combining_class);
  // Remembers the whole gap around the character: between records 0x34E and 0x350, a search for
  // 0x34F leaves {0x34F, 1}. The oldest gap is replaced first.
  const u32 first = next == records_.begin() ? 0 : next[-1].code + 1;
  const u32 end = next == records_.end() ? ~0U : next->code;
  gaps_[searches_++ % gaps_.size()] = {first, end - first};
  return 0;
}

}  // namespace vornik::nls::unicode

using namespace vornik::nls;
using namespace vornik::nls::unicode;

extern "C" lxhnd* lxuCvtToCtx(lxhnd* copy, lxglo* glo) {
  if (glo == nullptr) return nullptr;
  u16 index = copy->unicode_set;
  if (index == 0) {
    u32 not_found = 0;
    index = lxpe2i(LXCS_ID_AL16UTF16, table_of(glo), LX_OBJECT_CHARSET, &not_found, 0);
    if (not_found != 0) return nullptr;
  }
  if (object_at<lxcsobj>(index, LX_OBJECT_CHARSET, glo) == nullptr) return nullptr;
  // Written only now, so that a null return leaves the handle unchanged.
  copy->unicode_set = index;
  copy->area = glo;
  return copy;
}

extern "C" u32 lxu4GCombiningClass(const lxhnd* bound, u32 c) {
  return CombiningClasses{data_of(bound)}(utf16::packed(c));
}

// Counts units, so a surrogate pair adds two.
extern "C" u32 lxuStrLen(const void* /*ignored*/, const u16* s) {
  u32 length = 0;
  while (s[length] != 0) ++length;
  return length;
}
