// The two parsers of date text. NLS must be up, and the context's handle one of bytes.
#pragma once

#include <optional>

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

/** The fast parser, which needs a cache; nothing when it hands the text over to the full one. */
std::optional<Outcome> ldxstdnew1(const ParseRequest& request);

}  // namespace vornik::date
