// Whole formats: what is refused before the scan, and which elements cannot be read together.
#include "src/corehto/ldx/compiler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/fast_compiler.h"
#include "src/corehto/ldx/format_item.h"
#include "src/corehto/ldx/kept_blocks.h"
#include "src/corehto/ldx/scanner.h"
#include "src/corehto/ldx/text_reader.h"
#include "src/support/exported_table.h"
#include "src/support/hash.h"

namespace vornik::date {
namespace {

/* The lists of elements that an input format may hold one of at most. */
constexpr std::array<u8, 3> kDayOfYearOrJulianDay{LDX_ITEM_DDD, LDX_ITEM_J, 0};
constexpr std::array<u8, 9> kYears{LDX_ITEM_Y,     LDX_ITEM_YY,     LDX_ITEM_YYY,
                                   LDX_ITEM_YYYY,  LDX_ITEM_SYYYY,  LDX_ITEM_NYYYY,
                                   LDX_ITEM_Y_YYY, LDX_ITEM_SY_YYY, 0};
constexpr std::array<u8, 3> kHours{LDX_ITEM_HH12, LDX_ITEM_HH24, 0};
constexpr std::array<u8, 3> kMeridians{LDX_ITEM_AM, LDX_ITEM_AM_DOTTED, 0};
constexpr std::array<u8, 3> kEras{LDX_ITEM_AD, LDX_ITEM_AD_DOTTED, 0};
constexpr std::array<u8, 5> kMonths{LDX_ITEM_MONTH, LDX_ITEM_MON, LDX_ITEM_MM, LDX_ITEM_RM, 0};
constexpr std::array<u8, 4> kWeekdays{LDX_ITEM_DAY, LDX_ITEM_DY, LDX_ITEM_D, 0};
constexpr std::array<u8, 4> kMeridiansOrHour24{LDX_ITEM_AM, LDX_ITEM_AM_DOTTED, LDX_ITEM_HH24, 0};
constexpr std::array<u8, 6> kErasOrSignedYears{LDX_ITEM_SYYYY, LDX_ITEM_NYYYY,     LDX_ITEM_SY_YYY,
                                               LDX_ITEM_AD,    LDX_ITEM_AD_DOTTED, 0};

template <size_t N>
constexpr u64 mask_of(const std::array<u8, N>& codes) {
  u64 mask = 0;
  for (const u8 code : codes) mask |= code != 0 ? u64{1} << code : 0;
  return mask;
}

/** The lists as sets of codes, in the order of ldxpmxa. */
constexpr u64 kConflictMasks[] = {
    mask_of(kDayOfYearOrJulianDay),
    mask_of(kYears),
    mask_of(kHours),
    mask_of(kMeridians),
    mask_of(kEras),
    mask_of(kMonths),
    mask_of(kWeekdays),
    mask_of(kMeridiansOrHour24),
    mask_of(kErasOrSignedYears),
};

}  // namespace
}  // namespace vornik::date

VORNIK_DEFINE_TABLE(ldxpme1, vornik::date::kDayOfYearOrJulianDay);
VORNIK_DEFINE_TABLE(ldxpme2, vornik::date::kYears);
VORNIK_DEFINE_TABLE(ldxpme3, vornik::date::kHours);
VORNIK_DEFINE_TABLE(ldxpme4, vornik::date::kMeridians);
VORNIK_DEFINE_TABLE(ldxpme5, vornik::date::kEras);
VORNIK_DEFINE_TABLE(ldxpme6, vornik::date::kMonths);
VORNIK_DEFINE_TABLE(ldxpme7, vornik::date::kWeekdays);
VORNIK_DEFINE_TABLE(ldxpme8, vornik::date::kMeridiansOrHour24);
VORNIK_DEFINE_TABLE(ldxpme9, vornik::date::kErasOrSignedYears);

extern "C" const ldxconflict ldxpmxa[10] = {
    {LDX_ERROR_JULIAN_DAY_WITH_DAY_OF_YEAR, ldxpme1},
    {LDX_ERROR_YEAR_TWICE, ldxpme2},
    {LDX_ERROR_HOUR_TWICE, ldxpme3},
    {LDX_ERROR_MERIDIAN_TWICE, ldxpme4},
    {LDX_ERROR_BC_TWICE, ldxpme5},
    {LDX_ERROR_MONTH_TWICE, ldxpme6},
    {LDX_ERROR_WEEKDAY_TWICE, ldxpme7},
    {LDX_ERROR_MERIDIAN_WITH_HH24, ldxpme8},
    {LDX_ERROR_BC_WITH_SIGNED_YEAR, ldxpme9},
    {0, nullptr},
};
static_assert(std::size(vornik::date::kConflictMasks) + 1 == std::size(ldxpmxa));

