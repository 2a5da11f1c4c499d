// One scanner over two kinds of format text: the bytes of the handle's character set, and UTF-16.
#include "src/corehto/ldx/scanner.h"

#include <optional>

#include "lxg.h"
#include "src/corehto/ldx/elements.h"
#include "src/corehto/ldx/keywords.h"
#include "src/corehto/ldx/text_reader.h"
#include "src/corehto/ldx/text_writer.h"
#include "src/corehto/ldx/utf16.h"
#include "src/support/bytes.h"

namespace vornik::date {
namespace {

// Compiles format text into items, one for each call of scan_item. ItemScanner holds the grammar,
// and ByteText or Utf16Text gives it a reader and a collector of literals. A scanner object lives
// for one item only. What must last is kept outside it: the text and room left in FormatCells, a
// shorthand being expanded in ldxsnfexp, and the fill mode in the context's scanner_state. A
// caller therefore passes the same three again for the next item. ldxsnf and ldxsnfcom do this for
// callers that hold the cells as separate pointers and lengths.
struct ByteText {
  static constexpr u32 kUnitSize = 1;
  using Reader = TextReader;

  class Literal {
   public:
    explicit Literal(const FormatEncoding& encoding) : writer_{encoding.locale, bytes_} {}

    Error take_from(Reader& text, bool /*quoted*/) {
      // The state is read before take(), which also passes the shift bytes after the character and
      // may change it.
      const bool shifted_out = text.is_shifted_out();
      const Bytes character = text.take();
      const Error error = shifted_out ? writer_.append_shifted(character) : writer_.append(character);
      return error == LDX_OK ? LDX_OK : LDX_ERROR_LITERAL_TOO_LONG;
    }

    Error finish(Bytes& text) const {
      text = writer_.text();
      return LDX_OK;
    }

   private:
    u8 bytes_[LDX_LITERAL_MAX];
    TextWriter writer_;
  };
};

struct Utf16Text {
  static constexpr u32 kUnitSize = sizeof(u16);

  /** TextReader for UTF-16, in which only the ASCII characters have a class. */
  class Reader {
   public:
    Reader(const Locale& locale, Bytes text) : classes_{locale.classes()}, rest_{text} {}

    // An odd byte left over counts as the end, so unit() has two bytes to load whenever this is
    // false.
    bool at_end() const { return rest_.size() < kUnitSize; }
    Bytes rest() const { return rest_; }
    u16 unit() const { return load_big_endian<u16>(rest_.data()); }
    u8 byte() const { return static_cast<u8>(unit()); }

    bool is_single_byte() const { return !at_end() && unit() < 0x80; }
    bool is(u8 symbol) const { return !at_end() && unit() == symbol; }
    bool is_letter() const { return has_class(LXCS_CLASS_LETTER); }
    bool is_capital() const { return has_class(LXCS_CLASS_UPPER); }
    bool is_small_letter() const { return has_class(LXCS_CLASS_LOWER); }
    bool is_alphanumeric() const { return has_class(LXCS_CLASS_ALPHANUMERIC); }

    void advance(u64 units = 1) { rest_ = rest_.subspan(std::min(units * kUnitSize, rest_.size())); }

    Reader next() const {
      Reader ahead = *this;
      ahead.advance();
      return ahead;
    }

   private:
    // The test for a single byte comes first: it rules out the end and keeps the index into the
    // table below 0x80.
    bool has_class(u16 mask) const { return is_single_byte() && (classes_[unit()] & mask) != 0; }

    const u16* classes_;
    Bytes rest_;
  };

  // Units are gathered as they are and converted in one call by finish(). The text it returns lies
  // in this object and lasts no longer than it.
  class Literal {
   public:
    explicit Literal(const FormatEncoding& encoding) : encoding_{encoding} {}

    Error take_from(Reader& text, bool quoted) {
      // Outside quotes only ASCII can be punctuation; any other character would have to be an
      // element, and none has such a name.
      if (!quoted && !text.is_single_byte()) return LDX_ERROR_UNKNOWN_ELEMENT;
      if (count_ == std::size(units_)) return LDX_ERROR_LITERAL_TOO_LONG;
      units_[count_++] = text.unit();
      text.advance();
      return LDX_OK;
    }

