/**
 * NUMBER to and from text: plain numerals, numerals under a format model, and hexadecimal digits.
 *
 * Operands and results follow the conventions of lnx.h. Text is in the character set of the language handle, which is
 * only read and may be shared by threads. An entry that takes an area (its name ends in g) may write to it; the others
 * work on an area of their own. Failure shows in the output: writers fill their room with '#', readers consume 0 bytes.
 */
#pragma once

#include "lx.h"
#include "vortypes.h"

VORNIK_API_BEGIN

/* ---- Characters ---- */

enum { LNX_CHARACTER_COUNT = 50 };

/** "0123456789+- .,$<>()#~abcdefgilmprstvABCDEFILMPRST" in the machine's own code, in ASCII and in EBCDIC. */
extern const u8 lnxqcom_chars[LNX_CHARACTER_COUNT], lnxqasc_chars[LNX_CHARACTER_COUNT],
    lnxqebc_chars[LNX_CHARACTER_COUNT];

/* ---- Plain text ---- */

/**
 * Reads the numeral that a text begins with: blanks, a sign, digits around the handle's decimal character, an exponent
 * and blanks. A `textlen` of 0 means that the text begins with its length byte.
 *
 * With a precision or a scale the value is rounded to the scale (0 by default). *consumed receives the bytes read, or
 * 0: without a digit (the result is zero), beyond the precision (the result is written all the same), or for a handle
 * without an area (nothing is written). `out`, `consumed` and `handle` may be null.
 */
void lnxcpn(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale, i32 scale,
            u64* consumed, const lxhnd* handle);
void lnxcpng(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale, i32 scale,
             u64* consumed, const lxhnd* handle, lxglo* area);
void lnxcpng_int(const u8* text, u64 textlen, u8* out, u64* outlen, i8 hasprec, i32 prec, i8 hasscale, i32 scale,
                 u64* consumed, const lxhnd* handle, lxglo* area);

/** lnxcpng() on every text, the results packed into outbuf. Without 22 bytes for each, all get null and length 0. */
void lnxcpngarr(const u8* const* texts, const u16* textlens, u32 count, u8** outptrs, u16* outlens, u8* outbuf,
                u64 outsize, i8 hasprec, i32 prec, i8 hasscale, i32 scale, u64* const* consumed, const lxhnd* handle,
                lxglo* area);

/**
 * Writes n in |size| bytes, unterminated: positionally, rounding off the fraction digits that do not fit, or else in
 * scientific notation, which a negative size always asks for. The infinities are "~" and "-~". With `pad` the text is
 * right-aligned in the room. *outlen receives its bytes; an invalid n gives one zero byte and the length 0.
 */
void lnxnucopt(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad);
void lnxnucoptg(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad, lxglo* area);
void lnxnucoptg_int(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, u32* outlen, i32 pad, lxglo* area);

/** The same, always right-aligned. */
void lnxnuc(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle);
void lnxnucg(const u8* n, u64 nlen, u8* out, i32 size, const lxhnd* handle, lxglo* area);

/**
 * lnxnucg() and lnxnucoptg() on every row that is not NULL. The texts follow one another in `buffer`, each with a zero
 * byte after it. They return 0, or -1 when an array is null; only `pads` may be, which pads nothing.
 */
i32 lnxnucgarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8* buffer, u8** outptrs,
               const u8* rooms, const lxhnd* handle, lxglo* area);
i32 lnxnucoptgarr(const u8* const* n, const u16* nlens, u32 count, const u8* nulls, u8* buffer, u8** outptrs,
                  const u8* rooms, const i32* pads, i32* outlens, const lxhnd* handle, lxglo* area);

/* ---- Format models ---- */

/** Bits of lnxfmt.flags. A currency that is neither ISO nor DUAL is the local one, L. */
enum {
  LNX_FORMAT_MINUS_AFTER = 0x1, /**< MI */
  LNX_FORMAT_DOLLAR = 0x2,      /**< $ */
  LNX_FORMAT_ANGLES = 0x4,      /**< PR */
  LNX_FORMAT_BLANK_ZERO = 0x8,  /**< B */
  LNX_FORMAT_DATE = 0x10,       /**< "date" and "edate": the value is a Julian day number */
  LNX_FORMAT_DAY_FIRST = 0x20,  /**< "edate" */
  LNX_FORMAT_SCIENTIFIC = 0x40, /**< EEEE and TME */
  LNX_FORMAT_VALID = 0x80,
  LNX_FORMAT_SIGN_BEFORE = 0x100, /**< S at the start */
  LNX_FORMAT_SIGN_AFTER = 0x200,  /**< S at the end */
  LNX_FORMAT_CURRENCY_BEFORE = 0x400,
  LNX_FORMAT_CURRENCY_AFTER = 0x800,
  LNX_FORMAT_CURRENCY_BETWEEN = 0x1000, /**< in the place of the decimal character */
  LNX_FORMAT_ROMAN = 0x2000,            /**< RN */
  LNX_FORMAT_LOWER_CASE = 0x4000,       /**< rn and x */
  LNX_FORMAT_ISO_CURRENCY = 0x8000,     /**< C */
  LNX_FORMAT_NO_POINT = 0x10000,        /**< no decimal character is written */
  LNX_FORMAT_PERIOD = 0x20000,          /**< the decimal character is a period in every language */
  LNX_FORMAT_FILL = 0x40000,            /**< the text has the whole width; FM and TM clear it */
  LNX_FORMAT_PARENTHESES = 0x80000,     /**< PT */
  LNX_FORMAT_FIVE = 0x100000,           /**< 5: the last digit is 0 or 5 */
  LNX_FORMAT_HEXADECIMAL = 0x200000,    /**< X */
  LNX_FORMAT_MINIMAL = 0x400000,        /**< TM */
  LNX_FORMAT_DUAL_CURRENCY = 0x800000,  /**< U */
  LNX_FORMAT_IMPLIED_POINT = 0x1000000  /**< V */
};

