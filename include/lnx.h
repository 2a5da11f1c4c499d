/**
 * NUMBER: a decimal floating-point number of up to 20 base-100 digits, stored in 1 to 21 bytes whose byte order is
 * the numeric order.
 *
 * The value +/- d1.d2...dn x 100^E (E from -65 to 62, d1 and dn not 0) is stored as
 *
 *     positive:  193 + E,  d1 + 1, ...,    dn + 1
 *     negative:  62 - E,   101 - d1, ...,  101 - dn,  and the terminator 102 unless n is 20
 *
 * Zero is the byte 128, positive infinity the bytes 255 101, negative infinity the byte 0.
 *
 * Every operation follows the same conventions:
 *  - An operand is a pointer and a length. A length of 0 means that the pointer leads to a length byte, followed by
 *    the NUMBER ("length-prefixed").
 *  - A result is a buffer of LNX_BUFFER_SIZE bytes and a pointer to its length. A null length pointer asks for a
 *    length-prefixed result. The bytes after the result may be used as scratch.
 *  - A result may overlap the operands in any way.
 *  - Operands are not validated. An invalid one gives an unspecified result, but is never read past its length.
 *  - Arithmetic does not fail: a result is rounded half away from zero to 20 digits, overflow gives the infinity of
 *    its sign and underflow gives zero.
 *  - No operation keeps state, so any thread may call any of them.
 */
#pragma once

#include "lnxtab.h"
#include "lnxtext.h"
#include "slnx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- The format ---- */

enum {
  LNX_MAX_DIGITS = 20, /**< Base-100 digits of the longest NUMBER. */
  LNX_MAX_LENGTH = 21, /**< Bytes of the longest NUMBER. */
  LNX_BUFFER_SIZE = 22 /**< Bytes of a buffer that holds any NUMBER, length-prefixed or not. */
};

/** The statuses of the conversions, the inverse trigonometric functions and the batch forms. */
enum {
  LNX_OK = 0,
  LNX_OUT_OF_RANGE = 1, /**< The integer was saturated or wrapped. */
  LNX_BELOW_ONE = 2,    /**< The value is not zero, but its integer part is. */
  LNX_BAD_TYPE = 3,     /**< No native integer has this size and type. */
  LNX_FAILED = -1,      /**< A domain error, a missing argument, or a batch that stopped at a failed row. */
  LNX_NO_ROOM = -24     /**< The result buffer of a batch is too small. */
};

/** The flag of lnxqchk(). */
enum { LNX_CHECK_ALLOW_PADDING = 1 /**< Zero bytes may follow the NUMBER, within 21 bytes in all. */ };

/** What lnxint() tells apart. */
enum { LNX_INTEGER = 1, LNX_FRACTIONAL = 2, LNX_POSITIVE_INFINITY = 3, LNX_NEGATIVE_INFINITY = 4 };

/** 1 when n is a NUMBER in canonical form, else 0. n may be null. */
i32 lnxchk(const u8* n, u64 nlen);
/** lnxchk() with LNX_CHECK_ flags. */
i32 lnxqchk(const u8* n, u64 nlen, u32 flags);
/** Negative, 0 or positive as a is below, equal to or above b. */
i32 lnxcmp(const u8* a, u64 alen, const u8* b, u64 blen);
/** -1, 0 or 1, by the sign of n. */
i32 lnxsgn(const u8* n, u64 nlen);
/** LNX_INTEGER (zero included), LNX_FRACTIONAL, LNX_POSITIVE_INFINITY or LNX_NEGATIVE_INFINITY. */
i32 lnxint(const u8* n, u64 nlen);
/** Copies n, converting between the two length modes. Writes nothing after the result. */
void lnxcopy(const u8* n, u64 nlen, u8* out, u64* outlen);

/* ---- Constants, all length-prefixed ---- */

/** 0, 1, 2, 10 and -1. */
extern const u8 lnxqzero[LNX_BUFFER_SIZE], lnxqpos1[LNX_BUFFER_SIZE], lnxqtwo[LNX_BUFFER_SIZE],
    lnxqten[LNX_BUFFER_SIZE], lnxqneg1[LNX_BUFFER_SIZE];
/** Pi, e and the natural logarithm of 10, rounded to 20 digits. */
extern const u8 lnxqpi[LNX_BUFFER_SIZE], lnxqe[LNX_BUFFER_SIZE], lnxqln10[LNX_BUFFER_SIZE];
/** Cells that point to the constants 0, 1, 10, -1, pi, e and ln 10. */
extern const u8 *const lnxqzptr,
    *const lnxqoptr, *const lnxq10ptr, *const lnxqn1ptr, *const lnxqpiptr, *const lnxqeptr, *const lnxqlntenptr;

