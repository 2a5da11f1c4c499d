// A date as text.
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "src/corehto/ldx/batch.h"
#include "src/corehto/ldx/calendar.h"
#include "src/corehto/ldx/format_item.h"
#include "src/corehto/ldx/keywords.h"
#include "src/corehto/ldx/language_names.h"
#include "src/corehto/ldx/name_case.h"
#include "src/corehto/ldx/text_writer.h"
#include "src/corehto/ldx/utf16.h"
#include "src/support/exported_table.h"

namespace vornik::date {
namespace {

constexpr u64 kElementSize = 256;
constexpr i32 kUtf16TextMax = 255;
constexpr u8 kSuffixes = LDX_MODIFIER_SPELLED | LDX_MODIFIER_ORDINAL;

constexpr StatusError kPrintingErrors[] = {
    {LX_STATUS_NO_ROOM, LDX_ERROR_NO_ROOM},
    {LX_STATUS_NO_NUMBER, LDX_ERROR_NOT_A_NUMBER},
    {LX_STATUS_BAD_ROMAN_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BAD_CALENDAR_DAY, LDX_ERROR_DAY_NOT_IN_MONTH},
    {LX_STATUS_BAD_CALENDAR_MONTH, LDX_ERROR_MONTH},
    {LX_STATUS_BEFORE_EPOCH, LDX_ERROR_YEAR},
    {LX_STATUS_OUTSIDE_ERAS, LDX_ERROR_OUTSIDE_CALENDAR},
    {LX_STATUS_NO_ERA, LDX_ERROR_ERA},
};

constexpr i32 century_of(i32 year) { return year >= 1 ? (year - 1) / 100 + 1 : (year + 1) / 100 - 1; }

constexpr i32 week_of(i32 day) { return (day + kDaysPerWeek - 1) / kDaysPerWeek; }

constexpr i32 clock_hour(i32 hour) {
  if (hour == 0) return kNoon;
  return hour > kNoon ? hour - kNoon : hour;
}

/** The unsigned numbers without a group separator that fill at most four digits; not FX, which has no attributes. */
constexpr auto kShortNumbers = tabulate<std::size(kAttributes)>([](unsigned code) {
  const Attributes& element = kAttributes[code];
  return element.flags != 0 && !element.is_name() && !element.is_signed() && !element.is_grouped() &&
         element.width() <= 4;
});

constexpr u32 digit_count(u32 value) {
  if (value < 100) return value < 10 ? 1 : 2;
  if (value < 10000) return value < 1000 ? 3 : 4;
  return 4 + digit_count(value / 10000);
}

/** The tens and the units of every number below 100, so that two digits cost one division. */
constexpr auto kDigitPairs = tabulate<100>([](unsigned value) {
  return std::array<u8, 2>{u8(value / 10), u8(value % 10)};
});

class Printer {
 public:
  Printer(ldxctx* ctx, const ldxdate& date) : ctx_{ctx}, locale_{ctx}, gregorian_{date} {}

  Error print(const ldxfmt* format, std::span<u8> buffer, u64& length) {
    if (!to_calendar_date(handle(), date_, gregorian_, era_, area())) return nls_error();
    if (const Error error = resolve_format(ctx_, format)) return error;
    TextWriter out{locale_, buffer};
    for (Item item{format}; !item.is_end(); item = item.next()) {
      if (const Error error = item.is_literal() ? out.append(item.text()) : print_element(item, out)) return error;
    }
    length = out.text().size();
    out.repeat(0);  // a text that fills the room goes without
    return LDX_OK;
  }

 private:
  lxhnd* handle() const { return locale_.handle(); }
  lxglo* area() const { return locale_.area(); }

  Error nls_error() const { return error_for(area()->status, kPrintingErrors, LDX_ERROR_NLS); }

  /** Appends what an NLS call has written, unless it left a status. */
  Error append_result(Bytes text, TextWriter& out) const {
    return area()->status == LX_STATUS_OK ? out.append(text) : nls_error();
  }

  Error print_element(Item item, TextWriter& out) const {
    if (kShortNumbers[item.code()] && !item.has(kSuffixes)) return write_short_number(item, out);
    switch (item.code()) {
      case LDX_ITEM_FX: return LDX_OK;
      case LDX_ITEM_FM: return LDX_ERROR_INTERNAL;
      case LDX_ITEM_E: return write_era(LXE_ITEM_ERA_ABBREVIATION, out);
      case LDX_ITEM_EE: return write_era(LXE_ITEM_ERA_NAME, out);
      default: break;
    }
    const bool has_letters = item.attributes().is_name() || item.has(kSuffixes);
    return has_letters ? print_in_case(item, out) : write_number(item, out);
  }

