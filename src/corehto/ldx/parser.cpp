// The full parser: it walks the format and the text side by side.
#include "src/corehto/ldx/parser.h"

#include <algorithm>
#include <utility>

#include "lxcmp.h"
#include "src/corehto/ldx/format_item.h"
#include "src/corehto/ldx/names.h"
#include "src/corehto/ldx/number_reader.h"
#include "src/corehto/ldx/plain_numbers.h"

namespace vornik::date {
namespace {

/** Whether a text may end before these items: they read only a time of day, and no part of it before a larger one. */
bool ldxstdotf(Item item) {
  enum Part { kNone, kHour, kMinute, kSecond };
  Part first = kNone;
  for (; !item.is_end(); item = item.next()) {
    Part part = kNone;
    switch (item.code()) {
      case LDX_ITEM_HH24:
      case LDX_ITEM_HH12:
      case LDX_ITEM_SSSSS: part = kHour; break;
      case LDX_ITEM_MI: part = kMinute; break;
      case LDX_ITEM_SS: part = kSecond; break;
      case LDX_ITEM_AM:
      case LDX_ITEM_AM_DOTTED:
      case LDX_ITEM_FM:
      case LDX_ITEM_FX: continue;
      default:
        if (item.is_literal()) continue;
    }
    if (part <= first) return false;
    if (first == kNone) first = part;
  }
  return true;
}

constexpr bool is_plain_year(u8 code) { return is_short_year(code) || code == LDX_ITEM_YYYY || code == LDX_ITEM_RRRR; }

constexpr bool is_seconds(u8 code) { return code == LDX_ITEM_SS || code == LDX_ITEM_SSSSS; }

constexpr Error mismatch_unless(bool matches) { return matches ? LDX_OK : LDX_ERROR_LITERAL_MISMATCH; }

class FullParser {
 public:
  FullParser(const ParseRequest& request, Pass pass)
      : ctx_{request.ctx},
        cache_{request.cache},
        pass_{pass},
        locale_{ctx_},
        text_{locale_, request.text},
        fields_{ctx_, request.reference} {
    ctx_->exact_match = 0;
  }

  DateFields& fields() { return fields_; }

  /** Whether a mismatch now calls for the two-digit year to be tried as four digits. */
  bool may_retry_year() const { return pass_ == Pass::Relaxed && fields_.has_guessed_century(); }

  Outcome scan(Item first) {
    const PlainNumbers plain = text_.is_shifted_out()
                                   ? PlainNumbers{first, text_.rest().data()}
                                   : read_plain_numbers(first, text_.rest(), locale_.symbols().zero, fields_);
    if (plain.last_code != LDX_ITEM_END)
      text_ = {locale_, text_.rest().subspan(static_cast<size_t>(plain.rest - text_.rest().data()))};
    after_seconds_ = is_seconds(plain.last_code);
    for (Item item = plain.next; !item.is_end(); item = item.next()) {
      if (text_.at_end()) {
        return is_relaxed() && ldxstdotf(item) ? Outcome{} : Outcome{LDX_ERROR_TEXT_TOO_SHORT, Outcome::Kind::Final};
      }
      const bool after_seconds = std::exchange(after_seconds_, false);
      if (item.code() == LDX_ITEM_FX) {
        ctx_->exact_match = is_exact() ? 0 : 1;
        continue;
      }
      const u64 blanks = is_exact() ? 0 : skip_blanks();
      const Outcome outcome = item.is_literal() ? match_literal(item, blanks, after_seconds) : read_element(item);
      if (outcome.failed()) return outcome;
    }
    return {};
  }

  /** Outside exact mode, blanks and zero characters may follow the date. */
  bool has_text_left() {
    while (!is_exact() && (text_.is_blank() || text_.is(0))) text_.advance();
    return !text_.at_end();
  }

 private:
  bool is_relaxed() const { return pass_ != Pass::Strict; }
  bool is_exact() const { return ctx_->exact_match != 0; }

  u64 skip_blanks() {
    u64 count = 0;
    for (; text_.is_blank(); text_.advance()) ++count;
    return count;
  }

  /*
   * Literals. The skipped blanks stand for as many of the blanks that a literal starts with; others pad the name
   * before it, or were typed in excess.
   */

  /** The first rule that applies decides. */
  Error match_literal(Item item, u64 blanks, bool after_seconds) {
    separated_ = true;
    const Symbols& symbols = locale_.symbols();
    const Bytes literal = item.text();
    const u64 length = count_characters(literal);
    const u64 standing = std::min(blanks, leading_blanks(literal));
    const u64 unmatched = length - standing;
    const Item next = item.next();

    if (is_exact()) return match_text(literal, length);
    if (after_seconds && starts_number_with(symbols.point)) {
      text_.advance(length);  // the digits of the fraction are left to the items that follow
      return LDX_OK;
    }
    // Blanks before another literal stand for its own; the literals of any other run are each matched, as printed.
    if (next.is_literal() && item.kind() == LDX_LITERAL_BLANKS) return LDX_OK;
    if (item.kind() == LDX_LITERAL_QUOTED) return match_text(literal.subspan(standing), unmatched);
    if (!next.is_literal() && next.attributes().is_signed() && starts_number_with(symbols.minus)) {
      text_.advance(unmatched);  // the hyphen is the separator if one is still due, else the sign
      return mismatch_unless(unmatched <= 1);
    }
    if (item.kind() == LDX_LITERAL_BLANKS && blanks > 0 &&
        (text_.is(symbols.percent) || text_.is(symbols.underscore))) {
      return LDX_ERROR_LITERAL_MISMATCH;
    }
    return match_separator(item.kind(), length, blanks);
  }

