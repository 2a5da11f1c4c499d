/* What the processor offers: instruction-set extensions, cache sizes and the page size. */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

typedef enum larch_qid {
  LARCH_POPCNT = 1,
  LARCH_L1_INSTRUCTION_CACHE = 5,
  LARCH_L1_DATA_CACHE = 6,
  LARCH_L2_CACHE = 7,
  LARCH_L3_CACHE = 8,
  LARCH_PAGE_SIZE = 9,
  LARCH_SSE4_2 = 258,
  LARCH_AVX = 259,
  LARCH_SSSE3 = 260,
  LARCH_SSE3 = 261,
  LARCH_SSE4_1 = 262,
  LARCH_AES = 263,
  LARCH_SSE = 264,
  LARCH_SSE2 = 265,
  LARCH_RDRAND = 266,
  LARCH_AVX2 = 267,
  LARCH_BMI = 268 /**< BMI1 or BMI2 */
} larch_qid;

enum { LARCH_KIND_BOOLEAN = 0, LARCH_KIND_NUMBER = 1 };
enum { LARCH_BAD_ARGUMENT = -2, LARCH_UNKNOWN_QUERY = -4 };

typedef struct larch_qres {
  u32 kind;
  u32 value; /**< 0 or 1, or a size in bytes (0 for a cache that is not reported) */
} larch_qres;

typedef struct slarchctx {
  u64 features;
  u32 cache_sizes[4]; /**< in the order of their queries */
  u32 page_size;
  u32 tag; /**< the bytes "LASC" once the rest is filled */
} slarchctx;

/** The description of the processor, filled by the first query. */
extern slarchctx slarchgblctx;

/** Answers a query and returns 0; a failure leaves `result` untouched. */
i32 larch_query(u32 id, larch_qres* result);

/** larch_query without the check of its arguments. */
i32 slarch_query(u32 id, larch_qres* result);

/** Fills the description but not its tag. Returns 1. */
i32 slarch_osd_init(void);

VORNIK_API_END
