// The ways into the parsers: which passes run, over which text, and whose error is raised.
#include "src/corehto/ldx/batch.h"
#include "src/corehto/ldx/parser.h"
#include "src/corehto/ldx/utf16.h"
#include "src/support/bytes.h"

namespace vornik::date {
namespace {

// Prepares a request and runs the parsers over it. Each entry but the fallback of ldxstd1 builds a
// ParseRequest, and run_prepared resolves its format and turns UTF-16 into UTF-8 before it calls
// the parser that the entry chose. ldxstd and ldxstdarr try a strict pass, then a relaxed one;
// ldxstd1 puts the fast parser before these; ldxstdnew runs the single pass that its mode asks
// for, and returns this constant when a pass other than the strict one fails.
constexpr i32 kRelaxedFailure = -1;

// An empty rest counts as padding, and an odd last byte is not looked at.
bool is_padding(Bytes utf16) {
  for (; utf16.size() >= sizeof(u16); utf16 = utf16.subspan(sizeof(u16))) {
    const u16 unit = load_big_endian<u16>(utf16.data());
    if (unit != ' ' && unit != 0) return false;
  }
  return true;
}

/** Runs a parser with the format resolved and the text in the character set of the context's handle of bytes. */
template <class Parser>
Outcome run_prepared(ParseRequest request, bool utf16, Parser parser) {
  ldxctx* ctx = request.ctx;
  // Fatal, so that no caller goes on to another pass with a format that cannot be read.
  if (const Error error = resolve_format(ctx, request.format)) return fatal(error);
  u8 utf8[510];
  if (utf16) {
    const i32 length = ldxutf16to8(ctx, request.text.data(), request.text.size(), utf8, sizeof utf8);
    if (length < 0) return fatal(LDX_ERROR_NLS);
    // The text did not fit into the buffer. That is accepted only if what was not consumed is
    // blanks and zeros; otherwise part of the date would be dropped unnoticed.
    const bool cut = ctx->area->status == LX_STATUS_NO_ROOM;
    if (cut && !is_padding(request.text.subspan(ctx->area->consumed))) return LDX_ERROR_TEXT_LEFT_OVER;
    // The request now points into this function's own buffer, so the parser must not keep the text
    // beyond its call.
    request.text = {utf8, static_cast<size_t>(length)};
  }
  const Outcome outcome = parser(request);
  // Failed attempts may leave a status behind; the result is in the outcome alone.
  ctx->area->status = LX_STATUS_OK;
  return outcome;
}

Outcome parse_in_two_passes(const ParseRequest& request) {
  const Outcome strict = parse(request, Pass::Strict);
  // A fatal error ends the matter, as a relaxed pass could not cure it.
  if (!strict.failed() || strict.is_fatal()) return strict;
  const Outcome relaxed = parse(request, Pass::Relaxed);
  // If both passes fail, the strict error is the one reported, unless the relaxed one is fatal.
  // For the element MM, "MAR" fails the strict pass as no number, and the relaxed pass then reads
  // it as a month name.
  return relaxed.failed() && !relaxed.is_fatal() ? strict : relaxed;
}

Bytes trimmed(Bytes text, const u16* classes) {
  while (!text.empty() && (classes[text.front()] & LXCS_CLASS_SPACE) != 0) text = text.subspan(1);
  while (!text.empty() && (classes[text.back()] & LXCS_CLASS_SPACE) != 0) text = text.first(text.size() - 1);
  return text;
}

/** The full parser gets the text untrimmed, so that it gives what ldxstd gives. */
Outcome parse_fast_first(ParseRequest request, ldxx_parse_context& cache, u8& road) {
  request.cache = &cache;
  // Copied once the cache is set, so both parsers use its names, while only the copy is trimmed.
  ParseRequest fast = request;
  // The cache's own class table is gone if NLS has been down since it was made.
  fast.text = trimmed(request.text, Locale{cache.handle, request.ctx->area}.classes());
  // Any other error of the fast parser is final; only kHandOver leads to the full one.
  if (const Outcome outcome = ldxstdnew1(fast); outcome.error != kHandOver) {
    ++cache.fast_count;
    road = LDX_ROAD_FAST;
    return outcome;
  }
  ++cache.handed_over_count;
  road = LDX_ROAD_HANDED_OVER;
  return parse_in_two_passes(request);
}

// LDX_PARSE_RETRIED counts only together with LDX_PARSE_RELAXED; alone it still gives the strict
// pass.
constexpr Pass pass_of(u32 mode) {
  if ((mode & LDX_PARSE_RELAXED) == 0) return Pass::Strict;
  return (mode & LDX_PARSE_RETRIED) != 0 ? Pass::Retried : Pass::Relaxed;
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" void ldxstd(ldxctx* ctx, ldxdate* out, const ldxdate* reference, const void* text, u64 length,
                       const ldxfmt* format) {
  const ParseRequest request{ctx, nullptr, out, reference, bytes_of(text, length), format};
  with_text_handle(ctx, [&](bool utf16) { return run_prepared(request, utf16, parse_in_two_passes).error; });
}

extern "C" i32 ldxstdarr(ldxctx* ctx, ldxdate* const* out, const ldxdate* const* references, const u8* const* texts,
                         const u64* lengths, u32 count, const ldxfmt* const* formats, u32 flags, u32* done) {
  *done = 0;
  with_text_handle(ctx, [&](bool utf16) {
    return for_each_element(count, done, [&](u32 i) {
      // With its flag set, a single reference or format serves all elements; texts, lengths and
      // results always have one entry each.
      const ParseRequest request{.ctx = ctx,
                                 .out = out[i],
                                 .reference = operand_of(references, i, flags, LDX_BATCH_ONE_REFERENCE),
                                 .text = {texts[i], lengths[i]},
                                 .format = operand_of(formats, i, flags, LDX_BATCH_ONE_FORMAT)};
      return run_prepared(request, utf16, parse_in_two_passes).error;
    });
  });
  // The return value says nothing of the elements, whose errors go through with_text_handle.
  return LDX_OK;
}

extern "C" void ldxstd1(ldxctx* ctx, ldxx_parse_context* cache, ldxdate* out, const ldxdate* reference,
                        const void* text, u64 length, const ldxfmt* format, u8* road) {
  // The records hold the language's month names, which would be wrong under a calendar with its
  // own, and read_name does not ask the calendar once it has a cache.
  if (cache->ready == 0 || has_user_calendar(cache->handle)) {
    ++cache->full_count;
    *road = LDX_ROAD_FULL;
    return ldxstd(ctx, out, reference, text, length, format);
  }
  const ParseRequest request{ctx, nullptr, out, reference, bytes_of(text, length), format};
  // The road is written only when the parser runs; a format that fails to resolve leaves it, and
  // the counters, as they were.
  const auto parser = [&](const ParseRequest& prepared) { return parse_fast_first(prepared, *cache, *road); };
  with_text_handle(ctx, [&](bool utf16) { return run_prepared(request, utf16, parser).error; });
}

extern "C" i32 ldxstdnew(ldxctx* ctx, const ldxx_parse_context* cache, ldxdate* out, const ldxdate* reference,
                         const void* text, u64 length, const ldxfmt* format, u32 mode, u32* defaulted) {
  const ParseRequest request{ctx, cache, out, reference, bytes_of(text, length), format, defaulted};
  const Pass pass = pass_of(mode);
  // A caller that names a pass gets ordinary failures as the return value only; fatal ones are
  // raised in any mode.
  const bool raises = (mode & (LDX_PARSE_RELAXED | LDX_PARSE_STRICT)) == 0;
  Outcome outcome;
  with_text_handle(ctx, [&](bool utf16) {
    outcome = run_prepared(request, utf16, [&](const ParseRequest& prepared) { return parse(prepared, pass); });
    return raises || outcome.is_fatal() ? outcome.error : LDX_OK;
  });
  // Only a strict pass returns its own error number.
  return outcome.failed() && pass != Pass::Strict ? kRelaxedFailure : outcome.error;
}
