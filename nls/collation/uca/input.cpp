#include "nls/collation/uca/input.h"

#include <algorithm>
#include <cstring>

#include "lxcs.h"
#include "lxg.h"
#include "nls/charset/utf8.h"
#include "nls/collation/uca/direct_table.h"
#include "nls/collation/unicode/normalise.h"

namespace vornik::nls::uca {
namespace {

constexpr u32 kHistoryUnits = 4;

/** No canonical decomposition has more units than this for each of its character's. */
constexpr u32 kMostGrowth = 4;

/** What a conversion made of the input at the context's position. */
struct Piece {
  u32 units;
  u64 bytes;
  bool at_cut_character;  // all that is left of the input is part of a character
};

u64 bytes_per_length_unit(const lxucactx& ctx) { return ctx.charset == nullptr ? sizeof(u16) : 1; }

bool is_shifted_out(const lxucactx& ctx) {
  if ((ctx.charset->flags & LXCS_FLAG_SHIFT_SENSITIVE) == 0) return false;
  for (const u8* at = ctx.position; at != ctx.input;) {
    const u8 byte = *--at;
    if (byte == ctx.charset->shift_out || byte == ctx.charset->shift_in) return byte == ctx.charset->shift_out;
  }
  return (ctx.flags & kStartsShiftedOut) != 0;
}

Piece decode(const lxucactx& ctx, std::span<const u8> source, bool is_rest, std::span<u16> out) {
  lxglo& area = *ctx.area;
  area.consumed = 0;
  const u32 units = lxgt2u(out.data(), static_cast<u32>(out.size()), source.data(), ctx.charset,
                           static_cast<u32>(source.size()), 0, &area);
  if (area.status == LX_STATUS_NO_ROOM || (area.status == LX_STATUS_INCOMPLETE && !is_rest)) area.status = LX_STATUS_OK;
  return {units, area.consumed, area.status == LX_STATUS_INCOMPLETE};
}

/** The converter always starts shifted in, so it is given a copy of the text behind a shift byte. */
Piece decode_shifted_out(const lxucactx& ctx, std::span<u16> out) {
  u8 source[1 + LXUCA_STAGING_UNITS * kMostGrowth];
  const u64 bytes = std::min<u64>({ctx.remaining, sizeof source - 1, (out.size() + 1) * LXCS_MAX_CHAR_BYTES});
  source[0] = ctx.charset->shift_out;
  std::memcpy(source + 1, ctx.position, bytes);
  Piece piece = decode(ctx, {source, bytes + 1}, bytes == ctx.remaining, out);
  piece.bytes -= std::min<u64>(piece.bytes, 1);
  return piece;
}

/** Converts to `room` units after the carried ones, without moving on. */
Piece convert(lxucactx& ctx, u32 room) {
  const std::span out{ctx.staging + ctx.carried, room};
  if (ctx.charset == nullptr) {
    const auto units = static_cast<u32>(std::min<u64>(ctx.remaining, room));
    std::memcpy(out.data(), ctx.position, units * sizeof(u16));
    return {units, units * sizeof(u16), false};
  }
  if (is_shifted_out(ctx)) return decode_shifted_out(ctx, out);
  const u64 bytes = std::min<u64>(ctx.remaining, INT32_MAX);
  return decode(ctx, {ctx.position, bytes}, bytes == ctx.remaining, out);
}

/** Converts the units that are needed, and one more where that completes a surrogate pair. */
Piece convert_exactly(lxucactx& ctx, u32 capacity) {
  const u32 room = std::min<u32>(ctx.needed - ctx.available, capacity);
  const u16* units = ctx.staging + ctx.carried;
  const Piece piece = convert(ctx, room);
  const bool may_split_pair = piece.units < room || utf16::is_high(units[room - 1]);
  if (!may_split_pair || room == capacity || piece.bytes == ctx.remaining * bytes_per_length_unit(ctx)) return piece;

  const Piece longer = convert(ctx, room + 1);
  if (longer.units > room && !utf16::is_low(units[room])) return piece;
  if (longer.units > room) ++ctx.needed;
  return longer;
}

/** Converts more of the input into the staging buffer and returns the units that it then holds. */
u32 stage(lxucactx& ctx) {
  if (ctx.carried != 0) std::memmove(ctx.staging, ctx.carry, ctx.carried * sizeof(u16));
  const u32 free_units = LXUCA_DECOMPOSED_UNITS - history_units(ctx) - ctx.available;
  const u32 capacity = std::min<u32>(LXUCA_STAGING_UNITS, free_units / kMostGrowth);
  if (ctx.remaining == 0 || capacity <= ctx.carried || (is_exact(ctx) && ctx.needed <= ctx.available)) {
    return ctx.carried;
  }

  const u32 room = capacity - ctx.carried;
  const Piece piece = is_exact(ctx) ? convert_exactly(ctx, room) : convert(ctx, room);
  ctx.position += piece.bytes;
  ctx.remaining -= std::min(ctx.remaining, piece.bytes / bytes_per_length_unit(ctx));
  const bool unconvertible = piece.bytes == 0 && room >= 2;
  if (piece.at_cut_character || unconvertible) ctx.remaining = 0;
  return ctx.carried + piece.units;
}

/** The staged units that can be decomposed now: more marks may follow the last starter, and a low half a high one. */
u32 whole_sequences(const lxucactx& ctx, u32 staged) {
  if (ctx.remaining == 0 || staged == 0) return staged;
  if (!is_exact(ctx) && utf16::is_high(ctx.staging[staged - 1])) --staged;
  const u32 starter = unicode::CombiningClasses{unicode_data(ctx)}.last_starter(ctx.staging, staged);
  return starter == 0 ? staged : starter;
}

/** Moves the available units, with the history that the sort needs, to the start of their buffer. */
void make_room(lxucactx& ctx) {
  const u32 history = ctx.sort->has(UcaOption::KeepsHistory) ? std::min(history_units(ctx), kHistoryUnits) : 0;
  if (history + ctx.available != 0) {
    std::memmove(ctx.decomposed, ctx.unit - history, (history + ctx.available) * sizeof(u16));
  }
  ctx.unit = ctx.decomposed + history;
}

/**
 * Does what stage, whole_sequences and the decomposer would do where every character of the next piece is one that
 * the direct table spells: writes their decomposed units straight from it, and carries the last one when more input
 * follows. False, with the context as it was, where the piece holds any other character.
 */
bool spell_directly(lxucactx& ctx) {
  if (ctx.carried != 0 || ctx.remaining == 0 || ctx.charset == nullptr || is_exact(ctx)) return false;
  const u32 free_units = LXUCA_DECOMPOSED_UNITS - history_units(ctx) - ctx.available;
  const u32 capacity = std::min<u32>(LXUCA_STAGING_UNITS, free_units / kMostGrowth);
  if (capacity == 0) return false;
  const DirectTable* table = direct_table(ctx);
  if (table == nullptr) return false;

  const bool utf8 = table->codes == kDirectUtf8Codes;
  u16* const first = ctx.unit + ctx.available;
  u16* out = first;
  u16* last_out = first;
  u32 last_code = 0;
  u32 characters = 0;
  const u8* at = ctx.position;
  const u8* const end = at + ctx.remaining;
  for (; at != end && characters < capacity; ++characters) {
    u32 code = *at++;
    if (utf8 && code >= 0x80) {
      if (code < 0xC2 || code >= 0xE0 || at == end || !utf8::is_trail(*at)) return false;
      code = utf8::decode_two(at - 1);
      ++at;
    }
    const DirectEntry& entry = (*table)[code];
    if (entry.spelled == 0) return false;
    last_out = out;
    last_code = code;
    // Each character may write its four units, as the room holds four for each.
    std::memcpy(out, table->spellings[code], sizeof table->spellings[code]);
    out += entry.units;
  }
  ctx.carry = ctx.staging;
  if (at != end && characters > 1) {
    // Marks may follow the last character, so it waits for them as a converted unit.
    out = last_out;
    ctx.staging[0] = table->raw_units[last_code];
    ctx.carried = 1;
  }
  ctx.remaining -= at - ctx.position;
  ctx.position = at;
  ctx.available = static_cast<u16>(ctx.available + (out - first));
  return true;
}

}  // namespace

void restart(lxucactx& ctx) {
  ctx.position = ctx.input;
  ctx.remaining = ctx.length;
  ctx.carry = ctx.staging;
  ctx.carried = 0;
  ctx.unit = ctx.decomposed;
  ctx.needed = 1;
  ctx.available = 0;
  ctx.after_variable = 0;
  ctx.trie_value = 0;
  ctx.element = ctx.own_elements;
  ctx.element_count = 0;
  ctx.quaternary = ctx.quaternaries;
  ctx.quaternary_count = 0;
  std::ranges::fill(ctx.saved_positions, nullptr);
}

void look_ahead(lxucactx& ctx, u32 units) {
  while (ctx.available < units && has_unconverted_input(ctx)) {
    if (is_exact(ctx) && ctx.carried == 0) ctx.saved_positions[ctx.available] = ctx.position;
    ctx.needed = static_cast<u16>(is_exact(ctx) ? ctx.available + 1 : units);
    lxucaConvertAndDecompose(&ctx);
  }
}

void end_look_ahead(lxucactx& ctx, u32 units) {
  ctx.needed = 1;
  if (!is_exact(ctx)) return;
  // A character is returned whole or not at all, though only a part of its decomposition may have been used.
  for (; units < std::size(ctx.saved_positions); ++units) {
    if (ctx.saved_positions[units] == nullptr) continue;
    ctx.position = ctx.saved_positions[units];
    ctx.remaining = ctx.length - bytes_read(ctx) / bytes_per_length_unit(ctx);
    ctx.carried = 0;
    ctx.available = static_cast<u16>(units);
    break;
  }
  std::ranges::fill(ctx.saved_positions, nullptr);
}

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" void lxucaConvertAndDecompose(lxucactx* ctx) {
  make_room(*ctx);
  if (spell_directly(*ctx)) return;
  const u32 staged = stage(*ctx);
  const u32 whole = whole_sequences(*ctx, staged);
  ctx->carry = ctx->staging + (whole < staged ? whole : 0);
  ctx->carried = static_cast<u16>(staged - whole);

  const std::span room{ctx->unit + ctx->available, std::end(ctx->decomposed)};
  const auto progress = unicode::decompose(unicode_data(*ctx), {ctx->staging, whole}, room, ctx->decomposition_mode);
  ctx->available = static_cast<u16>(ctx->available + progress.written);
}
