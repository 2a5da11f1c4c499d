// The format scanner's rules for single-byte characters, in one loop over the text that writes each item as it ends.
// The scanner stays the reference: whatever this loop cannot finish, it hands back whole.
#include "src/corehto/ldx/fast_compiler.h"

#include <algorithm>

#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/keywords.h"

namespace vornik::date {
namespace {

/** What a step of the loop found: go on, or leave the text to the scanner. */
enum class Step : u8 { On, Scanner };

class OnePassCompiler {
 public:
  OnePassCompiler(const Locale& locale, Bytes text, std::span<ldxfmt> out)
      : locale_{locale},
        classes_{locale.classes()},
        lead_{locale.lead_classes()},
        bar_{locale.symbols().bar},
        quote_{locale.symbols().quote},
        next_{text.data()},
        end_{next_ + text.size()},
        out_{out.data()},
        out_end_{out_ + out.size()} {}

  /** The loop of the scanner's items, from the fill state on; the end of the items at `out_`. */
  Step run(u8& state) {
    while (next_ != end_) {
      if (*next_ == bar_ && !is_lead(*next_)) ++next_;
      if (next_ != end_ && is_lead(*next_)) return Step::Scanner;
      const Step step = next_ != end_ && has(*next_, LXCS_CLASS_ALPHANUMERIC) ? element(state) : literal();
      if (step != Step::On) return step;
    }
    return write(LDX_ITEM_END, state);
  }

  const ldxfmt* end_of_items() const { return out_; }

 private:
  bool has(u8 byte, u16 mask) const { return (classes_[byte] & mask) != 0; }
  bool is_lead(u8 byte) const { return has(byte, lead_); }
  Bytes rest() const { return {next_, end_}; }

  /** Punctuation and quoted texts that follow each other are one literal; an empty one writes nothing. */
  Step literal() {
    u8 text[LDX_LITERAL_MAX];
    size_t size = 0;
    u8 kind = LDX_LITERAL_PUNCTUATION;
    for (bool quoted = false; next_ != end_; ++next_) {
      const u8 byte = *next_;
      if (is_lead(byte)) return Step::Scanner;
      if (!quoted && has(byte, LXCS_CLASS_ALPHANUMERIC)) break;
      if (byte == quote_) {
        quoted = !quoted;
        kind = LDX_LITERAL_QUOTED;
      } else if (size == sizeof text) {
        return Step::Scanner;
      } else {
        text[size++] = byte;
      }
    }
    if (size == 0) return Step::On;
    if (room() < sizeof(ldxfmtitem) + size) return Step::Scanner;
    const auto blanks = static_cast<size_t>(
        std::find_if(text, text + size, [this](u8 byte) { return !has(byte, LXCS_CLASS_SPACE); }) - text);
    if (blanks != 0 && write(LDX_ITEM_LITERAL, LDX_LITERAL_BLANKS, {text, blanks}) != Step::On) return Step::Scanner;
    return blanks == size ? Step::On : write(LDX_ITEM_LITERAL, kind, {text + blanks, size - blanks});
  }

  Step element(u8& state) {
    if (!has(*next_, LXCS_CLASS_LETTER)) return Step::Scanner;
    const ldxkeyword* name = match_element_name(locale_, rest());
    const std::optional<u8> letters = letter_case();
    if (name == nullptr || !letters || name->value >= LDX_ITEM_DL) return Step::Scanner;
    const auto code = static_cast<u8>(name->value);
    u32 modifiers = state | *letters;
    next_ += name->length;
    if (!kAttributes[code].is_name() && may_be_suffix()) {
      if (const ldxkeyword* suffix = ldxmfncom(locale_, rest(), suffixes(locale_))) {
        modifiers |= suffix->value;
        next_ += suffix->length;
      }
    }
    if (code != LDX_ITEM_FM) return write(code, static_cast<u8>(modifiers));
    state = state != 0 ? 0 : LDX_MODIFIER_FILL;
    return Step::On;
  }

  /** Every suffix starts with S or T. */
  bool may_be_suffix() const {
    if (next_ == end_ || is_lead(*next_) || !has(*next_, LXCS_CLASS_LETTER)) return false;
    const u8 capital = locale_.to_upper(*next_);
    return capital == suffixes(locale_)[0].name[0] || capital == suffixes(locale_)[2].name[0];
  }

  /** The scanner's rule of the first two letters; nothing where it asks NLS about a character of several bytes. */
  std::optional<u8> letter_case() const {
    const u8* second = next_ + 1;
    if (!has(*next_, LXCS_CLASS_UPPER) || second == end_) return 0;
    if (is_lead(*second)) return std::nullopt;
    const u8* deciding = has(*second, LXCS_CLASS_LETTER) ? second : second + 1;
    if (deciding == end_) return LDX_MODIFIER_CAPITALS;
    if (is_lead(*deciding)) return std::nullopt;
    return has(*deciding, LXCS_CLASS_LOWER) ? LDX_MODIFIER_INITCAP : LDX_MODIFIER_CAPITALS;
  }

  u64 room() const { return static_cast<u64>(out_end_ - out_); }

  Step write(u8 code, u8 modifiers, Bytes text = {}) {
    if (room() < sizeof(ldxfmtitem) + text.size()) return Step::Scanner;
    out_[0] = static_cast<u8>(code + text.size());
    out_[1] = modifiers;
    out_ = std::ranges::copy(text, out_ + sizeof(ldxfmtitem)).out;
    return Step::On;
  }

  const Locale& locale_;
  const u16* classes_;
  u16 lead_;
  u8 bar_;
  u8 quote_;
  const u8* next_;
  const u8* end_;
  ldxfmt* out_;
  ldxfmt* out_end_;
};

/** The sets whose every character outside the lead bytes is one byte, read without a cursor. */
bool reads_bytes_alone(const ldxctx* ctx) {
  constexpr u32 kCursorFlags = LX_HANDLE_AL16UTF16 | LX_HANDLE_SHIFT_SENSITIVE | LX_HANDLE_WIDE_TABLES;
  return (ctx->handle->flags & kCursorFlags) == 0;
}

}  // namespace

std::optional<u64> compile_in_one_pass(ldxctx* ctx, Bytes text, std::span<ldxfmt> out) {
  if (!reads_bytes_alone(ctx)) return std::nullopt;
  const Locale locale{ctx};
  if (locale.has_shifts()) return std::nullopt;
  OnePassCompiler compiler{locale, text, out};
  u8 state = LDX_MODIFIER_FILL;
  if (compiler.run(state) != Step::On) return std::nullopt;
  ctx->scanner_state = state;
  return static_cast<u64>(compiler.end_of_items() - out.data());
}

}  // namespace vornik::date
