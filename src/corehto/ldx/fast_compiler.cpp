// The format scanner's rules for single-byte characters, in one loop over the text that writes each item as it ends.
// The scanner stays the reference: whatever this loop cannot finish, it hands back whole.
#include "src/corehto/ldx/fast_compiler.h"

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
        names_{element_names(locale)},
        classes_{locale.classes()},
        upper_{locale.upper_table()},
        lead_{locale.lead_classes()},
        bar_{locale.symbols().bar},
        quote_{locale.symbols().quote},
        next_{text.data()},
        end_{next_ + text.size()},
        out_{out.data()},
        out_end_{out_ + out.size()} {}

  /** The loop of the scanner's items, from the fill state on. */
  Step run(u8& state) {
    while (next_ != end_) {
      if (*next_ == bar_ && !is_lead(*next_) && ++next_ == end_) break;
      const u16 classes = classes_[*next_];
      if ((classes & lead_) != 0) return Step::Scanner;
      const Step step = (classes & LXCS_CLASS_ALPHANUMERIC) != 0 ? element(classes, state) : literal();
      if (step != Step::On) return step;
    }
    return write(LDX_ITEM_END, state);
  }

  const ldxfmt* end_of_items() const { return out_; }

 private:
  bool has(u8 byte, u16 mask) const { return (classes_[byte] & mask) != 0; }
  bool is_lead(u8 byte) const { return has(byte, lead_); }

  /**
   * Punctuation and quoted texts that follow each other are one literal; an empty one writes nothing. The text goes
   * straight to its place in the room; leading blanks, when more follows them, move up for an item of their own.
   */
  Step literal() {
    ldxfmt* const text = out_ + sizeof(ldxfmtitem);
    ldxfmt* end = text;
    u8 kind = LDX_LITERAL_PUNCTUATION;
    for (bool quoted = false; next_ != end_; ++next_) {
      const u8 byte = *next_;
      const u16 classes = classes_[byte];
      if ((classes & lead_) != 0) return Step::Scanner;
      if (!quoted && (classes & LXCS_CLASS_ALPHANUMERIC) != 0) break;
      if (byte == quote_) {
        quoted = !quoted;
        kind = LDX_LITERAL_QUOTED;
      } else if (end == out_end_ || end - text == LDX_LITERAL_MAX) {
        return Step::Scanner;
      } else {
        *end++ = byte;
      }
    }
    const auto size = static_cast<u32>(end - text);
    if (size == 0) return Step::On;
    u32 blanks = 0;
    while (blanks < size && has(text[blanks], LXCS_CLASS_SPACE)) ++blanks;
    if (blanks == 0 || blanks == size) {
      out_[0] = static_cast<u8>(LDX_ITEM_LITERAL + size);
      out_[1] = blanks == 0 ? kind : u8{LDX_LITERAL_BLANKS};
      out_ = end;
      return Step::On;
    }
    if (out_end_ - end < static_cast<i64>(sizeof(ldxfmtitem))) return Step::Scanner;
    for (ldxfmt* from = end; from-- != text + blanks;) from[sizeof(ldxfmtitem)] = *from;
    out_[0] = static_cast<u8>(LDX_ITEM_LITERAL + blanks);
    out_[1] = LDX_LITERAL_BLANKS;
    out_ = text + blanks;
    out_[0] = static_cast<u8>(LDX_ITEM_LITERAL + size - blanks);
    out_[1] = kind;
    out_ = end + sizeof(ldxfmtitem);
    return Step::On;
  }

  /** At a letter or digit that is no lead byte, with its classes. */
  Step element(u16 classes, u8& state) {
    if ((classes & LXCS_CLASS_LETTER) == 0) return Step::Scanner;
    const std::optional<u8> letters = letter_case(classes);
    const ldxkeyword* name = longest_name();
    if (name == nullptr || !letters || name->value >= LDX_ITEM_DL) return Step::Scanner;
    const auto code = static_cast<u8>(name->value);
    u32 modifiers = state | *letters;
    next_ += name->length;
    if (!kAttributes[code].is_name() && may_be_suffix()) {
      if (const ldxkeyword* suffix = ldxmfncom(locale_, {next_, end_}, suffixes(locale_))) {
        modifiers |= suffix->value;
        next_ += suffix->length;
      }
    }
    if (code != LDX_ITEM_FM) return write(code, static_cast<u8>(modifiers));
    state = state != 0 ? 0 : LDX_MODIFIER_FILL;
    return Step::On;
  }

  /** match_element_name, walked here so that the tables stay in registers. */
  const ldxkeyword* longest_name() const {
    u8 longest = NameTrie::kNone;
    u8 node = 0;
    for (const u8* at = next_; at != end_ && *at != bar_ && !is_lead(*at); ++at) {
      node = names_.step(node, upper_[*at]);
      if (node == 0) break;
      if (names_.row(node) != NameTrie::kNone) longest = names_.row(node);
    }
    return longest == NameTrie::kNone ? nullptr : names_.rows + longest;
  }

  /** Every suffix starts with S or T. */
  bool may_be_suffix() const {
    if (next_ == end_ || is_lead(*next_) || !has(*next_, LXCS_CLASS_LETTER)) return false;
    const u8 capital = upper_[*next_];
    return capital == suffixes(locale_)[0].name[0] || capital == suffixes(locale_)[2].name[0];
  }

  /** The scanner's rule of the first two letters; nothing where it asks NLS about a character of several bytes. */
  std::optional<u8> letter_case(u16 first) const {
    const u8* second = next_ + 1;
    if ((first & LXCS_CLASS_UPPER) == 0 || second == end_) return 0;
    u16 deciding = classes_[*second];
    if ((deciding & lead_) != 0) return std::nullopt;
    if ((deciding & LXCS_CLASS_LETTER) == 0) {
      if (second + 1 == end_) return LDX_MODIFIER_CAPITALS;
      deciding = classes_[second[1]];
      if ((deciding & lead_) != 0) return std::nullopt;
    }
    return (deciding & LXCS_CLASS_LOWER) != 0 ? LDX_MODIFIER_INITCAP : LDX_MODIFIER_CAPITALS;
  }

  Step write(u8 code, u8 modifiers) {
    if (out_end_ - out_ < static_cast<i64>(sizeof(ldxfmtitem))) return Step::Scanner;
    *out_++ = code;
    *out_++ = modifiers;
    return Step::On;
  }

  const Locale& locale_;
  const NameTrie names_;
  const u16* classes_;
  const u8* upper_;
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
