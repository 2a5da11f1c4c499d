// Copies of text within one set, which never split a character.
#pragma once

#include "nls/charset/conversion/buffers.h"
#include "nls/records/charset_object.h"

namespace vornik::nls {

struct CopyEnd {
  bool cut = false;          // the source ends inside the next character
  bool shifted_out = false;  // the source was left shifted out; the copy has been closed
};

/** Copies the characters that fit the room and both budgets. Units of UTF-16 are characters. */
CopyEnd copy_whole_characters(const lxcsobj& cs, Input& input, Output& output);

/** Copies bytes that cannot be converted, leaves LX_STATUS_COPIED and the counts, and returns how many. */
u64 copy_unconverted(void* dst, u64 room, const void* src, u64 size, lxglo* glo);

}  // namespace vornik::nls