  u64 leading_blanks(Bytes literal) const {
    return static_cast<u64>(std::ranges::find_if(literal, [&](u8 byte) { return byte != locale_.symbols().blank; }) -
                            literal.begin());
  }

  u64 count_characters(Bytes literal) const {
    if ((literal.size() == 1 && literal[0] != 0) || (cache_ != nullptr && cache_->single_byte != 0))
      return literal.size();
    // A set of one byte a character counts what NLS counts, up to the first NUL, once its object is there.
    const bool bytes_are_characters = (locale_.handle()->flags & LX_HANDLE_SINGLE_BYTE) != 0 && !locale_.has_shifts() &&
                                      locale_.set_slot().has_value();
    if (bytes_are_characters) return static_cast<u64>(std::ranges::find(literal, 0) - literal.begin());
    return lxsCntChar(literal.data(), literal.size(), LXS_NUL_TERMINATED | LXS_CHARACTERS, locale_.handle(),
                      ctx_->area);
  }

  bool starts_number_with(u8 symbol) const { return text_.is(symbol) && text_.next().is_digit(); }

  /** The next `length` characters must be the literal's, in any case. */
  Error match_text(Bytes literal, u64 length) {
    lxmcur start = text_.cursor();
    if (!text_.advance(length)) return LDX_ERROR_LITERAL_MISMATCH;
    if (length == 0) return LDX_OK;
    const Bytes passed{start.current, text_.rest().data()};
    const u32 flags = LXS_NUL_TERMINATED | LXS_IGNORE_CASE;
    return mismatch_unless((!locale_.has_shifts() && std::ranges::equal(passed, literal)) ||
                           lxoCmpNStr(&start, passed.size(), literal.data(), literal.size(), flags, ctx_->area) == 0);
  }

  /** Any characters but letters and digits stand for those of an unquoted literal. */
  Error match_separator(u8 kind, u64 length, u64 blanks) {
    u64 taken = 0;
    for (; taken < length && !text_.at_end() && !text_.is_alphanumeric(); text_.advance()) ++taken;
    if (taken == length || text_.at_end()) return LDX_OK;

    if (!is_relaxed()) {
      return mismatch_unless(taken == 0 && blanks > 0 && (kind != LDX_LITERAL_PUNCTUATION || blanks >= length));
    }
    separated_ = taken > 0 || blanks > 0;
    return mismatch_unless(blanks > 0 || !may_retry_year());
  }

  /* Elements */

  Outcome read_element(Item item) {
    if (is_exact() && is_relaxed()) return {LDX_ERROR_LITERAL_MISMATCH, Outcome::Kind::Final};
    const u8 code = item.code();
    if (is_output_only(code) || code == LDX_ITEM_FM) return {};
    if (!item.attributes().is_name()) return read_number_element(item);
    const TextReader start = text_;
    const Outcome outcome = read_name_element(code);
    if (!outcome.failed()) pass_padding(item, start);
    return outcome;
  }

  Outcome read_number_element(Item item) {
    const u8 code = item.code();
    const Attributes& element = item.attributes();
    if (const Outcome outcome = is_short_year(code) ? fields_.ldxstdref() : Outcome{}; outcome.failed()) return outcome;

    const TextReader start = text_;
    // The blank that a signed year is printed with for its plus sign; outside exact mode it went with the blanks.
    const bool blank_sign = element.is_signed() && text_.is_blank() && text_.next().is_digit();
    if (blank_sign) text_.advance();
    // Group separators are read by NLS, which knows the territory's.
    const bool ascii = cache_ != nullptr && !element.is_grouped();
    Number number = ascii ? read_ascii_number(element, text_) : read_number(locale_, element, text_);
    if (blank_sign) ++number.length;
    if (number.error == LDX_ERROR_NOT_A_NUMBER && code == LDX_ITEM_MM && is_relaxed()) {
      text_ = start;
      return read_name_element(LDX_ITEM_MONTH);
    }
    if (number.error == LDX_OK && number.length != printed_width(code, start) && needs_full_width(item, number)) {
      return LDX_ERROR_WRONG_WIDTH;
    }
    if (number.length == 0 && is_plain_year(code)) return LDX_ERROR_YEAR;
    if (number.error != LDX_OK) return number.error;
    if (!is_in_range(code, number.value, locale_.handle())) return element.error;
    after_seconds_ = is_seconds(code);
    return fields_.store(code, number.value, number.length);
  }

