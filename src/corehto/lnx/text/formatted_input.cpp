// Text under a compiled format model to NUMBER: the text is checked against the model and reduced to a plain numeral.

#include <array>

#include "lxcmp.h"
#include "lxs.h"
#include "src/corehto/lnx/operand.h"
#include "src/corehto/lnx/text/text_context.h"

namespace vornik::number {
namespace {

constexpr size_t kLongestText = 255;
constexpr u32 kNotForInput =
    LNX_FORMAT_IMPLIED_POINT | LNX_FORMAT_MINIMAL | LNX_FORMAT_ROMAN | LNX_FORMAT_DATE | LNX_FORMAT_DAY_FIRST;

/** Every step returns whether the text still matches. */
class FormattedReader {
 public:
  FormattedReader(std::span<const u8> text, const lnxfmt& format, const TextContext& context, const Currency& currency)
      : rest_(text), format_(format), context_(context), alphabet_(context.alphabet()), currency_(currency) {
    append(alphabet_.plus);
  }

  bool read() {
    const size_t length = rest_.size();
    while (take(alphabet_.blank)) continue;
    if (rest_.empty()) return has(format_, LNX_FORMAT_BLANK_ZERO) && length == written_blanks();
    // The blank that a sign writes last is kept from the digits, whose separator may be a blank too.
    const size_t held_back = ends_in_blank_sign() ? 1 : 0;
    rest_ = rest_.first(rest_.size() - held_back);
    if (!(opening_sign() && opening_currency() && body() && closing_currency())) return false;
    rest_ = {rest_.data(), rest_.size() + held_back};
    return closing_sign() && rest_.empty() && digit_counts_fit() && last_digit_fits() &&
           !(is_hexadecimal() && (after_point_ || is_negative()));
  }

  void store(u8* out, u64* outlen) const {
    if (is_hexadecimal()) {
      lnxqh2n(&numeral_[1], numeral_length_ - 1, out, outlen, alphabet_.table());
    } else {
      lnxcpng(numeral_.data(), numeral_length_, out, outlen, 0, 0, 0, 0, nullptr, context_.handle(), context_.area());
    }
  }

 private:
  /** Whether the text ends in the blank that MI, PR and PT write after a value that is not negative. */
  bool ends_in_blank_sign() const {
    constexpr u32 kBlankAfter = LNX_FORMAT_MINUS_AFTER | LNX_FORMAT_ANGLES | LNX_FORMAT_PARENTHESES;
    return has(format_, kBlankAfter) && has(format_, LNX_FORMAT_FILL) && rest_.back() == alphabet_.blank;
  }

  /** What B writes for zero: blanks over the width, and nothing under FM. */
  size_t written_blanks() const { return has(format_, LNX_FORMAT_FILL) ? format_.width : 0; }
  bool is_hexadecimal() const { return has(format_, LNX_FORMAT_HEXADECIMAL); }
  bool is_negative() const { return numeral_[0] == alphabet_.minus; }
  void set_negative() { numeral_[0] = alphabet_.minus; }
  void append(u8 character) { numeral_[numeral_length_++] = character; }

  u8 take() {
    const u8 character = rest_.front();
    rest_ = rest_.subspan(1);
    return character;
  }

  bool take(u8 wanted) {
    if (rest_.empty() || rest_.front() != wanted) return false;
    take();
    return true;
  }

  bool take_sign() {
    if (!take(alphabet_.minus)) return take(alphabet_.plus);
    set_negative();
    return true;
  }

  /** Takes nothing when the symbol is not there. */
  bool take_currency(lxsflags flags) {
    const size_t length = currency_.length;
    if (rest_.size() < length) return false;
    Currency found;
    std::copy_n(rest_.data(), length, found.bytes);
    const bool matches = lxsCmpStr(found.bytes, length, currency_.bytes, length, LXS_NUL_TERMINATED | flags,
                                   context_.handle(), context_.area()) == 0;
    if (matches) rest_ = rest_.subspan(length);
    return matches;
  }

  /** Hexadecimal digits are written without the signs and symbols that their model may name, and read either way. */
  bool in_its_place(bool taken) const { return taken || is_hexadecimal(); }

  bool opening_sign() {
    if (has(format_, LNX_FORMAT_SIGN_BEFORE)) return in_its_place(take_sign()) && !rest_.empty();
    if (has(format_, LNX_FORMAT_MINUS_AFTER | LNX_FORMAT_SIGN_AFTER)) return true;
    if (take(has(format_, LNX_FORMAT_ANGLES)        ? alphabet_.less
             : has(format_, LNX_FORMAT_PARENTHESES) ? alphabet_.open
                                                    : alphabet_.minus)) {
      set_negative();
    }
    return !rest_.empty();
  }

  // After the digits MI takes a minus, a plus or the blank that stands for a plus, and nothing else. PR and PT take
  // the closing bracket of a negative value, and the blank that they write after any other.
  bool closing_sign() {
    if (has(format_, LNX_FORMAT_SIGN_AFTER)) return take_sign();
    if (has(format_, LNX_FORMAT_MINUS_AFTER)) {
      if (rest_.empty()) return !has(format_, LNX_FORMAT_FILL);
      return take_sign() || take(alphabet_.blank);
    }
    if (has(format_, LNX_FORMAT_ANGLES | LNX_FORMAT_PARENTHESES)) {
      if (is_negative()) return take(has(format_, LNX_FORMAT_ANGLES) ? alphabet_.greater : alphabet_.close);
      take(alphabet_.blank);
    }
    return true;
  }

