// Conversion between any set and UTF-16 units in the machine's byte order, as the other conversions use it.
#pragma once

#include "nls/charset/conversion/plain_text.h"

namespace vornik::nls {

/**
 * lxgt2u and lxgu2t behind their first checks: the status and the lossy mark are clear, and only an output made for
 * it counts. Both return the bytes written.
 */
u64 text_to_units(const lxcsobj* cs, Input input, Output output, lxglo* glo);
u64 units_to_text(const lxcsobj* cs, Input input, Output output, u32 flags, lxglo* glo);

/** How a conversion of plain text ended. */
struct Ending {
  Stop stop;
  Input input;
  Output output;
};

/** Plain text to units. Leaves the lossy mark. A count stops at a cut character without calling it one. */
Ending decode_plain(const Encoding& from, Input input, Output output, lxglo* glo);

/** The reader of units for a text in `to`. With `more_follows` it leaves a last high surrogate that `to` could join. */
inline TextReader units_reader(const lxcsobj& to, bool more_follows) {
  return TextReader(Encoding::native(), {.together = joins_pairs(to), .waits = joins_pairs(to) && more_follows});
}

/** Whether a conversion of units into `to` tells of its replacements: not where the caller has guaranteed the room. */
bool reports_encoding_loss(const lxcsobj& to, const Input& units, const Output& output, const lxglo& area);

}  // namespace vornik::nls
