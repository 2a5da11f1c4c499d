// The parser of the common case: ASCII digits, cached names and the format's own separators. It gives up on whatever
// it would have to explain.
#include "src/corehto/ldx/format_item.h"
#include "src/corehto/ldx/names.h"
#include "src/corehto/ldx/number_reader.h"
#include "src/corehto/ldx/parser.h"
#include "src/corehto/ldx/plain_numbers.h"

namespace vornik::date {
namespace {

constexpr u32 kYearDigits = 4;

constexpr bool is_long_year(const Attributes& element) { return element.maximum == LDX_LAST_YEAR; }

bool reads_digits(Item item) {
  return !item.is_literal() && !item.attributes().is_name() && item.attributes().width() != 0;
}

class FastParser {
 public:
  FastParser(const ParseRequest& request, DateFields& fields)
      : ctx_{request.ctx}, cache_{*request.cache}, text_{request.text}, fields_{fields} {}

  /** Whether the text and the format end together, every item matched. */
  bool scan(Item first) {
    const PlainNumbers plain = read_plain_numbers(first, text_, '0', fields_);
    Item item = plain.next;
    text_ = {plain.rest, text_.data() + text_.size()};
    for (; !text_.empty(); item = item.next()) {
      if (!(item.is_literal() ? match_literal(item.text()) : read_element(item))) return false;
    }
    return item.is_end();
  }

 private:
  bool skip(u8 byte) {
    if (text_.empty() || text_[0] != byte) return false;
    text_ = text_.subspan(1);
    return true;
  }

  bool match_literal(Bytes literal) {
    for (const u8 byte : literal) {
      while (!skip(byte)) {
        if (!skip(' ')) return false;
      }
    }
    return !literal.empty();
  }

  bool read_element(Item item) {
    const u8 code = item.code();
    if (code >= LDX_ITEM_MONTH && code <= LDX_ITEM_AD_DOTTED) return read_name(code);
    if (!reads_digits(item) || is_output_only(code)) return false;
    if (is_long_year(item.attributes())) return read_long_year(item);
    if (code == LDX_ITEM_YY) return read_yy(item);
    Number number;
    return read_digits(number, item.attributes().width()) && is_in_range(code, number.value, ctx_->handle) &&
           store(code, number);
  }

  /** YY takes a whole year too, so it cannot be told from a number that follows directly. */
  bool read_yy(Item item) {
    Number year;
    if (reads_digits(item.next()) || !read_digits(year, kYearDigits)) return false;
    return store(year.length > item.attributes().width() ? LDX_ITEM_YYYY : LDX_ITEM_YY, year);
  }

  /** Group separators are the territory's, which NLS knows: Y,YYY and SY,YYY are left to the full parser. */
  bool read_long_year(Item item) {
    if (item.attributes().is_grouped()) return false;
    const bool negative = item.attributes().is_signed() && !skip('+') && skip('-');
    Number year;
    if (!read_digits(year, kYearDigits)) return false;
    if (negative) year.value = -year.value;
    return store(item.code(), year);
  }

  bool read_digits(Number& number, u32 limit) {
    const u32 count = add_digits(number, text_, limit);
    text_ = text_.subspan(count);
    return count != 0;
  }

  /** A month may have either kind of name, the element's own first. */
  bool read_name(u8 code) {
    const ldxx_name_record* name = match_cached_name(cache_, code, text_, ctx_->area);
    if (name == nullptr && (code == LDX_ITEM_MONTH || code == LDX_ITEM_MON)) {
      name = match_cached_name(cache_, code == LDX_ITEM_MON ? LDX_ITEM_MONTH : LDX_ITEM_MON, text_, ctx_->area);
    }
    if (name == nullptr) return false;
    text_ = text_.subspan(name->length);
    return store(code, {static_cast<i32>(name->value)});
  }

  bool store(u8 code, const Number& number) { return !fields_.store(code, number.value, number.length).failed(); }

  ldxctx* ctx_;
  const ldxx_parse_context& cache_;
  Bytes text_;
  DateFields& fields_;
};

}  // namespace

Outcome ldxstdnew1(const ParseRequest& request) {
  request.ctx->exact_match = 0;
  DateFields fields{request.ctx, request.reference};
  if (request.text.empty() || !FastParser{request, fields}.scan(Item{request.format})) return kHandOver;
  const Outcome outcome = fields.complete();
  return outcome.failed() ? outcome : fields.write(*request.out);
}

}  // namespace vornik::date