  /** Writes an element aside in small letters, or as the language has it, and then gives it its case. */
  Error print_in_case(Item item, TextWriter& out) const {
    if (const std::optional<Error> written = write_kept_name(item, out)) return *written;
    u8 buffer[kElementSize];
    TextWriter aside{locale_, buffer};
    lossy_name_.reset();
    if (const Error error = item.attributes().is_name() ? write_padded_name(item, aside) : write_number(item, aside)) {
      return error;
    }
    // Roman numerals are no words of the language: its sort's casing, which may dot an i, does not apply to them.
    const u32 roman = item.code() == LDX_ITEM_RM ? u32{LXS_BINARY} : 0;
    const u32 letter_case = item.has(LDX_MODIFIER_INITCAP)    ? u32{LXS_INITCAP}
                            : item.has(LDX_MODIFIER_CAPITALS) ? u32{LXS_UPPER}
                                                              : 0;
    if (letter_case == 0) return out.append(aside.text());
    if (lossy_name_) return write_recased_name(aside.text(), letter_case, out);
    return write_in_case(aside.text(), letter_case | roman, out);
  }

  /** A name whose set lacked some of its letters, written aside with its padding: the name is cased anew. */
  Error write_recased_name(Bytes aside, u32 letter_case, TextWriter& out) const {
    u8 cased[2 * kElementSize];
    const LossyName name = *lossy_name_;
    const ItemInSet given{aside.first(name.size), true};
    const u64 length = write_cased_name(handle(), name.item, given, letter_case, cased, area());
    if (const Error error = append_result({cased, length}, out)) return error;
    return out.append(aside.subspan(name.size));  // the blanks
  }

  Error write_in_case(Bytes text, u32 letter_case, TextWriter& out) const {
    u8 converted[2 * kElementSize];
    const u32 flags = letter_case | LXS_EXACT_LENGTH;
    const u64 length = lxsCnvCase(converted, sizeof converted, text.data(), text.size(), flags, handle(), area());
    return append_result({converted, length}, out);
  }

  /* Numbers */

  /** Weeks, weekdays, centuries and counted days are the Gregorian ones in every calendar. */
  i32 value_of(u8 code) const {
    switch (code) {
      case LDX_ITEM_CC:
      case LDX_ITEM_SCC: return century_of(gregorian_.year);
      case LDX_ITEM_I: return iso_year(date_) % 10;
      case LDX_ITEM_IY: return iso_year(date_) % 100;
      case LDX_ITEM_IYY: return iso_year(date_) % 1000;
      case LDX_ITEM_IYYY: return iso_year(date_);
      case LDX_ITEM_Y: return date_.year % 10;
      case LDX_ITEM_YY:
      case LDX_ITEM_RR: return date_.year % 100;
      case LDX_ITEM_YYY: return date_.year % 1000;
      case LDX_ITEM_Q: return (date_.month + 2) / 3;
      case LDX_ITEM_MM: return date_.month;
      case LDX_ITEM_IW: return iso_week(gregorian_);
      case LDX_ITEM_WW: return week_of(day_of_year(gregorian_));
      case LDX_ITEM_W: return week_of(date_.day);
      case LDX_ITEM_D: return ldxdow(ctx_, day_number(gregorian_));
      case LDX_ITEM_DD: return date_.day;
      case LDX_ITEM_DDD: return day_of_year(gregorian_);
      case LDX_ITEM_HH24: return date_.hour;
      case LDX_ITEM_HH12: return clock_hour(date_.hour);
      case LDX_ITEM_MI: return date_.minute;
      case LDX_ITEM_SS: return date_.second;
      case LDX_ITEM_SSSSS: return seconds_of_day(date_);
      case LDX_ITEM_J: return day_number(gregorian_);
      default: return date_.year;
    }
  }

  /** A blank stands for the plus sign, except in NYYYY. */
  Error write_sign(u8 code, i32 value, TextWriter& out) const {
    if (value < 0) return out.repeat(locale_.symbols().minus);
    return code == LDX_ITEM_NYYYY ? LDX_OK : out.repeat(locale_.symbols().blank);
  }

  Error write_number(Item item, TextWriter& out) const {
    const i32 value = value_of(item.code());
    const auto magnitude = static_cast<u32>(std::abs(value));
    if (const Error error = item.attributes().is_signed() ? write_sign(item.code(), value, out) : LDX_OK) return error;
    if (!item.has(kSuffixes)) [[likely]]
      return write_digits(item, magnitude, out);
    return write_with_suffix(item, magnitude, out);
  }

