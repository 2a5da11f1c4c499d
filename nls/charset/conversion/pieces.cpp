// Piecewise conversion between the sets that need no escape sequences.

#include <optional>

#include "lxg.h"
#include "nls/charset/conversion/counts.h"
#include "nls/charset/conversion/piece.h"
#include "nls/charset/conversion/units.h"

namespace vornik::nls {
namespace {

/** How the pieces of a text in one set become text in another. */
struct Road {
  TextReader reader;
  TextWriter writer;
  PieceRules rules;
  bool reports_loss = true;
};

struct Request {
  const lxcsobj& from;
  const lxcsobj& to;
  Input input;
  Output output;
  lxgpiecemode mode;
  bool for_gb18030;
};

Encoding side(const Request& request, const lxcsobj& cs, const lxcsobj& other) {
  return request.for_gb18030 ? gb18030_side(cs, other) : Encoding(cs);
}

TextWriter writer_for(const Request& request) {
  return TextWriter(side(request, request.to, request.from), {.reserves_shift_in = request.mode >= LXG_PIECE_FINAL});
}

/** Whether half a pair at the end of the input is written, as itself or as U+FFFD. */
bool writes_lone_half(const Request& request) {
  return !request.for_gb18030 && (spells_pairs(request.to) || has(request.to, LXCS_FLAG_UTF8_FAMILY));
}

Road into_units(const Request& request) {
  return {TextReader(Encoding(request.from)),
          TextWriter(Encoding(request.to), {.whole_units = true, .spares_real_fffd = true}),
          {.checks_final_room = false, .takes_trailing_controls = !request.for_gb18030},
          !request.for_gb18030};
}

Road from_units(const Request& request, const lxglo& area) {
  const lxcsobj& to = request.to;
  return {units_reader(to, true),
          writer_for(request),
          {.splits = !is_ordered_utf16(to), .checks_final_room = false, .writes_lone_half = writes_lone_half(request)},
          to.id != LXCS_ID_AL16UTF16LE && reports_encoding_loss(to, request.input, request.output, area)};
}

Road repertoire_road(const Request& request) {
  return {TextReader(Encoding(request.from)),
          TextWriter(Encoding(request.to)),
          {.loses = false, .keeps_last_tail = true, .leaves_final_tail = true},
          false};
}

Road general_road(const Request& request) {
  const bool together = request.for_gb18030 || keeps_pairs(request.from, request.to);
  // At the end of the input a last high surrogate of AL16UTF16 is a character like any other.
  const bool waits = together && (request.mode == LXG_PIECE_MORE || !has(request.from, LXCS_FLAG_WIDE_TABLES));
  return {TextReader(side(request, request.from, request.to), {together, waits}),
          writer_for(request),
          {.takes_trailing_controls = !request.for_gb18030, .writes_lone_half = writes_lone_half(request)}};
}

/** Nothing, with the status, for sets that do not convert and for misaligned units. */
std::optional<Road> choose_road(const Request& request, lxglo* glo) {
  const auto& [from, to, input, output, mode, for_gb18030] = request;
  const auto refuse = [glo](lxgstatus status) { return fail<std::optional<Road>>(glo, status); };
  if (either_is(&from, &to, is_iso2022)) return refuse(LX_STATUS_NO_CHARSET);
  if (either_is(&from, &to, is_repertoire_index)) {
    return either_is(&from, &to, is_single_byte) ? repertoire_road(request) : refuse(LX_STATUS_NO_CHARSET);
  }
  if (is_native_utf16(to)) {
    return !is_native_utf16(from) && is_odd_address(output.at()) ? refuse(LX_STATUS_ODD_ADDRESS) : into_units(request);
  }
  if (!is_native_utf16(from)) return general_road(request);
  // A piece that completes a unit starts one byte before the next.
  const bool misaligned = input.left() > 0 && is_odd_address(input.at() + glo->pending_source_count % kUnitSize);
  return misaligned ? refuse(LX_STATUS_ODD_ADDRESS) : from_units(request, *glo);
}

/** Moves the request's input and output on. False when the call has failed. */
bool convert_piece(Request& request, lxglo* glo) {
  const std::optional<Road> road = choose_road(request, glo);
  if (!road) return false;
  TextConversion conversion{road->reader, request.input, road->writer, request.output};
  if (is_single_byte(request.from) && is_single_byte(request.to)) {
    // No character can be split, so the mode and the carried state play no part.
    conversion.run();
    if (conversion.input.is_unfinished()) glo->status = LX_STATUS_NO_ROOM;
  } else if (!Piece(conversion, request.mode, road->rules, *glo).convert()) {
    return false;
  }
  if (road->reports_loss) report_loss(conversion.output, glo);
  if (is_native_utf16(request.from) && !is_native_utf16(request.to)) glo->consumed = conversion.input.characters();
  request.input = conversion.input;
  request.output = conversion.output;
  return true;
}

/** ISO-2022-JP knows no modes: its pieces are closed one by one, and only the source side carries anything. */
i64 convert_jis_piece(const Request& request, const u8** src, u32* srclen, lxglo* glo) {
  const u32 room = static_cast<u32>(request.output.room());
  const u64 written = lxg2olcvp(request.output.at(), &request.to, room, src, &request.from, srclen, 0, glo);
  if (request.mode >= LXG_PIECE_FINAL) glo->source_state = glo->pending_source_count = 0;
  return static_cast<i64>(written);
}

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i64 lxgcvp(u8* dst, const lxcsobj* dstcs, u32 dstsize, const u8** src, const lxcsobj* srccs, u32* srclen,
                      u16 mode, lxglo* glo) {
  clear_verdict(glo);
  glo->chars_consumed = glo->chars_written = 0;
  if (srccs == nullptr || dstcs == nullptr) return fail(glo, LX_STATUS_NO_CHARSET, kPieceFailed);
  if (either_is(srccs, dstcs, is_composite)) return lxg2cvp(dst, dstcs, dstsize, src, srccs, srclen, mode, glo);
  Request request{*srccs, *dstcs, {*src, *srclen}, {dst, dstsize}, mode, either_is(srccs, dstcs, is_gb18030)};
  if (either_is(srccs, dstcs, is_jis)) return convert_jis_piece(request, src, srclen, glo);
  return convert_piece(request, glo) ? report_piece(request.input, request.output, src, srclen, glo) : kPieceFailed;
}

extern "C" i32 lxgbcvp(u8* dst, const lxcsobj* dstcs, u32* dstlen, u32* dstchars, const u8** src, const lxcsobj* srccs,
                       u32* srclen, u32* srcchars, u16 mode, u8 report, lxglo* glo) {
  clear_verdict(glo);
  if (srccs == nullptr || dstcs == nullptr) return fail<i32>(glo, LX_STATUS_NO_CHARSET, kPieceFailed);
  const Counts<u32> counts{dstlen, dstchars, srclen, srcchars};
  Request request{*srccs, *dstcs, counts.input(*src), counts.output(dst), mode, true};
  const bool converted = convert_piece(request, glo);
  if (report == LXG_REPORT_IN_COUNTS) {
    *src = request.input.at();
    counts.report(request.input, request.output);
  } else {
    report_piece(request.input, request.output, src, srclen, glo);
  }
  return static_cast<i32>(converted ? static_cast<i64>(request.output.written()) : kPieceFailed);
}
