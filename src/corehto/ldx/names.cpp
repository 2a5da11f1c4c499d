// Names from four sources: a parse context, the language, the calendar, and the dotted indicators of AMERICAN.
#include "src/corehto/ldx/names.h"

#include <limits>

#include "lxcmp.h"
#include "lxo.h"
#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/keywords.h"

namespace vornik::date {
namespace {

// Finds which month, day or indicator name a text starts with and turns it into the number that
// the date fields store. read_name picks the source in a fixed order: eras from the calendar, then
// the records of a parse context, then the calendar's months, the dotted AMERICAN indicators, and
// last the language's items. A successful read leaves the TextReader just behind the name.
// value_of_name also numbers the records of the parse context, so a name has the same value by
// either way.
const ldxx_name_record* cached_names(const ldxx_parse_context& cache, u8 code) {
  switch (code) {
    case LDX_ITEM_MONTH: return cache.month_names;
    case LDX_ITEM_MON: return cache.month_abbreviations;
    case LDX_ITEM_DAY: return cache.day_names;
    case LDX_ITEM_DY: return cache.day_abbreviations;
    case LDX_ITEM_AM: return cache.meridians;
    case LDX_ITEM_AM_DOTTED: return cache.dotted_meridians;
    case LDX_ITEM_AD: return cache.eras;
    default: return cache.dotted_eras;
  }
}

// Each byte may match either form, so "a.D." matches the record "a.d."/"A.D.". The caller must
// have checked that the text has at least name.length bytes.
bool starts_with(const u8* text, const ldxx_name_record& name, const ldxx_parse_context& cache, lxglo* area) {
  u32 same = 0;
  while (same < name.length && (text[same] == name.folded[same] || text[same] == name.display[same])) ++same;
  // For AMERICAN a differing byte settles it; other languages get a second, linguistic comparison.
  if (same == name.length || cache.american != 0) return same == name.length;
  const u32 flags = LXS_NUL_TERMINATED | LXS_IGNORE_CASE | LXS_LINGUISTIC;
  return lxCmpStr(text, name.display, name.length, name.length, flags, cache.handle, area) == 0;
}

/** The bytes that are left, as far as the length of an NLS call can tell. */
template <class Length>
Length bytes_left(const TextReader& text) {
  // Clamped rather than cast, since 70000 bytes left would wrap to 4464 in a u16; this way the
  // call sees 65535.
  return static_cast<Length>(std::min<u64>(text.rest().size(), std::numeric_limits<Length>::max()));
}

std::optional<i32> read_calendar_name(const Locale& locale, u32 item, TextReader& text) {
  lxeifndreq request{.length = bytes_left<u16>(text), .area = locale.area()};
  const i32 found = text.through_nls([&](lxmcur* cursor, lxglo* /*area*/) {
    request.cursor = cursor;
    return lxeifnd(locale.handle(), &request, item);
  });
  // The return value tells only whether a name was found; its number is in the request, so 0 stays
  // a valid result.
  if (found == 0) return {};
  return static_cast<i32>(request.result);
}

std::optional<i32> read_dotted_indicator(const Locale& locale, u8 code, TextReader& text) {
  // The match gives a length in bytes and advance counts characters, which agree only in
  // single-byte text.
  const ldxkeyword* match = text.is_single_byte() ? match_dotted_indicator(locale, text.rest(), code) : nullptr;
  if (match == nullptr) return {};
  text.advance(match->length);
  return static_cast<i32>(match->value);
}

/** A name in capitals, as it is printed, does not always lower to itself: a final sigma comes back as a plain one. */
std::optional<i32> read_name_in_capitals(const Locale& locale, u8 code, TextReader& text) {
  // The comparison below is of raw bytes and cannot follow shift states.
  if (locale.has_shifts()) return {};
  const Attributes& items = kAttributes[code];
  std::optional<i32> value;
  u64 longest = 0;
  for (i32 item = items.minimum; item <= items.maximum; ++item) {
    u8 buffer[100];
    // Twice the room of the name, as capitals may take more bytes than the letters they replace.
    u8 capitals[2 * sizeof buffer];
    const Bytes name = item_text(locale.handle(), static_cast<u32>(item), buffer, locale.area());
    const u64 size = lxsCnvCase(capitals, sizeof capitals, name.data(), name.size(), LXS_UPPER | LXS_EXACT_LENGTH,
                                locale.handle(), locale.area());
    // Only a strictly longer name replaces the one found, so the first of equal length stays and
    // an empty name never matches. The size is checked before memcmp, which would otherwise read
    // past the text.
    if (size <= longest || size > text.rest().size() || std::memcmp(capitals, text.rest().data(), size) != 0) continue;
    longest = size;
    value = value_of_name(locale, code, item - items.minimum);
  }
  // Nothing is passed when no name matched, as longest is then still 0.
  text.skip_bytes(longest);
  return value;
}

std::optional<i32> read_language_name(const Locale& locale, u8 code, TextReader& text) {
  const Attributes& items = kAttributes[code];
  const auto length = bytes_left<i32>(text);
  const u64 item = text.through_nls([&](lxmcur* cursor, lxglo* area) {
    return lxlMatch(cursor, length, static_cast<u32>(items.minimum), items.maximum, LXO_MATCH_LONGEST, area);
  });
  // The capitals are tried only after NLS finds nothing, and not for AMERICAN.
  if (item == LXO_NO_MATCH) return locale.speaks_american() ? std::nullopt : read_name_in_capitals(locale, code, text);
  return value_of_name(locale, code, static_cast<i32>(item) - items.minimum);
}

}  // namespace

const ldxx_name_record* match_cached_name(const ldxx_parse_context& cache, u8 code, Bytes text, lxglo* area) {
  const ldxx_name_record* longest = nullptr;
  for (const ldxx_name_record* name = cached_names(cache, code); name->length != 0; ++name) {
    // The length test must come first, because starts_with reads name.length bytes unchecked.
    const bool worth_trying = name->length <= text.size() && (longest == nullptr || name->length > longest->length);
    if (worth_trying && starts_with(text.data(), *name, cache, area)) longest = name;
  }
  return longest;
}

std::optional<i32> read_name(const Locale& locale, const ldxx_parse_context* cache, u8 code, TextReader& text) {
  // Eras are settled before the cache is looked at, because it has no records for them.
  if (code == LDX_ITEM_E) return read_calendar_name(locale, LXE_MATCH_ERA_ABBREVIATION, text);
  if (code == LDX_ITEM_EE) return read_calendar_name(locale, LXE_MATCH_ERA_NAME, text);
  if (cache != nullptr) {
    const ldxx_name_record* name = match_cached_name(*cache, code, text.rest(), locale.area());
    // With a cache its records are the only source: a miss does not fall back to the language.
    if (name == nullptr) return {};
    text.skip_bytes(name->length);
    return static_cast<i32>(name->value);
  }
  // A user calendar replaces the month names only; days and indicators still come from the
  // language.
  if (has_user_calendar(locale.handle())) {
    if (code == LDX_ITEM_MONTH) return read_calendar_name(locale, LXE_MATCH_MONTH_NAME, text);
    if (code == LDX_ITEM_MON) return read_calendar_name(locale, LXE_MATCH_MONTH_ABBREVIATION, text);
  }
  // Other languages read a dotted element with the names of its undotted one.
  if (code != undotted(code) && locale.speaks_american()) return read_dotted_indicator(locale, code, text);
  return read_language_name(locale, undotted(code), text);
}

i32 value_of_name(const Locale& locale, u8 code, i32 index) {
  // Months count from 1, so index 0 gives 1; indicators keep their index.
  if (code == LDX_ITEM_MONTH || code == LDX_ITEM_MON) return index + 1;
  if (code != LDX_ITEM_DAY && code != LDX_ITEM_DY) return index;
  // The number depends on the handle's first day of the week, so values worked out for one handle
  // may not hold for another.
  return weekday_number(index, first_weekday(locale.handle(), locale.area()));
}

}  // namespace vornik::date