  [[gnu::noinline]] Error write_with_suffix(Item item, u32 magnitude, TextWriter& out) const {
    const bool ordinal = item.has(LDX_MODIFIER_ORDINAL);
    u8 words[kElementSize];
    if (item.has(LDX_MODIFIER_SPELLED)) {
      const u32 flags = ordinal ? LXS_SPELL_ORDINAL : 0;
      return append_words(words, lxspln(handle(), magnitude, words, sizeof words, flags, area()), out);
    }
    if (const Error error = write_digits(item, magnitude, out)) return error;
    return append_words(words, lxsplth(handle(), magnitude, words, sizeof words, area()), out);
  }

  /** The fields that elements print as they stand. */
  u32 short_number_value(u8 code) const {
    switch (code) {
      case LDX_ITEM_MM: return date_.month;
      case LDX_ITEM_DD: return date_.day;
      case LDX_ITEM_HH24: return date_.hour;
      case LDX_ITEM_MI: return date_.minute;
      case LDX_ITEM_SS: return date_.second;
      default: return static_cast<u32>(std::abs(value_of(code)));
    }
  }

  /** write_number for the numbers of up to four digits that fit their width: most that are ever printed. */
  Error write_short_number(Item item, TextWriter& out) const {
    constexpr u32 kMost = 4;
    constexpr u32 kPowersOfTen[kMost + 1] = {1, 10, 100, 1000, 10000};
    const u32 value = short_number_value(item.code());
    const u32 width = item.has(LDX_MODIFIER_FILL) ? item.attributes().width() : 0;
    const u32 count = width != 0 ? width : digit_count(value);
    if (count > kMost || value >= kPowersOfTen[count] || count > out.room()) return write_number(item, out);
    const u8 zero = locale_.symbols().zero;
    const std::array<u8, 2>& high = kDigitPairs[value / 100];
    const std::array<u8, 2>& low = kDigitPairs[value % 100];
    u8* at = out.extend(count);
    switch (count) {
      case 4: *at++ = static_cast<u8>(zero + high[0]); [[fallthrough]];
      case 3: *at++ = static_cast<u8>(zero + high[1]); [[fallthrough]];
      case 2: *at++ = static_cast<u8>(zero + low[0]); [[fallthrough]];
      default: *at = static_cast<u8>(zero + low[1]);
    }
    return LDX_OK;
  }

  static Error append_words(const u8* words, const u8* end, TextWriter& out) {
    return end == nullptr ? LDX_ERROR_NO_ROOM : out.append({words, end});
  }

  /** Outside FM the digits fill the element's width and may not exceed it, but for the hundredth century. */
  Error write_digits(Item item, u32 value, TextWriter& out) const {
    const Attributes& attributes = item.attributes();
    const u32 width = item.has(LDX_MODIFIER_FILL) ? attributes.width() - (attributes.is_signed() ? 1 : 0) : 0;
    if (attributes.is_grouped()) return write_by_nls(value, width, LXS_NUM_DECIMAL | LXS_NUM_GROUPED, out);

    const u32 count = std::max(digit_count(value), width);
    const bool too_wide = width != 0 && count > width && item.code() != LDX_ITEM_CC && item.code() != LDX_ITEM_SCC;
    if (too_wide || count > out.room()) return LDX_ERROR_NO_ROOM;
    const u8 zero = locale_.symbols().zero;
    u8* const first = out.extend(count);
    u8* digit = first + count;
    for (; value >= 10; value /= 100) {  // two digits at a time
      const std::array<u8, 2>& pair = kDigitPairs[value % 100];
      *--digit = static_cast<u8>(zero + pair[1]);
      *--digit = static_cast<u8>(zero + pair[0]);
      if (digit == first) return LDX_OK;
    }
    *--digit = static_cast<u8>(zero + value);
    while (digit != first) *--digit = zero;
    return LDX_OK;
  }

  Error write_by_nls(u32 value, u32 width, u64 notation, TextWriter& out) const {
    u8 text[16];
    return append_result({text, lxsCnvIntToNumStr(text, sizeof text, value, width, notation, handle(), area())}, out);
  }

  /* Names */

  static NameCase case_of(Item item) {
    if (item.has(LDX_MODIFIER_INITCAP)) return NameCase::InitialCapitals;
    return item.has(LDX_MODIFIER_CAPITALS) ? NameCase::Capitals : NameCase::AsGiven;
  }

