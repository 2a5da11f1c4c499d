/* Bit vectors in the caller's memory: bit i is bit i % 8 of byte i / 8. Work on n bits touches (n + 7) / 8 bytes. */
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

typedef u8 lbiv;

typedef struct lbivctx {
  u8 hardware_count; /**< always 0: the platform hooks below are not used */
  u32 tag;           /**< the bytes "LBIV" while the context is live */
} lbivctx;

#define LBIV_NOT_FOUND 0xFFFFFFFFu

/** The room that lbivctx_init needs. */
u64 lbivctx_getsize(void);

/** Makes a context in `buffer`; null when it is too small. */
lbivctx* lbivctx_init(void* buffer, u64 size);
void lbivctx_term(lbivctx* ctx);

/** The number of set bits in [from, to), at most `cap` unless that is 0. */
u32 lbiv_popcount(const lbivctx* ctx, const lbiv* bits, u32 from, u32 to, u32 cap);

/** The first set or clear bit in [from, to), or LBIV_NOT_FOUND. */
u32 lbivffs(const lbiv* bits, u32 from, u32 to);
u32 lbivffc(const lbiv* bits, u32 from, u32 to);

/** Copies n bits, starting at bit `from` of the source, to the start of the target. Its later bits are kept. */
void lbivncpy(lbiv* target, const lbiv* source, i32 from, i32 n);

/** Makes bit i tell whether flags[i] has a bit of `mask`, for i < n. Later bits are kept. */
void lbivpk(lbiv* target, const u8* flags, i32 n, i32 mask);

/** Sets or clears the bits of `mask` in flags[i] according to bit i, for i < n. */
void lbivupk(u8* flags, const lbiv* source, i32 n, i32 mask);

/** Logic on whole bytes, padding included; the target may be an operand. lbivandnot is NOT (a AND b). */
void lbivor(lbiv* target, const lbiv* a, const lbiv* b, u32 n);
void lbivxor(lbiv* target, const lbiv* a, const lbiv* b, u32 n);
void lbivand(lbiv* target, const lbiv* a, const lbiv* b, u32 n);
void lbivandnot(lbiv* target, const lbiv* a, const lbiv* b, u32 n);
void lbivnot(lbiv* target, const lbiv* source, u32 n);

/** The platform's hardware-count flag: 0. */
u8 slbiv_osd_init(lbivctx* ctx);

/** The platform's counts of a range and of one word. The library does not go through them. */
u32 slbiv_popcount(const lbivctx* ctx, const lbiv* bits, u32 from, u32 to, u32 cap);
u32 slbiv_popcount_ub4(u32 word);
u32 slbiv_popcount_ub8(u64 word);

VORNIK_API_END