enum {
  LNX_FORMAT_MAX_WIDTH = 64,
  LNX_GROUP_POSITION = 0x7F, /**< of an entry of lnxfmt.groups: the digit elements left of the separator */
  LNX_GROUP_LOCAL = 0x80     /**< the separator is the handle's group character, not a comma */
};

/** A compiled format model. */
typedef struct __attribute__((packed)) lnxfmt {
  u32 flags;
  u8 intdigits;
  u8 fracdigits;
  u8 width;         /**< the most bytes of a text, half of them in AL16UTF16; 10 for an invalid model */
  u8 minintdigits;  /**< integer digits that are always written */
  u8 minfracdigits; /**< fraction digits that are always written */
  u8 groups[40];    /**< the separators in the model's order, ended by 0 */
} lnxfmt;

static_assert(sizeof(lnxfmt) == 49, "lnxfmt");

/**
 * Compiles a model such as "FM9G999D00L": 0, or 1 with `out` marked invalid. A model is ASCII under every handle but
 * one of AL16UTF16. lnxpfl brings NLS up for the call when it has no handle; lnxpflg needs a handle or an area.
 */
u32 lnxpfl(const u8* model, u64 modellen, lnxfmt* out, const lxhnd* handle);
u32 lnxpflg(const u8* model, u64 modellen, lnxfmt* out, const lxhnd* handle, lxglo* area);

/**
 * Writes n under a compiled model, unterminated, and returns the bytes written. What the model cannot show fills its
 * width with '#'. A null handle is the default language. lnxnft brings NLS up for the call; the others need an area.
 */
i64 lnxnft(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle);
i64 lnxnftg(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle, lxglo* area);
i64 lnxnftg_int(const u8* n, u64 nlen, const lnxfmt* fmt, u8* out, const lxhnd* handle, lxglo* area);

/** Compile a terminated model and write n under it. An AL16UTF16 handle without an area writes nothing. */
i64 lnxnfn(const u8* n, u64 nlen, const u8* model, u8* out, const lxhnd* handle);
i64 lnxnfng(const u8* n, u64 nlen, const u8* model, u8* out, const lxhnd* handle, lxglo* area);

/** lnxnftg() on every row that is not NULL, each with its own model and destination. */
void lnxnftgarr(const u8* const* n, const u16* nlens, const lnxfmt* const* fmts, u8* const* outs, u16* outlens,
                const lxhnd* handle, lxglo* area, u32 count, const u8* nulls);

/** The date error callback of the "date" models: jumps to the jmp_buf that is the context's callback argument. */
struct ldxctx;
void lnxnfterf(struct ldxctx* ctx, i32 error);

/**
 * Reads a whole text of at most 255 bytes under a compiled model and returns `textlen`; 0, with an empty result, when
 * it does not match. A handle is needed. Models with V, TM, RN and the dates read nothing.
 */
u64 lnxfcn(const u8* text, u64 textlen, const lnxfmt* fmt, u8* out, u64* outlen, const lxhnd* handle);
u64 lnxfcng(const u8* text, u64 textlen, const lnxfmt* fmt, u8* out, u64* outlen, const lxhnd* handle, lxglo* area);

/* ---- Hexadecimal digits, in the characters of one of the three tables ---- */

/**
 * Writes the integer part of n in lower case, with `pad` behind zeros that fill the room. Returns the characters
 * written; 0 for a negative or infinite n, or one that needs more room.
 */
u64 lnxqn2h(const u8* n, u64 nlen, u8* out, u64 room, u32 pad, const u8* table);

/** Reads digits of either case, rounding to what a NUMBER holds. Any other character counts as 0. */
void lnxqh2n(const u8* text, u64 textlen, u8* out, u64* outlen, const u8* table);

/* ---- NLS helpers ---- */

/** Makes `copy` a UTF8 twin of the handle and returns it; returns the handle itself when that fails. */
lxhnd* LnxqLid2Utf(const lxhnd* handle, lxhnd* copy, lxglo* area);

/** Brings NLS up in `area` and returns it, or null. The caller ends it with lxlterm. `handle` is not read. */
lxglo* slnxGetGloPtr(lxobjtab** table, const lxhnd* handle, lxglo* area, u32* status);

enum { LNX_NO_CONVERTER = -7, LNX_TEXT_TOO_LONG = -13 };

/** Converts text of the handle's set and appends two zero bytes, which *outlen does not count. 0 or one of the above.
 */
i32 LnxqBufConv(const lxhnd* handle, const void* text, u64 textlen, const lxcsobj* charset, u8* out, u64 size,
                u64* outlen);

VORNIK_API_END
