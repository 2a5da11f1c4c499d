// The format scanner's rules for single-byte characters, in one loop over the text that writes each item as it ends.
// The scanner stays the reference: whatever this loop cannot finish, it hands back whole.
#include "src/corehto/ldx/fast_compiler.h"

#include <array>

#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/kept_blocks.h"
#include "src/corehto/ldx/keywords.h"

namespace vornik::date {
namespace {

/** What a byte is to a format model: its symbol in the name trie, and what the scanner asks of it. */
namespace kind {
constexpr u16 kSymbol = 0x1F;  // NameTrie::kOther for a lead byte and the bar
constexpr u16 kLead = 0x20;    // the first of several bytes; none of the bits below is set then
constexpr u16 kAlphanumeric = 0x40;
constexpr u16 kLetter = 0x80;
constexpr u16 kCapital = 0x100;
constexpr u16 kSmall = 0x200;
constexpr u16 kBlank = 0x400;
constexpr u16 kQuote = 0x800;
constexpr u16 kBar = 0x1000;
constexpr u16 kSuffixInitial = 0x2000;  // a letter that a suffix starts with
}  // namespace kind

static_assert(NameTrie::kSymbols - 1 <= kind::kSymbol);

/** The kinds of the 256 bytes of a set, for one family and width; kept with the set. */
struct FormatBytes : lxdblk {
  std::array<u16, 256> kinds;
};

u16 kind_of(const Locale& locale, u8 byte) {
  const u16 classes = locale.classes()[byte];
  if ((classes & locale.lead_classes()) != 0) return kind::kLead | NameTrie::kOther;
  const Symbols& symbols = locale.symbols();
  const u8 capital = locale.to_upper(byte);
  const bool letter = (classes & LXCS_CLASS_LETTER) != 0;
  const auto has = [&](u16 mask, u16 bit) { return (classes & mask) != 0 ? bit : u16{0}; };
  u16 kind = byte == symbols.bar ? u16{kind::kBar | NameTrie::kOther} : element_names(locale).symbol_of[capital];
  kind |= has(LXCS_CLASS_ALPHANUMERIC, kind::kAlphanumeric) | has(LXCS_CLASS_LETTER, kind::kLetter) |
          has(LXCS_CLASS_UPPER, kind::kCapital) | has(LXCS_CLASS_LOWER, kind::kSmall) |
          has(LXCS_CLASS_SPACE, kind::kBlank);
  if (byte == symbols.quote) kind |= kind::kQuote;
  if (letter && (capital == suffixes(locale)[0].name[0] || capital == suffixes(locale)[2].name[0]))
    kind |= kind::kSuffixInitial;
  return kind;
}

const FormatBytes* format_bytes(const Locale& locale) {
  const std::optional<u16> slot = locale.set_slot();
  if (!slot) return nullptr;
  const u32 key = (locale.is_ascii() ? 1U : 0U) | (locale.is_single_byte() ? 2U : 0U);
  return kept_block<FormatBytes>(locale.area(), *slot, LXD_BLOCK_DATE_FORMAT_BYTES, key, [&]() -> FormatBytes* {
    auto* bytes = new_block<FormatBytes>(LXD_BLOCK_DATE_FORMAT_BYTES, key);
    if (bytes == nullptr) return nullptr;
    for (unsigned byte = 0; byte < bytes->kinds.size(); ++byte) bytes->kinds[byte] = kind_of(locale, byte);
    return bytes;
  });
}

/** What a step of the loop found: go on, or leave the text to the scanner. */
enum class Step : u8 { On, Scanner };

class OnePassCompiler {
 public:
  OnePassCompiler(const Locale& locale, const FormatBytes& bytes, Bytes text, std::span<ldxfmt> out)
      : locale_{locale},
        names_{element_names(locale)},
        kinds_{bytes.kinds.data()},
        next_{text.data()},
        end_{next_ + text.size()},
        out_{out.data()},
        out_end_{out_ + out.size()} {}

  /** The loop of the scanner's items, from the fill state on. */
  Step run(u8& state) {
    while (next_ != end_) {
      if ((kind(*next_) & kind::kBar) != 0 && ++next_ == end_) break;
      const u16 first = kind(*next_);
      if ((first & kind::kLead) != 0) return Step::Scanner;
      const Step step = (first & kind::kAlphanumeric) != 0 ? element(first, state) : literal();
      if (step != Step::On) return step;
    }
    return write(LDX_ITEM_END, state);
  }

  const ldxfmt* end_of_items() const { return out_; }

 private:
  u16 kind(u8 byte) const { return kinds_[byte]; }