namespace vornik::date {
namespace {

/** The elements that an input format has shown so far. */
class InputElements {
 public:
  Error add(u8 code) {
    if (code == LDX_ITEM_LITERAL || code == LDX_ITEM_FX) return LDX_OK;
    if (count(code) != 0) return LDX_ERROR_ELEMENT_TWICE;
    seen_ |= u64{1} << code;
    return is_output_only(code) ? LDX_ERROR_NOT_FOR_INPUT : LDX_OK;
  }

  Error first_conflict() const {
    for (size_t row = 0; row < std::size(kConflictMasks); ++row) {
      const u64 present = seen_ & kConflictMasks[row];
      if ((present & (present - 1)) != 0) return static_cast<Error>(ldxpmxa[row].error);  // two or more
    }
    return LDX_OK;
  }

 private:
  u32 count(u8 code) const { return seen_ >> code & 1; }

  u64 seen_ = 0;
};

bool starts_with_zero_character(const lxhnd* handle, Bytes text) {
  const u64 unit_size = (handle->flags & LX_HANDLE_WIDE_TABLES) != 0 ? 2 : 1;
  return text.size() >= unit_size && text[0] == 0 && text[unit_size - 1] == 0;
}

/** UTF-16 is left to its scanner. */
bool has_unquoted_multibyte_character(const ldxctx* ctx, Bytes text) {
  const Locale locale{ctx};
  if (locale.is_single_byte() || is_utf16(ctx->handle)) return false;
  // The sets that are based on ASCII and have no shifts or 16-bit texts have no other characters below 0x80.
  const bool plain = locale.is_ascii() && !locale.has_shifts() && (ctx->handle->flags & LX_HANDLE_WIDE_TABLES) == 0;
  if (plain && std::ranges::all_of(text, [](u8 byte) { return byte < 0x80; })) return false;
  bool quoted = false;
  for (TextReader reader{locale, text}; !reader.at_end(); reader.advance()) {
    if (reader.is(locale.symbols().quote)) quoted = !quoted;
    if (!quoted && !reader.is_single_byte()) return true;
  }
  return false;
}

Error scan_all(FormatScanner& scanner, Direction direction) {
  InputElements elements;
  for (;;) {
    const Scanned item = scanner.next();
    if (item.error != LDX_OK) return item.error;
    if (item.code == LDX_ITEM_END) return direction == Direction::Input ? elements.first_conflict() : LDX_OK;
    if (const Error error = direction == Direction::Input ? elements.add(item.code) : LDX_OK) return error;
  }
}

/** Whether the elements of a compiled format can be read together, as the checks of the scan would find. */
bool can_be_read(const ldxfmt* format) {
  InputElements elements;
  for (Item item{format}; !item.is_end(); item = item.next()) {
    if (!item.is_literal() && elements.add(item.code()) != LDX_OK) return false;
  }
  return elements.first_conflict() == LDX_OK;
}

/**
 * A model that compiled in one pass, kept with the character set for every handle of the same kind of set. It holds
 * its text, and then its items, in the bytes after it.
 */
struct KeptModel : lxdblk {
  u32 flags;
  Direction direction;
  u8 text_length;
  u8 size;
  u8 scanner_state;

  const u8* text() const { return reinterpret_cast<const u8*>(this + 1); }
  const ldxfmt* items() const { return text() + text_length; }

