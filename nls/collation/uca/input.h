// The input side of a context: its string, converted and decomposed piece by piece as the elements need it.
#pragma once

#include <span>

#include "lxuca.h"
#include "nls/collation/unicode/tables.h"
#include "nls/records/sort_object.h"

namespace vornik::nls::uca {

/** In the flags of the library's own contexts: the input starts within a shifted-out run. */
inline constexpr u32 kStartsShiftedOut = 0x80000000;

inline bool is_exact(const lxucactx& ctx) { return (ctx.flags & LXUCA_EXACT) != 0; }
inline bool has_unconverted_input(const lxucactx& ctx) { return ctx.remaining != 0 || ctx.carried != 0; }
inline bool has_text(const lxucactx& ctx) { return ctx.available != 0 || has_unconverted_input(ctx); }
inline u64 bytes_read(const lxucactx& ctx) { return ctx.position - ctx.input; }

inline std::span<const u16> available_text(const lxucactx& ctx) { return {ctx.unit, ctx.available}; }

/** The units before the current one that the buffer still holds. */
inline u32 history_units(const lxucactx& ctx) { return static_cast<u32>(ctx.unit - ctx.decomposed); }

inline const lxcsobj* unicode_data(const lxucactx& ctx) { return unicode::data_of(ctx.handle); }

/** Goes back to the start of the string. */
void restart(lxucactx& ctx);

/** Makes so many units available, at most four, unless the input ends first. The available units may move. */
void look_ahead(lxucactx& ctx, u32 units);

/** Ends a look-ahead that had a use for `units`. An exact context returns the characters after those to its input. */
void end_look_ahead(lxucactx& ctx, u32 units);

inline void consume(lxucactx& ctx, u32 units) {
  ctx.unit += units;
  ctx.available = static_cast<u16>(ctx.available - units);
  if (ctx.available == 0 && !ctx.sort->has(UcaOption::KeepsHistory)) ctx.unit = ctx.decomposed;
}

}  // namespace vornik::nls::uca