  /** NYYYY has a place for its sign only when the year is negative, or a sign was typed. */
  u32 printed_width(u8 code, const TextReader& start) const {
    const bool has_sign = start.is(locale_.symbols().minus) || start.is(locale_.symbols().plus);
    return kAttributes[code].width() - (code == LDX_ITEM_NYYYY && !has_sign ? 1 : 0);
  }

  /** Without a separator before it, only its width tells a number from its neighbour. */
  bool needs_full_width(Item item, const Number& number) const {
    if (is_exact()) return item.has(LDX_MODIFIER_FILL);
    return !separated_ && (item.code() != LDX_ITEM_RRRR || number.length != 2);
  }

  /** In exact mode, a name that was padded when it was printed is followed by its padding. */
  void pass_padding(Item item, const TextReader& start) {
    const Attributes& element = item.attributes();
    const u8 code = item.code();
    if (!is_exact() || !item.has(LDX_MODIFIER_FILL) || !element.is_padded() || code == LDX_ITEM_E ||
        code == LDX_ITEM_EE) {
      return;
    }
    Bytes name{start.rest().data(), text_.rest().data()};
    u8 shifted[LDX_LITERAL_MAX + 1];
    if (start.is_shifted_out() && name.size() < sizeof shifted) {  // its shift-out byte was passed before it
      shifted[0] = locale_.handle()->shift_out;
      name = {shifted, static_cast<size_t>(std::ranges::copy(name, shifted + 1).out - shifted)};
    }
    const u64 width = code == LDX_ITEM_RM
                          ? element.width()
                          : lxhninfo(locale_.handle(), LX_ITEM_MONTH_COLUMNS + element.width(), ctx_->area);
    u64 columns = lxsCntDisp(name.data(), name.size(), LXS_NUL_TERMINATED, locale_.handle(), ctx_->area);
    for (; columns < width && text_.is_blank(); ++columns) text_.advance();
  }

  Outcome read_name_element(u8 code) {
    if (code == LDX_ITEM_RM) {
      const Number month = read_roman_month(locale_, text_);
      return month.error != LDX_OK ? Outcome{month.error} : fields_.store(code, month.value);
    }
    const bool is_era = code == LDX_ITEM_E || code == LDX_ITEM_EE;
    if (is_era && !has_user_calendar(locale_.handle())) return fatal(LDX_ERROR_CALENDAR_WITHOUT_ERAS);

    const bool any_month_name = is_relaxed() && (code == LDX_ITEM_MONTH || code == LDX_ITEM_MON);
    std::optional<i32> value = read_name(locale_, cache_, any_month_name ? u8{LDX_ITEM_MONTH} : code, text_);
    if (!value && any_month_name) value = read_name(locale_, cache_, LDX_ITEM_MON, text_);
    if (value) return fields_.store(code, *value);
    return is_era ? Outcome{LDX_ERROR_ERA, Outcome::Kind::Final} : Outcome{kAttributes[code].error};
  }

  ldxctx* ctx_;
  const ldxx_parse_context* cache_;
  Pass pass_;
  Locale locale_;
  TextReader text_;
  DateFields fields_;
  bool separated_ = true;  // the last literal was not missing from the text
  bool after_seconds_ = false;
};

/** Parses once more with the format's first YY as YYYY, or RR as RRRR. */
Outcome ldxstdyfr(ParseRequest request) {
  const auto is_two_digit_year = [](Item item) { return item.code() == LDX_ITEM_YY || item.code() == LDX_ITEM_RR; };
  Item year{request.format};
  while (!year.is_end() && !is_two_digit_year(year)) year = year.next();
  Item end = year;
  while (!end.is_end()) end = end.next();
  const Bytes format{request.format, end.next().address()};
  if (year.is_end() || format.size() > LDX_FORMAT_MAX) return LDX_ERROR_TEXT_LEFT_OVER;

  ldxfmt widened[LDX_FORMAT_MAX];
  std::ranges::copy(format, widened);
  widened[year.address() - format.data()] = year.code() == LDX_ITEM_YY ? LDX_ITEM_YYYY : LDX_ITEM_RRRR;
  request.format = widened;
  return parse(request, Pass::Retried);
}

/** When the longer year does not help either, the separator after the short one may simply be missing. */
Outcome retry_after_mismatch(const ParseRequest& request) {
  const Outcome outcome = ldxstdyfr(request);
  return outcome.failed() && !outcome.is_fatal() ? parse(request, Pass::Retried) : outcome;
}

}  // namespace

Outcome parse(const ParseRequest& request, Pass pass) {
  FullParser parser{request, pass};
  DateFields& fields = parser.fields();
  Outcome outcome = parser.scan(Item{request.format});
  if (outcome.failed() && outcome.kind == Outcome::Kind::Mismatch && parser.may_retry_year()) {
    return retry_after_mismatch(request);
  }
  if (!outcome.failed()) outcome = fields.complete();
  if (request.defaulted != nullptr) *request.defaulted = fields.defaulted();
  if (outcome.failed()) return outcome;
  if (parser.has_text_left()) return pass == Pass::Relaxed ? ldxstdyfr(request) : LDX_ERROR_TEXT_LEFT_OVER;
  return fields.write(*request.out);
}

}  // namespace vornik::date
