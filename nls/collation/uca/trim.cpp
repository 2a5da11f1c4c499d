// Finding the ignorable characters at both ends of a string.

#include "nls/collation/uca/stream.h"

using namespace vornik::nls;
using namespace vornik::nls::uca;

// Sets `leadend` to the end of the ignorable run at the front and `trailstart`, also returned, to
// the start of the one at the back. A string without any weight counts as leading, and
// `trailstart` is then its end.
extern "C" const u8* lxucaFindTrimPosition(const u8** leadend, const u8** trailstart, const u8* src, u64 srclen,
                                           u32 flags, const lxhnd* hnd, lxcollid id, lxglo* glo) {
  const Collator collator{hnd, id, with_sort_index(id, 0), flags, glo};
  lxucactx ctx;
  collator.start(ctx, {src, srclen});

  *leadend = src;
  const u8* trailing = nullptr;
  bool leading = true;
  for (const u8* start = src; fetch(ctx); start = ctx.position, ctx.element_count = 0) {
    if (!current(ctx).up_to(deepest_level(id)).none()) {
      if ((flags & LXUCA_TRIM_END) == 0) break;
      leading = false;
      // Weight after an ignorable run puts that run inside the string, so only the last one can
      // remain.
      trailing = nullptr;
    } else if (leading) {
      *leadend = ctx.position;
    } else if (trailing == nullptr) {
      trailing = start;
    }
  }
  return *trailstart = trailing != nullptr ? trailing : src + srclen;
}
