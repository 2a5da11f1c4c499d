// What the conversions of whole buffers share.
#pragma once

#include "nls/charset/conversion/plain_text.h"

namespace vornik::nls {

/** lxgcnvb from or to set 1000, behind its first checks. A room of 0 counts, unless the flags forbid it. */
u64 convert_native_buffer(const lxcsobj& from, Input input, const lxcsobj& to, Output output, u32 flags, lxglo* glo);

/** lxgbcnv as lxgcnvb calls it, going on after a run that converted `done` of the text. */
u64 convert_gb18030_after_run(void* dst, const lxcsobj& to, u64 dstsize, const void* src, const lxcsobj& from,
                              u64 srclen, const Run& done, lxglo* glo);

/** A last odd byte of AL16UTF16 or AL16UTF16LE is passed over in silence. */
inline Input without_odd_byte(const lxcsobj& cs, Input input) {
  if (is_ordered_utf16(cs)) input.drop_odd_byte();
  return input;
}

}  // namespace vornik::nls
