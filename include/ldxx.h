/**
 * Reading dates beyond ldxstd (ldx.h): one pass of the parser on its own, and a faster road for hosts that read many
 * dates in one language.
 */
#pragma once

#include "ldx.h"

VORNIK_API_BEGIN

/** A cached name. A list of them ends with one of length 0. */
typedef struct ldxx_name_record {
  u8 folded[50];  /**< in the other case, terminated */
  u8 display[50]; /**< as the language has it, terminated */
  u8 length;
  u32 value;
} ldxx_name_record;

/** The dotted indicators of the AMERICAN date language: A.D. and A.M. with the value 0, B.C. and P.M. with 1. */
extern const ldxx_name_record ldxAb_c_a_d[3], ldxAa_m_p_m[3];

/** The roads that a parse of ldxstd1 can take. */
enum { LDX_ROAD_FULL = 1, LDX_ROAD_FAST = 2, LDX_ROAD_HANDED_OVER = 4 };

/** The names of a language as they were at its creation. It serves one thread at a time. */
typedef struct ldxx_parse_context {
  lxglo* area;
  lxhnd* handle;
  ldxx_name_record day_abbreviations[8]; /**< from Sunday on; the values are those of ldxdow */
  ldxx_name_record day_names[8];
  ldxx_name_record month_abbreviations[13];
  ldxx_name_record month_names[13];
  ldxx_name_record eras[3]; /**< AD, BC */
  const ldxx_name_record* dotted_eras;
  ldxx_name_record meridians[3]; /**< AM, PM */
  const ldxx_name_record* dotted_meridians;
  u32 ready; /**< the lists are filled: an ASCII-based set without shifts that is single-byte or speaks AMERICAN */
  u32 american;
  const u16* classes;
  u32 single_byte;
  u32 full_count; /**< parses by road */
  u32 fast_count;
  u32 handed_over_count;
} ldxx_parse_context;

static_assert(sizeof(ldxx_name_record) == 108 && sizeof(ldxx_parse_context) == 5256, "fixed layouts");

/** A parse context for the context's handle. Without memory it raises -1, and returns null if the callback returns. */
ldxx_parse_context* ldxx_parse_context_init(ldxctx* ctx);

/** Frees the parse context in the cell, if there is one, and clears the cell. */
void ldxx_parse_context_term(ldxx_parse_context** cell);

/**
 * ldxstd for text without the blanks around it, with a fast parser for plain digits, names and separators in front.
 * `*road` receives the LDX_ROAD_* taken, which the parse context counts.
 */
void ldxstd1(ldxctx* ctx, ldxx_parse_context* cache, ldxdate* out, const ldxdate* reference, const void* text,
             u64 length, const ldxfmt* format, u8* road);

/** Copies the counts of the full, the fast and the handed-over parses. */
void ldxstd_get_stat(const ldxx_parse_context* cache, u32 counts[3]);

/** Clears the three counts and returns 0. */
i32 ldxstd_reset_stat(ldxx_parse_context* cache);

/** The mode of ldxstdnew. */
enum {
  LDX_PARSE_RAISING = 0x0, /**< the strict pass, raising its error */
  LDX_PARSE_RELAXED = 0x1, /**< the forgiving pass, returning -1 for any error */
  LDX_PARSE_STRICT = 0x2,  /**< the strict pass, returning its error */
  LDX_PARSE_RETRIED = 0x8, /**< the forgiving pass does not try a two-digit year again as four digits */
};

/** The fields that a parse took from a default. */
enum {
  LDX_DEFAULTED_YEAR = 0x01,
  LDX_DEFAULTED_MONTH = 0x02,
  LDX_DEFAULTED_DAY = 0x04,
  LDX_DEFAULTED_HOUR = 0x08,
  LDX_DEFAULTED_MINUTE = 0x10,
  LDX_DEFAULTED_SECOND = 0x20,
};

/**
 * One pass of the full parser; returns 0 when it wrote the date. `cache` (a ready one) and `defaulted`
 * may be null. In every mode it raises 1822, 1848 for day 366 of a common year, and the errors of a default format or
 * a reference date that cannot be used.
 */
i32 ldxstdnew(ldxctx* ctx, const ldxx_parse_context* cache, ldxdate* out, const ldxdate* reference, const void* text,
              u64 length, const ldxfmt* format, u32 mode, u32* defaulted);

VORNIK_API_END
