#include "nls/charset/components.h"

#include "lxcs.h"
#include "nls/charset/characters.h"

using namespace vornik::nls;

extern "C" u32 lx2seq(const lxcsobj* composite, const u8* s, u8* index, u8 mode, u64 avail) {
  const CompositeObject& set = as_composite(*composite);
  std::optional<u8> found;
  if (mode == LXCS_SEQ_DESIGNATION) found = find_sequence(set, designation_of, s, avail);
  if (mode == LXCS_SEQ_SHIFT) found = find_sequence(set, shift_of, s, avail);
  // Callers with a whole character need not say how long it is.
  if (mode == LXCS_SEQ_INTERNAL_FORM) found = find_component(set, s, avail != 0 ? avail : kMaxCodeBytes);
  if (!found) return 0;
  *index = *found;
  return 1;
}

extern "C" u32 lxmatch(const lxcsobj* cs, const lxcsobj* composite, u16* id) {
  const CompositeObject& set = as_composite(*composite);
  if (set.single_base == 0 && cs->id != set.components[0].charset) return 0;
  *id = set.components[0].charset;
  return 1;
}