  bool opening_currency() {
    if (has(format_, LNX_FORMAT_DOLLAR)) return in_its_place(take(alphabet_.dollar)) && !rest_.empty();
    return !has(format_, LNX_FORMAT_CURRENCY_BEFORE) || in_its_place(take_currency(LXS_IGNORE_CASE));
  }

  bool closing_currency() { return !has(format_, LNX_FORMAT_CURRENCY_AFTER) || take_currency(0); }

  /** Takes a run of digits and tells how many. */
  i32 digits() {
    i32 count = 0;
    for (; !rest_.empty() && alphabet_.hexadecimal_value(rest_.front()) < (is_hexadecimal() ? 16 : 10); ++count)
      append(take());
    return count;
  }

  bool body() {
    const bool period = has(format_, LNX_FORMAT_PERIOD);
    const u8 separator = period || has_commas() ? alphabet_.comma : context_.group_character();
    for (integer_digits_ = digits(); take(separator); integer_digits_ += digits()) {
      found_separators_[found_separator_count_++] = integer_digits_;
    }
    after_point_ = take(period ? alphabet_.period : context_.decimal_character());
    if (!after_point_ && currency_may_follow()) {
      after_point_ = take_currency(0);
      if (!after_point_ && !at_exponent()) return false;
    }
    if (after_point_) {
      append(context_.decimal_character());
      fraction_digits_ = digits();
    }
    return separators_fit() && (!at_exponent() || exponent());
  }

  /** A model's separators are all commas or all the language's. */
  bool has_commas() const { return format_.groups[0] != 0 && (format_.groups[0] & LNX_GROUP_LOCAL) == 0; }

  /** Where the symbol stands for the point; it is looked for before an exponent, since it may begin with an E. */
  bool currency_may_follow() const {
    return has(format_, LNX_FORMAT_CURRENCY_BETWEEN) && currency_.length != 0 && !rest_.empty();
  }

  bool at_exponent() const {
    return has(format_, LNX_FORMAT_SCIENTIFIC) && !rest_.empty() && alphabet_.is_exponent_mark(rest_.front());
  }

  bool exponent() {
    append(take());
    if (!rest_.empty() && alphabet_.is_sign(rest_.front())) append(take());
    return (after_point_ || integer_digits_ != 0) && digits() != 0;
  }

  /**
   * The model's separators among the digits that were found must be there. Further ones are not looked at, nor are
   * those beyond the one integer digit of scientific notation, which are not written.
   */
  bool separators_fit() const {
    if (has(format_, LNX_FORMAT_CURRENCY_BETWEEN)) return true;
    const i32 left_out = format_.intdigits - integer_digits_;
    size_t next = 0;
    for (const u8 group : separators(format_)) {
      if ((group & LNX_GROUP_POSITION) > format_.intdigits) break;
      const i32 position = (group & LNX_GROUP_POSITION) - left_out;
      if (position > 0 && (next == found_separator_count_ || found_separators_[next++] != position)) return false;
    }
    return true;
  }

  bool digit_counts_fit() const {
    return integer_digits_ >= format_.minintdigits && integer_digits_ <= format_.intdigits &&
           fraction_digits_ <= format_.fracdigits;
  }

  bool last_digit_fits() const {
    if (!has(format_, LNX_FORMAT_FIVE) || fraction_digits_ != format_.fracdigits) return true;
    const u32 last = alphabet_.digit_value(numeral_[numeral_length_ - 1]);
    return last == 0 || last == 5;
  }

  std::span<const u8> rest_;
  const lnxfmt& format_;
  const TextContext& context_;
  const Alphabet& alphabet_;
  const Currency& currency_;

  std::array<u8, 1 + kLongestText> numeral_;  // a sign, then at most a character for each of the text
  size_t numeral_length_ = 0;
  std::array<u8, kLongestText> found_separators_;  // how many digits stood before each
  size_t found_separator_count_ = 0;
  i32 integer_digits_ = 0;
  i32 fraction_digits_ = 0;
  bool after_point_ = false;
};

bool read_formatted(std::span<const u8> text, const lnxfmt& format, const TextContext& context, u8* out, u64* outlen) {
  if (!context.is_usable() || !has(format, LNX_FORMAT_VALID) || has(format, kNotForInput)) return false;
  std::array<u8, kLongestText> working_text;
  const std::optional<size_t> length = text.size() <= kLongestText ? context.take_in(text, working_text) : std::nullopt;
  const std::optional<Currency> currency = context.currency(format);
  if (!length || !currency) return false;
  FormattedReader reader{{working_text.data(), *length}, format, context, *currency};
  if (!reader.read()) return false;
  reader.store(out, outlen);
  return true;
}

}  // namespace
}  // namespace vornik::number

using namespace vornik::number;

extern "C" u64 lnxfcng(const u8* text, u64 textlen, const lnxfmt* fmt, u8* out, u64* outlen, const lxhnd* handle,
                       lxglo* area) {
  if (handle != nullptr && read_formatted({text, textlen}, *fmt, TextContext{handle, area}, out, outlen))
    return textlen;
  Result{out, outlen}.clear();
  return 0;
}

extern "C" u64 lnxfcn(const u8* text, u64 textlen, const lnxfmt* fmt, u8* out, u64* outlen, const lxhnd* handle) {
  return lnxfcng(text, textlen, fmt, out, outlen, handle, PrivateArea{handle}.get());
}
