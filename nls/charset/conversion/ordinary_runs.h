// Most text is ordinary: well-formed characters of the Basic Multilingual Plane that both sets hold. Every kind of
// conversion treats those alike, so tight loops convert runs of them and leave all else to the general loop.
#pragma once

#include "nls/charset/conversion/encoding.h"
#include "nls/charset/conversion/short_text.h"
#include "nls/charset/conversion/utf_kernels.h"

namespace vornik::nls {

/**
 * Converts ordinary characters until another comes or one does not fit. Writes nothing beyond the room, but may store
 * beyond what it reports.
 */
using RunConverter = Run (*)(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to, u8* out, u64 room);

/** A table set's codes by Unicode value, flattened from its pages: no count of bits, as a bitmap page takes. */
struct ReverseCodes;

/** A run converter that writes its destination through that set's ReverseCodes. */
using FlatRunConverter = Run (*)(const lxcsobj& from, const u8* source, u64 size, const lxcsobj& to,
                                 const ReverseCodes& codes, u8* out, u64 room);

/**
 * Below this many source bytes, finding the codes of `to` costs more than they save. Most codes of GB18030 lie in
 * plain pages, which the flat ones outrun only over longer texts.
 */
constexpr u64 reverse_codes_from(const lxcsobj& to) { return to.id == LXCS_ID_GB18030 ? 48 : 12; }

/** The codes of a loaded set of the area's table, made on first use; null where it has none, or no such block. */
const ReverseCodes* reverse_codes(const lxcsobj& cs, lxglo* glo);

/** The way of lxgcnvb between two sets, and where the destination has pages, the same way through ReverseCodes. */
struct PlainRoad {
  RunConverter run = nullptr;
  FlatRunConverter flat = nullptr;
};

/** Null when a side has no such loop. With `pairs`, two halves that the reader takes together are one character. */
RunConverter ordinary_run_between(const Encoding& from, const Encoding& to, bool pairs = false);

/** The same, with the way through ReverseCodes where the destination has pages. */
PlainRoad road_between(const Encoding& from, const Encoding& to, bool pairs);

/**
 * The converter of lxgcnvb between two sets that it converts through runs and, where a run stops, the general loop or
 * that of GB18030: UTF-8, GB18030 and table sets without shift states, each of its own. No run for any other pair,
 * which takes another road.
 */
PlainRoad plain_road(const lxcsobj& from, const lxcsobj& to);

/** AL32UTF8 has supplementary characters of its own; UTF8 spells them as halves, which are not ordinary. */
constexpr bool has_four_byte_characters(const lxcsobj& cs) { return cs.id == LXCS_ID_AL32UTF8; }

/**
 * Between a UTF-8 set and units in the machine's order, for callers that have no time to ask: the kernels, or a plain
 * loop where short_text.h prefers it.
 */
inline Run utf8_to_units(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room) {
  const bool pairs = has_four_byte_characters(cs);
  if (short_text::prefers_loop_to_units(source, size)) {
    return short_text::to_units(source, size, out, room, pairs);
  }
  return kernels::chosen().to_units<std::endian::native>()(source, size, out, room, pairs);
}
inline Run units_to_utf8(const lxcsobj& cs, const u8* source, u64 size, u8* out, u64 room) {
  const bool pairs = has_four_byte_characters(cs);
  if (short_text::prefers_loop_from_units(source, size)) {
    return short_text::from_units(source, size, out, room, pairs);
  }
  return kernels::chosen().from_units<std::endian::native>()(source, size, out, room, pairs);
}

}  // namespace vornik::nls