  /**
   * A name of the language from the names kept with it, cased and padded as print_in_case would have it; nothing
   * when none are kept. Shifted text is left to the general road, which joins its shifts.
   */
  std::optional<Error> write_kept_name(Item item, TextWriter& out) const {
    const std::optional<u32> number = language_item(item.code());
    if (!number || locale_.has_shifts()) return {};
    if (names_ == nullptr) names_ = LanguageNames::of(handle(), area());
    const std::optional<CasedName> name = names_ != nullptr ? names_->name(*number, case_of(item)) : std::nullopt;
    if (!name) return {};
    const Attributes& attributes = item.attributes();
    u64 blanks = 0;
    if (item.has(LDX_MODIFIER_FILL) && attributes.is_padded()) {
      // The columns are those of the name as given, which is padded before it is cased.
      const u64 width = names_->longest(attributes.width());
      blanks = name->columns < width ? width - name->columns : 0;
      if (names_->name(*number, NameCase::AsGiven)->text.size() + blanks > kElementSize) return LDX_ERROR_NO_ROOM;
    }
    if (name->text.size() + blanks > out.room()) return LDX_ERROR_NO_ROOM;
    out.put(name->text);
    return blanks != 0 ? out.repeat(locale_.symbols().blank, blanks) : LDX_OK;
  }

  /** Which of its element's names the date has, from 0. */
  i32 name_index(u8 code) const {
    switch (code) {
      case LDX_ITEM_DAY:
      case LDX_ITEM_DY: return days_since_sunday(day_number(gregorian_));
      case LDX_ITEM_MONTH:
      case LDX_ITEM_MON: return date_.month - 1;
      case LDX_ITEM_AM:
      case LDX_ITEM_AM_DOTTED: return date_.hour >= kNoon ? 1 : 0;
      default: return date_.year < 0 ? 1 : 0;
    }
  }

  /** The NLS item of the language's name that an element writes for the date; nothing for other texts. */
  std::optional<u32> language_item(u8 code) const {
    if (code < LDX_ITEM_MONTH || code > LDX_ITEM_AD_DOTTED) return {};
    if ((code == LDX_ITEM_MONTH || code == LDX_ITEM_MON) && has_user_calendar(handle())) return {};
    if (code != undotted(code) && locale_.speaks_american()) return {};
    const Attributes& names = kAttributes[undotted(code)];
    const i32 index = name_index(code);
    if (index < 0 || index > names.maximum - names.minimum) return {};
    return static_cast<u32>(names.minimum + index);
  }

  /** `out` holds nothing else. */
  Error write_padded_name(Item item, TextWriter& out) const {
    const Attributes& attributes = item.attributes();
    if (const Error error = write_name(item.code(), out)) return error;
    if (!item.has(LDX_MODIFIER_FILL) || !attributes.is_padded()) return LDX_OK;
    const u64 width = item.code() == LDX_ITEM_RM
                          ? attributes.width()
                          : lxhninfo(handle(), LX_ITEM_MONTH_COLUMNS + attributes.width(), area());
    const u64 columns = lxsCntDisp(out.text().data(), out.text().size(), LXS_NUL_TERMINATED, handle(), area());
    return columns < width ? out.repeat(locale_.symbols().blank, width - columns) : LDX_OK;
  }

  Error write_name(u8 code, TextWriter& out) const {
    switch (code) {
      case LDX_ITEM_YEAR:
      case LDX_ITEM_SYEAR: return write_spelled_year(code, out);
      case LDX_ITEM_MONTH:
      case LDX_ITEM_MON: return write_month(code, out);
      case LDX_ITEM_DAY:
      case LDX_ITEM_DY: return write_language_name(code, name_index(code), out);
      case LDX_ITEM_AM:
      case LDX_ITEM_AM_DOTTED:
      case LDX_ITEM_AD:
      case LDX_ITEM_AD_DOTTED: return write_indicator(code, name_index(code) != 0, out);
      default: return write_by_nls(date_.month, 0, LXS_NUM_ROMAN, out);
    }
  }

  Error write_spelled_year(u8 code, TextWriter& out) const {
    if (const Error error = code == LDX_ITEM_SYEAR ? write_sign(code, date_.year, out) : LDX_OK) return error;
    u8 words[kElementSize];
    const auto year = static_cast<u32>(std::abs(date_.year));
    return append_words(words, lxsply(handle(), year, words, sizeof words, area()), out);
  }

  Error write_month(u8 code, TextWriter& out) const {
    if (!has_user_calendar(handle())) return write_language_name(code, name_index(code), out);
    const u32 item = code == LDX_ITEM_MONTH ? LXE_ITEM_MONTH_NAME : LXE_ITEM_MONTH_ABBREVIATION;
    return write_calendar_name(item, date_.month, out);
  }