/** The address of the cell that points to 0. */
const u8* const* lnxqgtzero(void);
/** The address of the cell that points to 1. */
const u8* const* lnxqgtone(void);
/** The address of the cell that points to 10. */
const u8* const* lnxqgtten(void);
/** The address of the cell that points to -1. */
const u8* const* lnxqgtneg1(void);
/** The address of the cell that points to pi. */
const u8* const* lnxqgtpi(void);
/** The address of the cell that points to e. */
const u8* const* lnxqgte(void);
/** The address of the cell that points to ln 10. */
const u8* const* lnxqgtln10(void);

/* ---- Arithmetic ---- */

/** a + b. Of two infinities, a wins. */
void lnxadd(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** a - b. Two positive infinities cancel to zero; of any other two, a wins. */
void lnxsub(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** a x b. Zero times an infinity is zero. */
void lnxmul(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** a / b. Division by zero gives the infinity of a's sign, positive for 0 / 0. */
void lnxdiv(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** The portable kernel of lnxdiv(), which has no other. */
void lnxdivgen(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** The worker behind lnxdiv(). */
void lnxdiv_int(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/**
 * a - b x trunc(a / b), each step rounded; where those roundings would leave the sign of a or reach |b|, the exact
 * remainder. A zero or infinite b gives a.
 */
void lnxmod(const u8* a, u64 alen, const u8* b, u64 blen, u8* out, u64* outlen);
/** lnxdiv() by a native integer. */
void lnxqIDiv(const u8* n, u64 nlen, i32 divisor, u8* out, u64* outlen);
/** lnxmod() by a native integer. */
void lnxqIMod(const u8* n, u64 nlen, i32 divisor, u8* out, u64* outlen);
/** |n|. Writes nothing after the result. */
void lnxabs(const u8* n, u64 nlen, u8* out, u64* outlen);
/** -n. Writes nothing after the result. */
void lnxneg(const u8* n, u64 nlen, u8* out, u64* outlen);
/** Adds 1 in place to a counter from 1 to below 10^38; any other value becomes 1. A null nlen: length-prefixed. */
void lnxinc(u8* n, u64* nlen);
/** Takes 1 in place from a counter from 1 to below 10^38; any other value becomes 0. A null nlen: length-prefixed. */
void lnxdec(u8* n, u64* nlen);

/** acc += b, as lnxadd() would. acc is an operand and a result buffer at once. */
void lnxsum(u8* acc, u64* acclen, const u8* b, u64 blen);
/**
 * lnxsum() for an accumulator with room for only max(cap, its length) bytes, the length byte not counted. Returns 1
 * when the total fits and is in acc, 0 when it is in out.
 */
i32 lnxvsum(u8* acc, u64* acclen, u64 cap, const u8* b, u64 blen, u8* out, u64* outlen);

/* ---- Rounding and scaling. Zero and the infinities stay as they are. ---- */

/** The directions of lnxflo(). */
enum { LNX_FLOOR = 0, LNX_CEILING = 1 };

/** Rounds half away from zero to a number of decimal places; negative places lie left of the point. */
void lnxrou(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places);
/** Truncates toward zero to a number of decimal places. */
void lnxtru(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places);
/**
 * Rounds to scale places, and sets *overflow to 1 when the result has more than limit integer digits, else to 0.
 * Below 0.1 the count is negative (0.00123 has -2), an infinity has 126, and an n of zero never overflows.
 */
void lnxsca(const u8* n, u64 nlen, u8* out, u64* outlen, i32 limit, i32 scale, u32* overflow);
/** n x 10^places. */
void lnxshift(const u8* n, u64 nlen, u8* out, u64* outlen, i32 places);
/** The floor of n when ceiling is 0, else its ceiling. */
void lnxflo(const u8* n, u64 nlen, u8* out, u64* outlen, i32 ceiling);
/** Rounds half away from zero to a number of significant decimal digits; a negative number of them gives zero. */
void lnxfpr(const u8* n, u64 nlen, u8* out, u64* outlen, i32 digits);
/** The worker behind lnxfpr(). */
void lnxfpr_int(const u8* n, u64 nlen, u8* out, u64* outlen, i32 digits);

/* ---- Native integers and floating point ---- */

/** The types of a native integer of 1, 2, 4 or 8 bytes, and the flag that lnxsni() accepts with them. */
enum {
  LNX_UNSIGNED = 0,
  LNX_EITHER = 1, /**< Reads the same as signed and as unsigned; at most 4 bytes. lnxmin() reads it as signed. */
  LNX_SIGNED = 2,
  LNX_TYPE_MASK = 0x7F,
  LNX_WRAP = 0x8000 /**< Out of range, keep the low bits of the magnitude instead of saturating. */
};

/** A native integer as a NUMBER; out needs only 13 bytes. LNX_OK, or LNX_BAD_TYPE with nothing written. */
i32 lnxmin(const void* value, u64 size, u32 type, u8* out, u64* outlen);
/** The worker behind lnxmin(). */
i32 lnxmin_int(const void* value, u64 size, u32 type, u8* out, u64* outlen);
/**
 * Truncates n to a native integer; flags is a type, optionally with LNX_WRAP. LNX_OK, LNX_OUT_OF_RANGE,
 * LNX_BELOW_ONE, or LNX_BAD_TYPE with nothing written.
 */
i32 lnxsni(const u8* n, u64 nlen, void* out, u64 size, u32 flags);
/**
 * A float, double or long double (size 4, 8 or 16) as a NUMBER of 6, 15 or 18 significant decimal digits. A NaN and
 * any other size give zero.
 */
void lnxren(const void* value, u64 size, u8* out, u64* outlen);
/**
 * The leading digits of n as a float, double or long double (size 4, 8 or 16; any other writes nothing). An infinity
 * counts as 10^126. A float saturates at its largest finite value and is never subnormal.
 */
void lnxnur(const u8* n, u64 nlen, void* out, u64 size);
/** The worker behind lnxnur(). */
void lnxnur_int(const u8* n, u64 nlen, void* out, u64 size);

/* ---- Mathematical functions. Their last digits carry rounding errors; a domain error gives negative infinity. ---- */

/** The functions of lnxqtra(). */
enum { LNX_COS = 0, LNX_SIN = 1, LNX_TAN = 2, LNX_COSH = 3, LNX_SINH = 4, LNX_TANH = 5, LNX_EXP = 6 };
/** The functions of lnxqtri(). */
enum { LNX_ASIN = 0, LNX_ACOS = 1, LNX_ATAN = 2 };

/** The square root, to within one unit of its last digit. */
void lnxsqr(const u8* n, u64 nlen, u8* out, u64* outlen);
/** The natural logarithm. */
void lnxln(const u8* n, u64 nlen, u8* out, u64* outlen);
/** The logarithm of x to a base, as a quotient of natural logarithms. A base of 1 divides by zero. */
void lnxlog(const u8* base, u64 baselen, const u8* x, u64 xlen, u8* out, u64* outlen);
/** n to an integer power, by repeated squaring. The power 0 of anything is 1. */
void lnxpow(const u8* n, u64 nlen, u8* out, u64* outlen, i32 power);
/** base to any power, as exp(power x ln base): 2^3 is not exactly 8. A negative base needs an integer power. */
void lnxbex(const u8* base, u64 baselen, const u8* power, u64 powerlen, u8* out, u64* outlen);
/** One of the functions LNX_COS to LNX_EXP. Angles are in radians. */
void lnxqtra(const u8* n, u64 nlen, u8* out, u64* outlen, u64 function);
/** One of LNX_ASIN, LNX_ACOS and LNX_ATAN. LNX_OK, or LNX_FAILED with nothing written outside the domain. */
i32 lnxqtri(const u8* n, u64 nlen, u8* out, u64* outlen, u32 function);
/** The angle of the point (x, y), from -pi to pi. LNX_OK, or LNX_FAILED with nothing written for (0, 0). */
i32 lnxatn2(const u8* y, u64 ylen, const u8* x, u64 xlen, u8* out, u64* outlen);

/**
 * Unpacks the digits of n into cells[1] onwards; [*first, *end) covers them, and is empty for zero and the
 * infinities. *exponent is that of the cell at *first. Returns 0 for a negative n, else 1.
 */
i32 lnxqosb(const u8* n, u64 nlen, i32* cells, i32* exponent, i32** first, i32** end);
/** Packs the cells [first, end), each 0 to 99, into a NUMBER rounded to 20 digits; exponent is that of *first. */
void lnxqsbo(u8* out, u64* outlen, i32 positive, i32 exponent, const i32* first, const i32* end);

/*
 * ---- Batch forms ----
 *
 * A batch form runs its operation on count rows. A column of NUMBERs is an array of pointers with an array of
 * lengths (0: length-prefixed). Bit i of the bit vector `nulls` marks row i as NULL: its operands are not read.
 *
 * NUMBER results are packed one after another into outbuf; outptrs[i] and outlens[i] receive the place of row i's, or
 * null and 0 for a NULL row. outbuf must offer LNX_BUFFER_SIZE bytes for each row that is not NULL, else the status is
 * LNX_NO_ROOM: the forms with a failure count then write nothing, the others clear outptrs and outlens.
 *
 * A form with a failure count returns LNX_FAILED when an array is missing. At a failed row it stores the row's index
 * in *failures and returns LNX_FAILED or, with LNX_BATCH_GO_ON, counts the row there and goes on.
 */

enum {
  LNX_BATCH_GO_ON = 1,        /**< Do not stop at a failed row. */
  LNX_BATCH_ONE_SIZE = 2,     /**< sizes[0] holds for every row. */
  LNX_BATCH_ONE_TYPE = 4,     /**< types[0] holds for every row. */
  LNX_BATCH_ONE_DIRECTION = 8 /**< ceilings[0] holds for every row. */
};

/** What lnxcmparr() says of a row. */
enum { LNX_ROW_EQUAL = 0, LNX_ROW_GREATER = 1, LNX_ROW_LESS = 2, LNX_ROW_NULL = 0xFFE7 };

/** lnxadd() on every row; an infinite result fails its row. */
i32 lnxaddarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures);
/** lnxsub() on every row; an infinite result fails its row. */
i32 lnxsubarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures);
/** lnxmul() on every row; an infinite result fails its row. */
i32 lnxmularr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures);
/** lnxdiv() on every row; an infinite result fails its row. */
i32 lnxdivarr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, const u8* nulls, u32 flags, u32* failures);
/** lnxabs() on every row. */
i32 lnxabsarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize);
/** lnxneg() on every row. */
i32 lnxnegarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize);
/** lnxcopy() on every row. */
i32 lnxcopyarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
               u64 outsize);