    Error finish(Bytes& text) {
      if (count_ == 0) return LDX_OK;
      lxglo* area = encoding_.locale.area();
      text = {bytes_, lxgu2t(bytes_, encoding_.literal_set, sizeof bytes_, units_, count_, 0, area)};
      if (area->status != LX_STATUS_OK) return LDX_ERROR_NLS;
      // The limit holds for the converted bytes, which can outnumber the units taken.
      return text.size() > LDX_LITERAL_MAX ? LDX_ERROR_LITERAL_TOO_LONG : LDX_OK;
    }

   private:
    const FormatEncoding& encoding_;
    u32 count_ = 0;
    u16 units_[128];
    u8 bytes_[255];
  };
};

/** The bytes of the blanks that a text starts with. */
u64 leading_blanks(const Locale& locale, Bytes text) {
  u64 size = 0;
  if (!locale.has_shifts()) {  // single bytes need no reader; a character of several is left to it
    while (size < text.size() && !locale.is_lead_byte(text[size]) &&
           (locale.classes()[text[size]] & LXCS_CLASS_SPACE) != 0) {
      ++size;
    }
    // The loop stopped at the end, at a byte that is no blank, or at a lead byte. Only the last
    // needs the reader, since a character of several bytes may be a blank too.
    if (size == text.size() || !locale.is_lead_byte(text[size])) return size;
  }
  // Blanks in a shifted run are left to the rest, so the text is split before its shift-out byte
  // and both parts stay well formed.
  for (TextReader reader{locale, text.subspan(size)}; !reader.is_shifted_out() && reader.is_blank();)
    size += reader.take().size();
  return size;
}

/** The NLS item with the format that DL, DS or TS stands for. */
constexpr u32 item_of_shorthand(u8 code) {
  if (code == LDX_ITEM_DL) return LX_ITEM_LONG_DATE_FORMAT;
  return code == LDX_ITEM_DS ? LX_ITEM_SHORT_DATE_FORMAT : LX_ITEM_SHORT_TIME_FORMAT;
}

template <class Text>
class ItemScanner {
 public:
  ItemScanner(ldxctx* ctx, const FormatEncoding& encoding, FormatCells& cells, ldxsnfexp& expansion)
      : ctx_{ctx},
        encoding_{encoding},
        locale_{encoding.locale},
        cells_{cells},
        expansion_{expansion},
        text_{locale_, cells.text} {}

  Scanned scan() {
    Step step;
    while (!step) step = text_.at_end() ? scan_end() : scan_token();
    // The position is kept after a failure too. During an expansion it points into the territory's
    // format.
    cells_.text = text_.rest();
    return *step;
  }

 private:
  using Reader = typename Text::Reader;

  /** Nothing when what was scanned makes no item. */
  using Step = std::optional<Scanned>;

  static Step failure(Error error) { return Scanned{.error = error}; }

  Step scan_end() {
    // The end of an expansion is not the end of the format: scanning resumes behind the shorthand.
    // Only the outer end writes an item.
    if (expansion_.active == 0) return Scanned{LDX_ITEM_END, write(LDX_ITEM_END, ctx_->scanner_state)};
    expansion_.active = 0;
    text_ = {locale_, {expansion_.position, expansion_.remaining}};
    // Fill mode starts afresh here. In "FMDL DD" the FM still holds inside the expansion of DL,
    // but no longer for DD.
    ctx_->scanner_state = LDX_MODIFIER_FILL;
    return {};
  }

  Step scan_token() {
    // One bar at the start of a token is dropped, so "YYYY|MM" has no literal. A bar further on in
    // punctuation is kept.
    if (text_.is(locale_.symbols().bar)) text_.advance();
    return text_.is_alphanumeric() ? scan_element() : scan_literal();
  }