  Error write_indicator(u8 code, bool second, TextWriter& out) const {
    if (code == undotted(code) || !locale_.speaks_american()) return write_language_name(undotted(code), second, out);
    const ldxkeyword& dotted = dotted_indicator(locale_, code, second);
    return write_in_case({dotted.name, dotted.length}, LXS_LOWER, out);
  }

  Error write_era(u32 item, TextWriter& out) const {
    return era_ < 0 ? LDX_ERROR_CALENDAR_WITHOUT_ERAS : write_calendar_name(item, era_, out);
  }

  /** The element's name number `index`, from 0. */
  Error write_language_name(u8 code, i32 index, TextWriter& out) const {
    const Attributes& names = kAttributes[code];
    if (index < 0 || index > names.maximum - names.minimum) return names.error;
    u8 name[kElementSize];
    const auto number = static_cast<u32>(names.minimum + index);
    const ItemInSet text = item_text_in_set(handle(), number, name, area());
    if (text.lost_characters) lossy_name_ = LossyName{number, text.text.size()};
    return append_result(text.text, out);
  }

  /** Whole, however many bytes the set gives it, so that it reads back. */
  Error write_calendar_name(u32 item, i32 number, TextWriter& out) const {
    u8 name[kElementSize] = {};
    lxeifndreq request{.length = sizeof name, .area = area(), .number = number, .buffer = name};
    if (lxeifnd(handle(), &request, item) == 0) return nls_error();
    return out.append({name, std::strlen(reinterpret_cast<const char*>(name))});
  }

  ldxctx* ctx_;
  Locale locale_;
  ldxdate gregorian_;
  ldxdate date_{};  // in the handle's calendar
  i32 era_ = LXE_NO_ERA;
  mutable const LanguageNames* names_ = nullptr;  // sought at the first name

  /** The NLS item and the size of the last name written aside, when its set lacked some of its letters. */
  struct LossyName {
    u32 item;
    u64 size;
  };
  mutable std::optional<LossyName> lossy_name_;
};

/** Replaces the UTF-8 text at the start of `out`, which has at most half its size, by UTF-16. */
Error widen(ldxctx* ctx, std::span<u8> out, u64& length) {
  u8 wide[2 * (kUtf16TextMax + 1)];
  const i32 wide_length = ldxutf8to16(ctx, out.data(), length, wide, sizeof wide);
  if (wide_length < 0) return LDX_ERROR_NLS;
  if (wide_length > kUtf16TextMax) return LDX_ERROR_NO_ROOM;
  const bool terminated = length < out.size() / 2 && wide_length + 2 <= kUtf16TextMax;
  length = static_cast<u64>(wide_length);
  std::copy_n(wide, length + (terminated ? 2 : 0), out.data());
  return LDX_OK;
}

/** With `utf16`, the context holds the twin of the caller's handle. */
Error ldxdtsint(ldxctx* ctx, std::span<u8> out, const ldxdate& date, const ldxfmt* format, bool utf16, u32& result) {
  u64 length = 0;
  Error error = Printer{ctx, date}.print(format, utf16 ? out.first(out.size() / 2) : out, length);
  if (error == LDX_OK && utf16) error = widen(ctx, out, length);
  if (error == LDX_OK) result = static_cast<u32>(length);
  return error;
}

}  // namespace
}  // namespace vornik::date

using namespace vornik::date;

extern "C" i32 ldxdts(ldxctx* ctx, void* out, u32 size, const ldxdate* date, const ldxfmt* format) {
  const std::span buffer{static_cast<u8*>(out), static_cast<u16>(size)};
  u32 length = 0;
  with_text_handle(ctx, [&](bool utf16) { return ldxdtsint(ctx, buffer, *date, format, utf16, length); });
  return static_cast<i32>(length);
}

extern "C" i32 ldxdtsarr(ldxctx* ctx, u8* const* out, const u16* sizes, const ldxdate* const* dates, u32 count,
                         const ldxfmt* const* formats, u32* lengths, u32 flags, u32* done) {
  *done = 0;
  with_text_handle(ctx, [&](bool utf16) {
    return for_each_element(count, done, [&](u32 i) {
      const ldxfmt* format = operand_of(formats, i, flags, LDX_BATCH_ONE_FORMAT);
      return ldxdtsint(ctx, {out[i], sizes[i]}, *dates[i], format, utf16, lengths[i]);
    });
  });
  return LDX_OK;
}
