// The two parsers of date text. NLS must be up, and the context's handle one of bytes.
#pragma once

#include "ldxx.h"
#include "src/corehto/ldx/fields.h"

namespace vornik::date {

struct ParseRequest {
  ldxctx* ctx;
  const ldxx_parse_context* cache; /**< a ready one, or null */
  ldxdate* out;
  const ldxdate* reference;
  Bytes text;
  const ldxfmt* format;
  u32* defaulted = nullptr;
};

enum class Pass : u8 {
  Strict,  /**< exact about separators; its errors are the ones to report */
  Relaxed, /**< forgives separators, takes any month name, and may try a two-digit year as four digits */
  Retried, /**< relaxed, with that try used up */
};

/** One pass of the full parser. */
Outcome parse(const ParseRequest& request, Pass pass);

/** No error: the fast parser leaves the text to the full one. */
inline constexpr Error kHandOver = 1423;

/** The fast parser, which needs a cache. */
Outcome ldxstdnew1(const ParseRequest& request);

}  // namespace vornik::date