  /** Punctuation and quoted texts that follow each other are one literal. */
  Step scan_literal() {
    typename Text::Literal literal{encoding_};
    u8 kind = LDX_LITERAL_PUNCTUATION;
    // A quote that is never closed runs to the end of the text. The quotes themselves are not
    // stored, so -"of"- becomes the one quoted literal -of-.
    for (bool quoted = false; !text_.at_end() && (quoted || !text_.is_alphanumeric());) {
      if (text_.is(locale_.symbols().quote)) {
        quoted = !quoted;
        kind = LDX_LITERAL_QUOTED;
        text_.advance();
      } else if (const Error error = literal.take_from(text_, quoted)) {
        return failure(error);
      }
    }
    Bytes text;
    if (const Error error = literal.finish(text)) return failure(error);
    // A pair of quotes with nothing between them makes no item, and scan() goes on.
    if (text.empty()) return {};
    return Scanned{LDX_ITEM_LITERAL, write_literal(text, kind)};
  }

  Step scan_element() {
    const ldxkeyword* name = text_.is_single_byte() && text_.is_letter()
                                 ? match_element_name(locale_, text_.rest(), Text::kUnitSize)
                                 : nullptr;
    if (name == nullptr) return failure(LDX_ERROR_UNKNOWN_ELEMENT);
    const auto code = static_cast<u8>(name->value);
    // The case is read before the name is passed, as it depends on the first letters.
    u32 modifiers = ctx_->scanner_state | letter_case();
    text_.advance(name->length);
    if (code >= LDX_ITEM_DL) return expand(code);

    // may_be_suffix() is a quick test of one letter that spares most elements the search.
    if (const ldxkeyword* suffix =
            kAttributes[code].is_name() || !may_be_suffix() ? nullptr : match(suffixes(locale_))) {
      modifiers |= suffix->value;
      text_.advance(suffix->length);
    }
    if (code != LDX_ITEM_FM) return Scanned{code, write(code, static_cast<u8>(modifiers))};
    // FM only switches the mode for the elements after it, and a second FM switches back.
    ctx_->scanner_state = ctx_->scanner_state != 0 ? 0 : LDX_MODIFIER_FILL;
    return {};
  }

  /** Every suffix starts with S or T. */
  bool may_be_suffix() const {
    if (!text_.is_single_byte()) return false;
    const u8 capital = locale_.to_upper(text_.byte());
    // This relies on the order of the table: entries 0 and 2 must begin with the two different
    // letters.
    return capital == suffixes(locale_)[0].name[0] || capital == suffixes(locale_)[2].name[0];
  }

  const ldxkeyword* match(const ldxkeyword* first) const {
    if (first == nullptr || !text_.is_letter() || !text_.is_single_byte()) return nullptr;
    return ldxmfncom(locale_, text_.rest(), first, Text::kUnitSize);
  }

  /** The case that the first two letters ask for. They need not both be the element's. */
  u32 letter_case() const {
    // "Month" asks for an initial capital, "MONTH" for capitals and "month" for neither. If the
    // second character is no letter, the third decides, so "A.m." counts as an initial capital. A
    // lone capital at the end of the text asks for nothing.
    const Reader second = text_.next();
    if (!text_.is_capital() || second.at_end()) return 0;
    const Reader deciding = second.is_letter() ? second : second.next();
    return deciding.is_small_letter() ? LDX_MODIFIER_INITCAP : LDX_MODIFIER_CAPITALS;
  }

  /** Goes on in the territory's format for DL, DS or TS, which may not use them itself. */
  Step expand(u8 code) {
    // There is room to save only one position, so expansions cannot nest.
    if (expansion_.active != 0) return failure(LDX_ERROR_UNKNOWN_ELEMENT);
    expansion_.active = 1;
    expansion_.remaining = text_.rest().size();
    // The name has been passed already, so this is the text behind the shorthand.
    expansion_.position = text_.rest().data();
    expansion_.start = cells_.text.data();
    // The buffer belongs to the caller's `expansion_`, because later calls go on reading the
    // format after this scanner is gone.
    const Bytes format = item_text(ctx_->handle, item_of_shorthand(code), expansion_.text, ctx_->area);
    if (format.empty()) return failure(LDX_ERROR_NLS);
    text_ = {locale_, format};
    return {};
  }