  bool serves(Bytes other, Direction other_direction, u32 other_flags) const {
    return direction == other_direction && flags == other_flags && text_length == other.size() &&
           std::memcmp(text(), other.data(), other.size()) == 0;
  }
};

u32 model_key(Bytes text, Direction direction, u32 flags) {
  Fnv1a hash;
  hash.mix(flags | static_cast<u32>(direction) << 31);
  hash.mix(static_cast<u32>(text.size()));
  size_t at = 0;
  for (; at + sizeof(u32) <= text.size(); at += sizeof(u32)) {
    u32 word;
    std::memcpy(&word, text.data() + at, sizeof word);
    hash.mix(word);
  }
  for (; at < text.size(); ++at) hash.mix(text[at]);
  return hash.value();
}

/** The items of the text when it compiles in one pass and, for input, its elements can be read together. */
std::optional<u64> compile_at_once(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction) {
  const std::optional<u64> size = compile_in_one_pass(ctx, text, out);
  if (size && direction == Direction::Input && !can_be_read(out.data())) return std::nullopt;
  return size;
}

/** What the kept models tell of a text: its size when it compiles at once, or whether it is known not to. */
struct AtOnce {
  std::optional<u64> size;
  bool known = false;
};

/** Compiles the model into a new block; null when it does not compile at once (`failed`). */
KeptModel* keep_model(ldxctx* ctx, Bytes text, Direction direction, u32 key, bool& failed) {
  ldxfmt items[LDX_FORMAT_MAX];
  const std::optional<u64> size = compile_at_once(ctx, text, items, direction);
  failed = !size;
  if (!size) return nullptr;
  auto* kept = new_block<KeptModel>(LXD_BLOCK_DATE_MODEL, key, sizeof(KeptModel) + text.size() + *size);
  if (kept == nullptr) return nullptr;
  kept->flags = ctx->handle->flags & kModelSetFlags;
  kept->direction = direction;
  kept->text_length = static_cast<u8>(text.size());
  kept->size = static_cast<u8>(*size);
  kept->scanner_state = ctx->scanner_state;
  u8* bytes = const_cast<u8*>(kept->text());
  std::memcpy(std::copy(text.begin(), text.end(), bytes), items, *size);
  return kept;
}

/**
 * compile_at_once from the model kept with the handle's set, kept at its first use. Items that do not fit the room are
 * left to the scanner, so that it fails as it would.
 */
AtOnce compile_kept(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction) {
  constexpr u32 kNeverAtOnce = LX_HANDLE_AL16UTF16 | LX_HANDLE_SHIFT_SENSITIVE | LX_HANDLE_WIDE_TABLES;
  const u32 flags = ctx->handle->flags & kModelSetFlags;
  if ((flags & kNeverAtOnce) != 0) return {.known = true};
  const Locale locale{ctx};
  const std::optional<u16> slot = locale.set_slot();
  if (!slot) return {};
  const u32 key = model_key(text, direction, flags);
  bool failed = false;
  const KeptModel* kept = kept_block<KeptModel>(ctx->area, *slot, LXD_BLOCK_DATE_MODEL, key,
                                                [&] { return keep_model(ctx, text, direction, key, failed); });
  if (kept == nullptr || !kept->serves(text, direction, flags)) return {.known = failed};
  if (kept->size > out.size()) return {.known = true};
  std::memcpy(out.data(), kept->items(), kept->size);
  ctx->scanner_state = kept->scanner_state;
  return {kept->size, true};
}

i32 compile_for_caller(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction) {
  Compiled compiled;
  with_nls(ctx, [&] {
    compiled = compile_format(ctx, text, out, direction);
    return compiled.error;
  });
  return static_cast<i32>(compiled.size);
}

}  // namespace

Compiled compile_format(ldxctx* ctx, Bytes text, std::span<ldxfmt> out, Direction direction) {
  if (direction == Direction::Input && starts_with_zero_character(ctx->handle, text)) {
    return {.error = LDX_ERROR_NOT_FOR_INPUT};
  }
  // Any error, and any text that the quick loop leaves, is the scanner's to decide; it must find the room untouched.
  const AtOnce kept = compile_kept(ctx, text, out, direction);
  if (kept.size) return {*kept.size, LDX_OK};
  ldxfmt staged[LDX_FORMAT_MAX];
  if (!kept.known) {
    if (const std::optional<u64> size =
            compile_at_once(ctx, text, std::span{staged}.first(std::min(out.size(), sizeof staged)), direction)) {
      std::copy_n(staged, *size, out.data());
      return {*size, LDX_OK};
    }
  }
  if (has_unquoted_multibyte_character(ctx, text)) return {.error = LDX_ERROR_UNKNOWN_ELEMENT};
  FormatScanner scanner{ctx, text, out};
  const Error error = scan_all(scanner, direction);
  return {out.size() - scanner.room(), error};
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" i32 ldxsti(ldxctx* ctx, const void* text, u8 length, ldxfmt* out, u8 capacity) {
  return compile_for_caller(ctx, bytes_of(text, length), {out, capacity}, Direction::Input);
}

extern "C" i32 ldxsto(ldxctx* ctx, const void* text, u8 length, ldxfmt* out, u8 capacity) {
  return compile_for_caller(ctx, bytes_of(text, length), {out, capacity}, Direction::Output);
}
