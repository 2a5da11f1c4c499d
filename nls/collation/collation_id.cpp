// From external collation ids to effective ones.

#include "nls/collation/collation_id.h"

#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

constexpr u32 kKnownModes =
    LX_PSEUDO_MODE_ANSI | LX_PSEUDO_MODE_LINGUISTIC | LX_PSEUDO_MODE_BINARY | LX_PSEUDO_MODE_CURRENT;

// Relies on the pseudo ids being numbered without a break from the first to the last named here.
constexpr bool is_pseudo_id(u32 id) { return id >= LX_PSEUDO_COLUMN_CS && id <= LX_PSEUDO_BINARY; }

constexpr lxcollid accent_insensitive(lxcollid id) { return with_strength(id, LX_COLLATION_PRIMARY); }

// Primary strength already ignores case; moving it to secondary would make accents count again.
constexpr lxcollid case_insensitive(lxcollid id) {
  return strength_of(id) == LX_COLLATION_PRIMARY ? id : with_strength(id, LX_COLLATION_SECONDARY);
}

// Raises only an id that ignores case. One that already tells case apart keeps its strength, even
// if that differs from the one offered.
constexpr lxcollid sensitive(lxcollid id, u32 strength) { return ignores_case(id) ? with_strength(id, strength) : id; }

// A UCA sort has a fourth level when it shifts its variable characters there, or tells hiragana apart on it.
u32 full_strength(lxcollid id, const lxhnd* handle) {
  const bool has_fourth_level = (id & LX_COLLATION_VARIABLE_MASK) == 0 || (id & LX_COLLATION_HIRAGANA) != 0;
  return has(handle, LX_HANDLE_UCA_SORT) && has_fourth_level ? LX_COLLATION_QUATERNARY : LX_COLLATION_TERTIARY;
}

lxcollid column_collation(u32 pseudo_id, lxcollid column) {
  switch (pseudo_id) {
    case LX_PSEUDO_COLUMN_CS: return sensitive(column, LX_COLLATION_TERTIARY);
    case LX_PSEUDO_COLUMN_AI: return accent_insensitive(column);
    case LX_PSEUDO_COLUMN_CI: return case_insensitive(column);
    default: return column;
  }
}

// The linguistic mode outweighs the ANSI one: with both set, only the linguistic option of the
// handle is read. With neither, the answer is false.
bool compares_by_sort(const lxhnd* handle, u32 mode) {
  if ((mode & LX_PSEUDO_MODE_LINGUISTIC) != 0) return (handle->options & LX_OPTION_LINGUISTIC) != 0;
  return (mode & LX_PSEUDO_MODE_ANSI) != 0 && (handle->options & LX_OPTION_ANSI) != 0;
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

// Chooses between the two ids that the caller supplies and adjusts the strength of the chosen one.
// The caller also supplies the value returned on failure.
extern "C" lxcollid lxpPseudoToNamedCollation(lxcollid current, lxcollid binary, lxcollid error, const lxhnd* hnd,
                                              u32 pseudo_id, u32 mode, lxglo* glo) {
  if ((mode & ~kKnownModes) != 0 || !is_pseudo_id(pseudo_id)) return fail(glo, LX_STATUS_BAD_COLLATION, error);
  switch (pseudo_id) {
    case LX_PSEUDO_SORT_CS: return sensitive(current, full_strength(current, hnd));
    case LX_PSEUDO_SORT_AI: return accent_insensitive(current);
    case LX_PSEUDO_SORT_CI: return case_insensitive(current);
    case LX_PSEUDO_SORT: return current;
    case LX_PSEUDO_BINARY: return binary;
    case LX_PSEUDO_COMP: return compares_by_sort(hnd, mode) ? current : binary;
    default:
      // The column ids arrive here. The current collation is preferred when both modes are set;
      // with neither, the binary id is returned with its strength unchanged.
      if ((mode & LX_PSEUDO_MODE_CURRENT) != 0) return column_collation(pseudo_id, current);
      return (mode & LX_PSEUDO_MODE_BINARY) != 0 ? column_collation(pseudo_id, binary) : binary;
  }
}

extern "C" lxcollid lxpGetInternalCollationID(const lxhnd* hnd, u32 external_id, lxglo* glo) {
  if (is_pseudo_id(external_id)) {
    // Passing 0 as the binary id means that a column id yields sort index 0 with at most its
    // strength changed. Without the ANSI mode, LX_PSEUDO_COMP follows the handle's linguistic
    // option alone.
    return lxpPseudoToNamedCollation(collation_of(hnd), 0, LX_COLLATION_ERROR, hnd, external_id,
                                     LX_PSEUDO_MODE_LINGUISTIC | LX_PSEUDO_MODE_BINARY, glo);
  }
  const u32 sort_id = external_id & LX_COLLATION_INDEX_MASK;
  // Catches the binary id when parameter bits are set beside it, which puts the whole number
  // outside the pseudo range. The parameters survive and the index becomes 0.
  if (sort_id == LX_PSEUDO_BINARY) return with_sort_index(external_id, 0);

  u32 not_found = 0;
  // Failure is told by not_found, so the index must not be used before that is tested.
  const u16 index = lxpe2i(sort_id, table_of(glo), LX_OBJECT_SORT, &not_found, 0);
  if (not_found != 0) return fail<lxcollid>(glo, LX_STATUS_BAD_COLLATION, LX_COLLATION_ERROR);
  // An id is given out only if its sort can be had; otherwise the caller gets the error value, and
  // no status is set here.
  return sort_at(index, glo) != nullptr ? with_sort_index(external_id, index) : lxcollid{LX_COLLATION_ERROR};
}