  /** Leading blanks, even quoted ones, become an item of their own. */
  Error write_literal(Bytes text, u8 kind) {
    if (cells_.room.size() < sizeof(ldxfmtitem) + text.size()) return LDX_ERROR_NO_ROOM;
    const Bytes blanks = text.first(leading_blanks(locale_, text));
    const Bytes rest = text.subspan(blanks.size());
    // The check above covers one header and the whole text, so this write cannot fail. The second
    // part needs a header of its own, and write() checks for it.
    if (!blanks.empty()) write(LDX_ITEM_LITERAL, LDX_LITERAL_BLANKS, blanks);
    return rest.empty() ? LDX_OK : write(LDX_ITEM_LITERAL, kind, rest);
  }

  Error write(u8 code, u8 modifiers, Bytes text = {}) {
    const u64 size = sizeof(ldxfmtitem) + text.size();
    if (cells_.room.size() < size) return LDX_ERROR_NO_ROOM;
    // A literal carries its length in its code: three bytes give LDX_ITEM_LITERAL + 3.
    // scan_literal() still reports the plain LDX_ITEM_LITERAL.
    store<ldxfmtitem>(cells_.room.data(), {static_cast<u8>(code + text.size()), modifiers});
    std::ranges::copy(text, cells_.room.data() + sizeof(ldxfmtitem));
    cells_.room = cells_.room.subspan(size);
    return LDX_OK;
  }

  ldxctx* ctx_;
  const FormatEncoding& encoding_;
  const Locale& locale_;
  FormatCells& cells_;
  ldxsnfexp& expansion_;
  Reader text_;
};

/** Scans an item for a caller that keeps the four cells itself. */
template <class MakeEncoding>
i32 scan_for_caller(ldxctx* ctx, const u8** position, u64* remaining, ldxfmt** out, u64* room, ldxsnfexp* expansion,
                    MakeEncoding make_encoding) {
  Scanned item;
  with_nls(ctx, [&] {
    FormatCells cells{{*position, *remaining}, {*out, *room}};
    // The encoding is a temporary that lasts until scan_item returns, which is as long as the
    // scanner refers to it. The cells are handed back even if the item failed.
    item = scan_item(ctx, make_encoding(), cells, *expansion);
    *position = cells.text.data();
    *remaining = cells.text.size();
    *out = cells.room.data();
    *room = cells.room.size();
    return item.error;
  });
  return item.code;
}

}  // namespace

FormatEncoding format_encoding(const ldxctx* ctx, lxhnd& utf8) {
  if (!is_utf16(ctx->handle)) return {Locale{ctx}};
  // A handle that cannot be built is all zeros: it has the tables of ASCII, and without the set literals fail.
  lxhLaToId(kUtf8Specification.data(), 0, &utf8, LX_BUILD_TERMINATED, ctx->area);
  return {Locale{&utf8, ctx->area}, true, utf8_set(ctx->area)};
}

Scanned scan_item(ldxctx* ctx, const FormatEncoding& encoding, FormatCells& cells, ldxsnfexp& expansion) {
  return encoding.is_utf16 ? ItemScanner<Utf16Text>{ctx, encoding, cells, expansion}.scan()
                           : ItemScanner<ByteText>{ctx, encoding, cells, expansion}.scan();
}

}  // namespace vornik::date

using namespace vornik::date;

extern "C" i32 ldxsnf(ldxctx* ctx, const u8** position, u64* remaining, ldxfmt** out, u64* room, ldxsnfexp* expansion) {
  // Declared outside the lambda because the encoding may refer to it during the scan.
  lxhnd utf8;
  return scan_for_caller(ctx, position, remaining, out, room, expansion, [&] { return format_encoding(ctx, utf8); });
}

extern "C" i32 ldxsnfcom(ldxctx* ctx, const u8** position, u64* remaining, ldxfmt** out, u64* room, lxhnd* scan_handle,
                         lxhnd* /*target_handle*/, const lxcsobj* target_set, u32 byte_mode, u32 ascii,
                         ldxsnfexp* expansion) {
  return scan_for_caller(ctx, position, remaining, out, room, expansion, [&]() -> FormatEncoding {
    // Byte mode reads with the context's own locale. Otherwise the text is UTF-16, classed by
    // `scan_handle`, with literals converted to `target_set`.
    if (byte_mode != 0) return {Locale{ctx}.as_bytes(ascii != 0)};
    return {Locale{scan_handle, ctx->area}, true, target_set};
  });
}
