// The scanner of format models, which compiles one item at a time.
#pragma once

#include "ldxfmt.h"
#include "src/corehto/ldx/context.h"
#include "src/corehto/ldx/locale.h"

namespace vornik::date {

/** The code of an item (LDX_ITEM_LITERAL for any literal), or an error. */
struct Scanned {
  u8 code = LDX_ITEM_END;
  Error error = LDX_OK;
};

/** How the text of a format is to be read. */
struct FormatEncoding {
  Locale locale;
  bool is_utf16 = false;                /**< big-endian units, classed by the tables of `locale` */
  const lxcsobj* literal_set = nullptr; /**< what the literals of such a text are converted to */
};

/** The encoding of the formats of a context's handle. For UTF-16 it refers to a handle that it builds in `utf8`. */
FormatEncoding format_encoding(const ldxctx* ctx, lxhnd& utf8);

/** What is left of a format's text and of the room for its items. */
struct FormatCells {
  Bytes text;
  std::span<ldxfmt> room;
};

/** ldxsnf, with NLS up. */
Scanned scan_item(ldxctx* ctx, const FormatEncoding& encoding, FormatCells& cells, ldxsnfexp& expansion);

/** Scans a whole format in the character set of the context's handle. */
class FormatScanner {
 public:
  FormatScanner(ldxctx* ctx, Bytes text, std::span<ldxfmt> out)
      : ctx_{ctx}, encoding_{format_encoding(ctx, utf8_)}, cells_{text, out} {
    expansion_.active = 0;
    ctx->scanner_state = LDX_MODIFIER_FILL;
  }
  FormatScanner(const FormatScanner&) = delete;
  FormatScanner& operator=(const FormatScanner&) = delete;

  Scanned next() { return scan_item(ctx_, encoding_, cells_, expansion_); }
  u64 room() const { return cells_.room.size(); }

 private:
  ldxctx* ctx_;
  lxhnd utf8_;
  FormatEncoding encoding_;
  FormatCells cells_;
  ldxsnfexp expansion_;
};

}  // namespace vornik::date
