// Reading text character by character. Single bytes are dealt with here; only the others cost a call into NLS.
#pragma once

#include <algorithm>

#include "lxm.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** A position in a text; a copy looks ahead. At the end, every question about the character is answered no. */
class TextReader {
 public:
  TextReader(const Locale& locale, Bytes text) : locale_{&locale}, next_{text.data()}, end_{next_ + text.size()} {
    if (locale.has_shifts()) through_nls(lxmskps);
  }

  bool at_end() const { return next_ == end_; }
  Bytes rest() const { return {next_, end_}; }
  bool is_shifted_out() const { return shifted_out_; }

  /** The first byte of the character; not at the end. */
  u8 byte() const { return *next_; }

  bool is_single_byte() const { return !at_end() && !shifted_out_ && !locale_->is_lead_byte(*next_); }
  bool is(u8 symbol) const { return !at_end() && *next_ == symbol && is_single_byte(); }

  bool is_blank() const { return has_class<lxmspax>(LXCS_CLASS_SPACE); }
  bool is_digit() const { return has_class<lxmdigx>(LXCS_CLASS_DIGIT); }
  bool is_letter() const { return has_class<lxmalpx>(LXCS_CLASS_LETTER); }
  bool is_capital() const { return has_class<lxmuppx>(LXCS_CLASS_UPPER); }
  bool is_small_letter() const { return has_class<lxmlowx>(LXCS_CLASS_LOWER); }
  bool is_alphanumeric() const { return has_class<lxmalnx>(LXCS_CLASS_ALPHANUMERIC); }

  /** Passes a character and the shift bytes after it; not at the end. */
  void advance() {
    if (!locale_->has_shifts() && !locale_->is_lead_byte(*next_)) [[likely]] {
      ++next_;
    } else {
      through_nls(lxmfwdx);
    }
  }

  /** Returns whether there were so many characters. */
  bool advance(u64 characters) {
    for (; characters != 0 && !at_end(); --characters) advance();
    return characters == 0;
  }

  /** Passes whole characters of a set without shifts. */
  void skip_bytes(u64 count) { next_ += count; }

  /** The reader one character on. */
  TextReader next() const {
    TextReader ahead = *this;
    ahead.advance(1);
    return ahead;
  }

  /** Passes a character and returns it without shift bytes; not at the end. */
  Bytes take() {
    const Bytes before = rest();
    const u64 width = shifted_out_ ? locale_->handle()->width : 1;
    advance();
    const u64 passed = before.size() - rest().size();
    return before.first(locale_->has_shifts() ? std::min(width, passed) : passed);
  }

  /** Calls `operation(lxmcur*, lxglo*)` on a cursor at this position, and follows the cursor. */
  template <class Operation>
  std::invoke_result_t<Operation, lxmcur*, lxglo*> through_nls(Operation operation) {
    lxmcur at = cursor();
    const auto result = operation(&at, locale_->area());
    next_ = std::min<const u8*>(at.current, end_);
    shifted_out_ = at.shift_state == LX_SHIFTED_OUT;
    return result;
  }

  lxmcur cursor() const {
    return {.single_byte = locale_->is_single_byte(),
            .shift_sensitive = locale_->has_shifts(),
            .current = const_cast<u8*>(next_),
            .handle = locale_->handle(),
            .start = const_cast<u8*>(next_),
            .shift_state = shifted_out_ ? LX_SHIFTED_OUT : LX_SHIFTED_IN,
            .length = rest().size(),
            .mode = LX_CURSOR_READ};
  }

 private:
  template <auto MultibyteTest>
  bool has_class(u16 mask) const {
    if (is_single_byte()) [[likely]]
      return (locale_->classes()[*next_] & mask) != 0;
    const lxmcur at = cursor();
    return !at_end() && MultibyteTest(&at, locale_->area()) != 0;
  }

  const Locale* locale_;
  const u8* next_;
  const u8* end_;
  bool shifted_out_ = false;
};

}  // namespace vornik::date
