// Whether a text begins with the name of a day, a month or another item.

#include "nls/charset/name_prefix.h"
#include "lxcs.h"
#include "lxm.h"
#include "lxo.h"
#include "lxs.h"
#include "nls/charset/characters.h"
#include "nls/env/cursor.h"
#include "nls/env/objects.h"

namespace vornik::nls {
namespace {

/**
 * In UTF-8 a byte below 128 is a whole character on its own, so where the text and the name hold the same such byte
 * they lower alike, and both cursors move one byte: the general steps need not be taken for it.
 */
bool shares_ascii(const lxmcur& text, const lxmcur& name) {
  return *text.current == *name.current && *text.current < 0x80;
}

}  // namespace
}  // namespace vornik::nls

extern "C" u32 lxipfx(const lxmcur* text, lxmcur* name, const u16* classtab, lxglo* glo) {
  using namespace vornik::nls;
  lxmcur rest = *text;
  u32 matched = 0;
  const bool in_utf8 = rest.shift_sensitive == 0 && has(rest.handle, LX_HANDLE_UTF8_FAMILY);
  for (; !at_terminator(*name); ++matched) {
    if (bytes_left(&rest) < terminator_size(rest.handle) || at_terminator(rest)) return 0;
    if (in_utf8 && shares_ascii(rest, *name)) {
      ++rest.current;
      ++name->current;
      continue;
    }
    if (lxoCnvCh2Wide(&rest, LXS_LOWER, glo) != lxoCnvCh2Wide(name, LXS_LOWER, glo)) return 0;
    advance_character(*name, classtab);
    if (!advance_character(rest, classtab)) return 0;
  }
  return matched;
}