  /**
   * Punctuation and quoted texts that follow each other are one literal; an empty one writes nothing. The text goes
   * straight to its place in the room; leading blanks, when more follows them, move up for an item of their own.
   */
  Step literal() {
    // Without room for the item's head, its text has no place to start; the scanner finds whether it writes anything.
    if (out_end_ - out_ < static_cast<i64>(sizeof(ldxfmtitem))) return Step::Scanner;
    ldxfmt* const text = out_ + sizeof(ldxfmtitem);
    ldxfmt* end = text;
    u8 kind = LDX_LITERAL_PUNCTUATION;
    for (bool quoted = false; next_ != end_; ++next_) {
      const u16 byte_kind = this->kind(*next_);
      if ((byte_kind & kind::kLead) != 0) return Step::Scanner;
      if (!quoted && (byte_kind & kind::kAlphanumeric) != 0) break;
      if ((byte_kind & kind::kQuote) != 0) {
        quoted = !quoted;
        kind = LDX_LITERAL_QUOTED;
      } else if (end == out_end_ || end - text == LDX_LITERAL_MAX) {
        return Step::Scanner;
      } else {
        *end++ = *next_;
      }
    }
    const auto size = static_cast<u32>(end - text);
    if (size == 0) return Step::On;
    u32 blanks = 0;
    while (blanks < size && (this->kind(text[blanks]) & kind::kBlank) != 0) ++blanks;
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

  /** At a letter or digit, with its kind. */
  Step element(u16 first, u8& state) {
    if ((first & kind::kLetter) == 0) return Step::Scanner;
    const std::optional<u8> letters = letter_case(first);
    const ldxkeyword* name = longest_name();
    if (name == nullptr || !letters || name->value >= LDX_ITEM_DL) return Step::Scanner;
    const auto code = static_cast<u8>(name->value);
    u32 modifiers = state | *letters;
    next_ += name->length;
    if (!kAttributes[code].is_name() && next_ != end_ && (kind(*next_) & kind::kSuffixInitial) != 0) {
      if (const ldxkeyword* suffix = ldxmfncom(locale_, {next_, end_}, suffixes(locale_))) {
        modifiers |= suffix->value;
        next_ += suffix->length;
      }
    }
    if (code != LDX_ITEM_FM) return write(code, static_cast<u8>(modifiers));
    state = state != 0 ? 0 : LDX_MODIFIER_FILL;
    return Step::On;
  }

  /** match_element_name: lead bytes and the bar have a symbol that no name goes on with. */
  const ldxkeyword* longest_name() const {
    u8 longest = NameTrie::kNone;
    u8 node = 0;
    for (const u8* at = next_; at != end_; ++at) {
      node = names_.step(node, static_cast<u8>(kind(*at) & kind::kSymbol));
      if (node == 0) break;
      if (names_.row(node) != NameTrie::kNone) longest = names_.row(node);
    }
    return longest == NameTrie::kNone ? nullptr : names_.rows + longest;
  }

  /** The scanner's rule of the first two letters; nothing where it asks NLS about a character of several bytes. */
  std::optional<u8> letter_case(u16 first) const {
    const u8* second = next_ + 1;
    if ((first & kind::kCapital) == 0 || second == end_) return 0;
    u16 deciding = kind(*second);
    if ((deciding & kind::kLead) != 0) return std::nullopt;
    if ((deciding & kind::kLetter) == 0) {
      if (second + 1 == end_) return LDX_MODIFIER_CAPITALS;
      deciding = kind(second[1]);
      if ((deciding & kind::kLead) != 0) return std::nullopt;
    }
    return (deciding & kind::kSmall) != 0 ? LDX_MODIFIER_INITCAP : LDX_MODIFIER_CAPITALS;
  }

  Step write(u8 code, u8 modifiers) {
    if (out_end_ - out_ < static_cast<i64>(sizeof(ldxfmtitem))) return Step::Scanner;
    *out_++ = code;
    *out_++ = modifiers;
    return Step::On;
  }

  const Locale& locale_;
  const NameTrie names_;
  const u16* kinds_;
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
  const FormatBytes* bytes = locale.has_shifts() ? nullptr : format_bytes(locale);
  if (bytes == nullptr) return std::nullopt;
  OnePassCompiler compiler{locale, *bytes, text, out};
  u8 state = LDX_MODIFIER_FILL;
  if (compiler.run(state) != Step::On) return std::nullopt;
  ctx->scanner_state = state;
  return static_cast<u64>(compiler.end_of_items() - out.data());
}

}  // namespace vornik::date
