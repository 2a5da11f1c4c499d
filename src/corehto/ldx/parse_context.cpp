// The parse context: a language's names, read once for many dates.
#include "ldxx.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/names.h"
#include "ssmem.h"

// Builds, frees and counts for the parse context, which keeps a language's names as records for
// byte-by-byte matching. ldxx_parse_context_init allocates one zeroed block and fill reads the
// names into it, setting ready last; where names cannot be cached, ready stays 0 and ldxstd1 takes
// the full parser. These two tables serve every AMERICAN context, and the empty record at their
// end is where match_cached_name stops.
extern "C" const ldxx_name_record ldxAb_c_a_d[3] = {{"a.d.", "A.D.", 4, 0}, {"b.c.", "B.C.", 4, 1}, {}};
extern "C" const ldxx_name_record ldxAa_m_p_m[3] = {{"a.m.", "A.M.", 4, 0}, {"p.m.", "P.M.", 4, 1}, {}};

namespace vornik::date {
namespace {

/** Names are compared byte by byte, so each of their characters must be one byte, the same in every position. */
bool can_cache_names(const Locale& locale) {
  // AMERICAN passes in a multi-byte set such as AL32UTF8, its names being plain ASCII; German does
  // not, as the ä of März takes two bytes there.
  return locale.is_ascii() && !locale.has_shifts() && (locale.handle()->flags & LX_HANDLE_WIDE_TABLES) == 0 &&
         (locale.is_single_byte() || locale.speaks_american());
}

void cache_names(const Locale& locale, u8 code, ldxx_name_record* records) {
  const Attributes& items = kAttributes[code];
  // The record after the last one written must stay zeroed, since its length of 0 ends the list.
  for (i32 index = 0; index <= items.maximum - items.minimum; ++index) {
    ldxx_name_record& name = records[index];
    item_text(locale.handle(), static_cast<u32>(items.minimum + index), name.display, locale.area());
    // The count includes the closing NUL, which the length leaves out.
    name.length = static_cast<u8>(lxsbcpu(name.folded, name.display, locale.handle(), locale.area()) - 1);
    name.value = static_cast<u32>(value_of_name(locale, code, index));
  }
}

void fill(ldxx_parse_context& cache, const Locale& locale) {
  cache.area = locale.area();
  cache.handle = locale.handle();
  // Set before the early return, because the full parser reads it from any context it is given,
  // ready or not.
  cache.single_byte = (locale.handle()->flags & LX_HANDLE_SINGLE_BYTE) != 0;
  if (!can_cache_names(locale)) return;

  cache_names(locale, LDX_ITEM_MONTH, cache.month_names);
  cache_names(locale, LDX_ITEM_MON, cache.month_abbreviations);
  cache_names(locale, LDX_ITEM_DAY, cache.day_names);
  cache_names(locale, LDX_ITEM_DY, cache.day_abbreviations);
  cache_names(locale, LDX_ITEM_AD, cache.eras);
  cache_names(locale, LDX_ITEM_AM, cache.meridians);
  cache.american = locale.speaks_american();
  // Outside AMERICAN these pointers lead into the context itself, so a bytewise copy of it would
  // still point at the first one's records.
  cache.dotted_eras = locale.speaks_american() ? ldxAb_c_a_d : cache.eras;
  cache.dotted_meridians = locale.speaks_american() ? ldxAa_m_p_m : cache.meridians;
  cache.classes = locale.classes();
  cache.ready = 1;
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" ldxx_parse_context* ldxx_parse_context_init(ldxctx* ctx) {
  ldxx_parse_context* cache = nullptr;
  with_nls(ctx, [&] {
    cache = static_cast<ldxx_parse_context*>(ssMemCalloc(1, sizeof *cache));
    // The caller then gets null, as cache is still null.
    if (cache == nullptr) return LDX_ERROR_NO_MEMORY;
    fill(*cache, Locale{ctx});
    return LDX_OK;
  });
  return cache;
}

extern "C" void ldxx_parse_context_term(ldxx_parse_context** cell) {
  ssMemFree(*cell);
  *cell = nullptr;
}

// The order is full, fast, handed over; ldxstd1 adds to at most one of them for a text.
extern "C" void ldxstd_get_stat(const ldxx_parse_context* cache, u32 counts[3]) {
  counts[0] = cache->full_count;
  counts[1] = cache->fast_count;
  counts[2] = cache->handed_over_count;
}

extern "C" i32 ldxstd_reset_stat(ldxx_parse_context* cache) {
  cache->full_count = cache->fast_count = cache->handed_over_count = 0;
  return 0;
}
