// Most text is ordinary: well-formed characters of the Basic Multilingual Plane that both sets hold. Every kind of
// conversion treats those alike, so tight loops convert runs of them and leave all else to the general loop.
#pragma once

#include "nls/charset/conversion/encoding.h"
#include "nls/charset/conversion/utf_kernels.h"

namespace vornik::nls {

/**
 * Converts ordinary characters until another comes or one does not fit. Writes nothing beyond the room, but may store
 * beyond what it reports.
 */
using RunConverter = Run (*)(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to, u8* out, u64 room);

/** Null when a side has no such loop. With `pairs`, two halves that the reader takes together are one character. */
RunConverter ordinary_run_between(const Encoding& from, const Encoding& to, bool pairs = false);

/** The two kernels between a UTF-8 set and units in the machine's order, for callers that have no time to ask. */
Run utf8_to_units(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room);
Run units_to_utf8(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room);

}  // namespace vornik::nls