/** lnxsqr() on every row. */
i32 lnxsqrarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize);
/** lnxfpr() on every row, all to the same number of digits. */
i32 lnxfprarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize, u32 digits);
/** lnxflo() on every row. flags: LNX_BATCH_ONE_DIRECTION. */
i32 lnxfloarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8** outptrs, u16* outlens, u8* outbuf,
              u64 outsize, const u32* ceilings, i32 flags);
/**
 * lnxmin() on every row, its status going to statuses[i]; a bad type fails its row, with an empty result. statcount
 * must equal count. flags: LNX_BATCH_GO_ON, LNX_BATCH_ONE_SIZE, LNX_BATCH_ONE_TYPE.
 */
i32 lnxminarr(const void* const* values, const u16* sizes, const i8* types, u32 count, const u8* nulls, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize, u32 flags, u32* failures, i32* statuses, u32 statcount);
/**
 * lnxsni() on every row, the integers packed into out and the statuses into statuses[i]; any status but LNX_OK fails
 * its row. A type plus 128 asks for LNX_WRAP. statcount and flags are as for lnxminarr().
 */
i32 lnxsniarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, void* out, const u16* sizes,
              const i8* types, u32 flags, u32* failures, i32* statuses, u32 statcount);
/** lnxren() on every row. flags: LNX_BATCH_ONE_SIZE. */
i32 lnxrenarr(const void* const* values, const u16* sizes, u32 flags, u32 count, const u8* nulls, u8** outptrs,
              u16* outlens, u8* outbuf, u64 outsize);
/** lnxnur() on every row, each into a destination of its own. */
void lnxnurarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, const u32* sizes, void* const* outs);
/** lnxchk() on every row; an invalid NUMBER fails its row. The caller sets *failures beforehand. */
void lnxchkarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u32* results, u32 flags,
               u32* failures);
/** lnxcmp() on every row; results[i] receives one of the LNX_ROW_ values. */
void lnxcmparr(const u8* const* a, const u16* alens, const u8* const* b, const u16* blens, u32 count, const u8* nulls,
               u16* results);
/**
 * lnxsum() of every row into acc. LNX_OK; LNX_FAILED without acc, b or rows; or LNX_POSITIVE_INFINITY or
 * LNX_NEGATIVE_INFINITY, leaving *acclen as it was, as soon as the total is an infinity that the row itself is not.
 */
i32 lnxsumarr(u8* acc, u16* acclen, const u8* const* b, const u16* blens, u32 count, const u8* nulls);
/**
 * lnxvsum() of every row; only the low 16 bits of cap count. A total that once outgrows acc stays in out. Returns 1
 * when the total is in acc, 0 when it is in out.
 */
i32 lnxvsumarr(u8* acc, u16* acclen, u64 cap, const u8* const* b, const u16* blens, u32 count, const u8* nulls, u8* out,
               u16* outlen);

VORNIK_API_END
